/*
 * Keeps a list of the enabled canvases and places screen-space roots on the window. Registration
 * in OnEnable also retains a layout hook shared by the canvases of that scene, and Unregister
 * gives both back. CollectRoots filters and sorts the list for one scene. DriveRootTransform
 * writes the root's placement, and for a canvas under a parent it remembers its inputs and results
 * so that an unchanged one is skipped.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

// Enabled canvases; the layout pass, the collector and the event system find
// the canvases of a scene here instead of walking every 3D object.
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> live;
    return live;
}

// One layout hook per scene that has canvases, so anchors, fitters and
// layout groups are applied every frame whether or not anything reads input.
struct SceneLayout {
    // `canvases` counts the registered canvases of the scene; the hook lives until it drops to
    // zero.
    Scene* scene;
    int hookId;
    int canvases;
};

// Held by pointer because each hook captures the address of its entry, which must survive the
// vector growing.
std::vector<std::unique_ptr<SceneLayout>>& Layouts() {
    static std::vector<std::unique_ptr<SceneLayout>> layouts;
    return layouts;
}

void RetainLayout(Scene* scene) {
    auto& all = Layouts();
    for (auto& l : all)
        if (l->scene == scene) {
            ++l->canvases;
            return;
        }
    auto l = std::make_unique<SceneLayout>(SceneLayout{scene, 0, 1});
    SceneLayout* raw = l.get();
    raw->hookId = scene->AddHook(FramePhase::Input, [raw] { LayoutRebuilder::EnsureScene(raw->scene, true); });
    all.push_back(std::move(l));
}

void ReleaseLayout(Scene* scene) {
    auto& all = Layouts();
    for (auto it = all.begin(); it != all.end(); ++it)
        if ((*it)->scene == scene) {
            if (--(*it)->canvases > 0) return;
            // The hook goes first, since erasing the entry frees the memory its lambda points to.
            scene->RemoveHook((*it)->hookId);
            LayoutRebuilder::Forget(scene);
            all.erase(it);
            return;
        }
}

long& NextCreationOrder() {
    static long next = 0;
    return next;
}

// The mode outranks the sorting order: a world-space canvas with order 10 still draws before an
// overlay with order 0. Creation order settles ties, as std::sort alone would not keep equal
// canvases in a fixed order.
bool DrawsBefore(const Canvas* a, const Canvas* b) {
    int ka = a->renderMode == Canvas::RenderMode::WorldSpace ? 0 : 1;
    int kb = b->renderMode == Canvas::RenderMode::WorldSpace ? 0 : 1;
    if (ka != kb) return ka < kb;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->creationOrder() < b->creationOrder();
}

}  // namespace

// Registration, creation order and placement are left at their defaults. A copied registered_ flag
// would make OnEnable skip the new canvas and its destructor release a layout count it never took.
Canvas::Canvas(const Canvas& o)
    : Component(o), renderMode(o.renderMode), sortingOrder(o.sortingOrder), referenceResolution(o.referenceResolution) {}

Canvas::~Canvas() { Unregister(); }

void Canvas::Awake() { creationOrder_ = ++NextCreationOrder(); }

void Canvas::OnEnable() {
    // Placed at once, so elements created below it lay out against the real screen.
    if (isRootCanvas()) DriveRootTransform();
    if (registered_ || !gameObject()->scene()) return;
    Live().push_back(this);
    // Remembered so that the release reaches the scene that was retained, whichever one the object
    // belongs to by then.
    registeredScene_ = gameObject()->scene();
    RetainLayout(registeredScene_);
    registered_ = true;
}

void Canvas::OnDisable() { Unregister(); }

// Reached from both OnDisable and the destructor; the flag makes the second call do nothing.
void Canvas::Unregister() {
    if (!registered_) return;
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    ReleaseLayout(registeredScene_);
    registeredScene_ = nullptr;
    registered_ = false;
}

// A disabled canvas above does not count, so one nested in it becomes a root itself.
bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject() ? gameObject()->parent() : nullptr; p; p = p->parent())
        if (Canvas* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

float Canvas::ScaleFor(float screenWidth, float screenHeight, Vec2 reference) {
    // A degenerate size gives 1, never 0, because size() divides by the result.
    if (reference.x <= 0.f || reference.y <= 0.f || screenWidth <= 0.f || screenHeight <= 0.f) return 1.f;
    // A 1500 x 3000 window against 750 x 1334 gives min(2, 2.25) = 2, so size() reports 750 x
    // 1500: full reference width, with spare height.
    return std::min(screenWidth / reference.x, screenHeight / reference.y);
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.f;
    return ScaleFor(static_cast<float>(Screen::width), static_cast<float>(Screen::height), referenceResolution);
}

Vec2 Canvas::size() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        float s = scaleFactor();
        return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
    }
    auto* rt = transform()->As<RectTransform>();
    return rt ? rt->rect().size() : Vec2{};
}

void Canvas::DriveRootTransform() {
    if (auto* rt = transform()->As<RectTransform>()) DriveRootTransform(*rt);
}

bool Canvas::SameChain(const Transform* parent, const Placed& last) {
    if (last.links < 0) return false;
    int i = 0;
    for (const Transform* t = parent; t; t = t->parent(), ++i) {
        if (i >= last.links) return false;
        const Placed::Link& l = last.chain[i];
        if (l.transform != t || !(l.localPosition == t->localPosition) || !(l.localRotation == t->localRotation) ||
            !(l.localScale == t->localScale))
            return false;
    }
    // Fewer ancestors than were kept means the canvas was moved to a shorter chain, even if those
    // present match.
    return i == last.links;
}

void Canvas::KeepChain(const Transform* parent, Placed& last) {
    int i = 0;
    for (const Transform* t = parent; t; t = t->parent(), ++i) {
        if (i >= Placed::kLinks) {
            // Too deep to keep: SameChain then fails every time and the caller falls back to
            // comparing world matrices.
            last.links = -1;
            return;
        }
        last.chain[i] = {t, t->localPosition, t->localScale, t->localRotation};
    }
    last.links = i;
}

void Canvas::DriveRootTransform(RectTransform& rtRef) {
    RectTransform* rt = &rtRef;
    if (renderMode != RenderMode::ScreenSpaceOverlay) return;
    float s = scaleFactor();
    rt->anchorMin = rt->anchorMax = Vec2{0.f, 0.f};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size();
    const Vec3 centre{static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.5f, 0.f};
    if (!rt->parent()) {
        // The usual case, every frame: a top-level canvas; its local values are its world values.
        rt->localRotation = Quat::Identity();
        rt->localScale = {s, s, s};
        rt->localPosition = centre;
        rt->SyncPosition(Rect{});
        return;
    }
    Placed& last = *placed_;
    const Transform* parent = rt->parent();
    // Compared with what the last placement left, so an outside write to these values forces a new
    // one. sizeDelta was just rewritten above, so it also reveals a changed referenceResolution on
    // an unchanged screen.
    const bool sameOwn = last.valid && last.screenWidth == Screen::width && last.screenHeight == Screen::height &&
                         last.localPosition == rt->localPosition && last.localScale == rt->localScale &&
                         last.localRotation == rt->localRotation && last.sizeDelta == rt->sizeDelta;
    if (sameOwn && SameChain(parent, last)) return;
    const Mat4 parentWorld = CanvasWalker::WorldMatrix(parent);
    if (sameOwn && std::memcmp(last.parentWorld.m, parentWorld.m, sizeof parentWorld.m) == 0) {
        // The ancestors' values differ but compose to the same matrix; keeping the new ones lets
        // the next call stop at the cheaper check.
        KeepChain(parent, last);
        return;
    }
    rt->SetRotation(Quat::Identity());
    Vec3 parentScale = rt->parent()->lossyScale();
    // Cancels the parent's scale so the world scale comes out as s: with s = 2 under a parent
    // scaled by 4, the local scale is 0.5. A parent scale near zero leaves s undivided.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    rt->localScale = {div(s, parentScale.x), div(s, parentScale.y), div(s, parentScale.z)};
    rt->SetPosition(centre);
    rt->SyncPosition();
    last.valid = true;
    last.screenWidth = Screen::width;
    last.screenHeight = Screen::height;
    last.parentWorld = parentWorld;
    // Read back after the setters, since these local values are what the next call will find.
    last.localPosition = rt->localPosition;
    last.localScale = rt->localScale;
    last.localRotation = rt->localRotation;
    last.sizeDelta = rt->sizeDelta;
    KeepChain(parent, last);
}

void Canvas::CollectRoots(const Scene* scene, std::vector<Canvas*>& out) {
    out.clear();
    // The list spans all scenes, hence the filter. Nested canvases are left out because they are
    // walked as part of their root.
    for (Canvas* c : Live())
        if (c->gameObject() && c->gameObject()->scene() == scene && c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back(c);
    std::sort(out.begin(), out.end(), DrawsBefore);
}

void Canvas::Fields(FieldVisitor& v) {
    v("renderMode", renderMode);
    v("sortingOrder", sortingOrder);
    v("referenceResolution", referenceResolution);
}

}  // namespace engine
