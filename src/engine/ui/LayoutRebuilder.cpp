#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace engine {
namespace {

// One element the pass visits, in the order the walk reaches it: its
// fitter and layout group (the first of each on its object, enabled or not)
// and the element whose rectangle it lays out in.
struct PlanNode {
    RectTransform* rt;
    ContentSizeFitter* fitter;
    LayoutGroup* group;
    int parent;  // index of the parent's node; -1 for a canvas root
};

// A root canvas of the plan with what decided its place in the draw order
// (its mode and sorting order, plain fields that may change on their own).
struct PlanCanvas {
    Canvas* canvas;
    RectTransform* rt;              // its own, nullptr if it has none
    const RectTransform* parentRt;  // of its parent, if that is a UI element
    Canvas::RenderMode mode;
    int sortingOrder;
    size_t begin, end;  // its nodes
};

// What a root canvas's placing depends on beyond its element's layout
// state, as the last pass left it.
struct CanvasSeen {
    int screenWidth = 0, screenHeight = 0;
    Vec2 referenceResolution;
    Vec3 localPosition, localScale;
    Quat localRotation;
    Rect parentRect;
};

// When a scene was last laid out (the frame number, and whether the pass ran
// after that frame had ended: the collector's, before drawing) and what the
// pass walks: the elements of its root canvases, found again only when the
// hierarchy or the canvases' order changed.
struct LastPass {
    const Scene* scene = nullptr;
    long frame = 0;
    bool afterFrame = false;
    bool planned = false;
    unsigned long version = 0;
    std::vector<Canvas*> roots;  // the root canvases in draw order
    std::vector<PlanCanvas> canvases;
    std::vector<PlanNode> nodes;
    std::vector<Rect> rects;  // per node, this pass's rectangle
    // The fitters and layout groups of the plan: while one is enabled every
    // pass runs in full (what they ask of texts and pictures is not kept).
    std::vector<const Component*> drivers;
    // What the last full pass left, per node and per canvas; a pass that
    // finds all of it the same has nothing to do. Valid when `seenValid`.
    struct SeenNode {
        const RectTransform* rt;
        RectTransform::LayoutState state;
    };
    std::vector<SeenNode> seen;
    std::vector<CanvasSeen> canvasesSeen;
    // The ancestors of the screen-space canvases that have a parent, each
    // once, with the local values that placed those canvases.
    struct AncestorSeen {
        const Transform* transform;
        Vec3 localPosition, localScale;
        Quat localRotation;
    };
    std::vector<AncestorSeen> ancestorsSeen;
    // LayoutWrites::Count() when the kept state was last known to hold: while
    // it has not moved, no element can differ from what was kept.
    uint64_t writesSeen = 0;
    int screenWidth = 0, screenHeight = 0;  // when the state was kept
    bool seenValid = false;
};

std::vector<std::unique_ptr<LastPass>>& LastPasses() {
    static std::vector<std::unique_ptr<LastPass>> passes;
    return passes;
}

LastPass* FindPass(const Scene* scene) {
    for (auto& p : LastPasses())
        if (p->scene == scene) return p.get();
    return nullptr;
}

LastPass& PassOf(const Scene* scene) {
    if (LastPass* p = FindPass(scene)) return *p;
    auto p = std::make_unique<LastPass>();
    p->scene = scene;
    LastPasses().push_back(std::move(p));
    return *LastPasses().back();
}

template <class T>
T* Enabled(GameObject* g) {
    T* c = g->GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

template <class T>
T* EnabledOrNull(T* c) {
    return c && c->enabled() ? c : nullptr;
}

bool PlanCurrent(const LastPass& pass) {
    if (!pass.planned || pass.version != GameObject::hierarchyVersion()) return false;
    for (const PlanCanvas& c : pass.canvases)
        if (c.mode != c.canvas->renderMode || c.sortingOrder != c.canvas->sortingOrder) return false;
    return true;
}

// The elements below `rt` (itself first) that the walk reaches: children in
// sibling order, active and alive, with a RectTransform.
void PlanTree(RectTransform& rt, int parent, std::vector<PlanNode>& out, std::vector<const Component*>& drivers) {
    GameObject* g = rt.gameObject();
    const int self = static_cast<int>(out.size());
    out.push_back({&rt, g->GetComponent<ContentSizeFitter>(), g->GetComponent<LayoutGroup>(), parent});
    if (out.back().fitter) drivers.push_back(out.back().fitter);
    if (out.back().group) drivers.push_back(out.back().group);
    for (const auto& child : g->children()) {
        if (!child->activeSelf() || child->destroyed()) continue;
        if (auto* crt = child->transform()->As<RectTransform>()) PlanTree(*crt, self, out, drivers);
    }
}

void Plan(const Scene* scene, LastPass& pass) {
    Canvas::CollectRoots(scene, pass.roots);
    pass.canvases.clear();
    pass.nodes.clear();
    pass.drivers.clear();
    pass.seenValid = false;
    for (Canvas* c : pass.roots) {
        auto* rt = c->transform()->As<RectTransform>();
        Transform* parent = rt ? rt->parent() : nullptr;
        PlanCanvas pc{c,
                      rt,
                      parent ? parent->As<RectTransform>() : nullptr,
                      c->renderMode,
                      c->sortingOrder,
                      pass.nodes.size(),
                      pass.nodes.size()};
        if (rt) PlanTree(*rt, -1, pass.nodes, pass.drivers);
        pc.end = pass.nodes.size();
        pass.canvases.push_back(pc);
    }
    pass.rects.resize(pass.nodes.size());
    pass.version = GameObject::hierarchyVersion();
    pass.planned = true;
}

unsigned long g_passesRun = 0;
unsigned long g_passesSkipped = 0;

template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

CanvasSeen SeenOf(const PlanCanvas& pc) {
    CanvasSeen c;
    c.screenWidth = Screen::width;
    c.screenHeight = Screen::height;
    c.referenceResolution = pc.canvas->referenceResolution;
    c.localPosition = pc.rt->localPosition;
    c.localScale = pc.rt->localScale;
    c.localRotation = pc.rt->localRotation;
    if (pc.parentRt) c.parentRect = pc.parentRt->rect();
    return c;
}

bool AnyDriverEnabled(const LastPass& pass) {
    for (const Component* d : pass.drivers)
        if (d->enabled()) return true;
    return false;
}

// Whether nothing a pass reads can have changed since the last one: the
// same hierarchy and screen, no fitter or group driving, and nothing counted
// in LayoutWrites written since the kept state was known to hold (every
// element field, transform value and canvas setting the pass reads counts).
bool QuietSinceKept(const LastPass& pass) {
    return pass.seenValid && pass.writesSeen == LayoutWrites::Count() && pass.version == GameObject::hierarchyVersion() &&
           pass.screenWidth == Screen::width && pass.screenHeight == Screen::height && !AnyDriverEnabled(pass);
}

// Whether a pass over a current plan would change nothing: every element
// holds what the last full pass left, and so does what places the canvases.
// The elements are compared only when something was written since they were
// last known to hold it (perhaps elsewhere: a 3D object moving).
bool Unchanged(LastPass& pass) {
    if (!pass.seenValid || AnyDriverEnabled(pass)) return false;
    for (size_t c = 0; c < pass.canvases.size(); ++c) {
        const PlanCanvas& pc = pass.canvases[c];
        if (!pc.rt) continue;
        const CanvasSeen& seen = pass.canvasesSeen[c];
        if (pc.parentRt && !SameBits(seen.parentRect, pc.parentRt->rect())) return false;
        if (pc.mode != Canvas::RenderMode::ScreenSpaceOverlay) continue;
        if (seen.screenWidth != Screen::width || seen.screenHeight != Screen::height ||
            !SameBits(seen.referenceResolution, pc.canvas->referenceResolution.get()) ||
            !SameBits(seen.localPosition, pc.rt->localPosition.get()) ||
            !SameBits(seen.localScale, pc.rt->localScale.get()) || !SameBits(seen.localRotation, pc.rt->localRotation.get()))
            return false;
    }
    // Placing a canvas under a parent depends on nothing else than the
    // ancestors' local values (the same ones while the hierarchy is).
    for (const LastPass::AncestorSeen& a : pass.ancestorsSeen)
        if (!SameBits(a.localPosition, a.transform->localPosition.get()) ||
            !SameBits(a.localScale, a.transform->localScale.get()) ||
            !SameBits(a.localRotation, a.transform->localRotation.get()))
            return false;
    const uint64_t writes = LayoutWrites::Count();
    if (writes == pass.writesSeen) return true;
    uint64_t diff = 0;
    for (const LastPass::SeenNode& n : pass.seen) diff |= n.rt->LayoutStateDiff(n.state);
    if (diff != 0) return false;
    pass.writesSeen = writes;
    return true;
}

void KeepSeen(LastPass& pass) {
    pass.seenValid = !AnyDriverEnabled(pass);
    if (!pass.seenValid) return;
    pass.canvasesSeen.resize(pass.canvases.size());
    for (size_t c = 0; c < pass.canvases.size(); ++c)
        if (pass.canvases[c].rt) pass.canvasesSeen[c] = SeenOf(pass.canvases[c]);
    pass.ancestorsSeen.clear();
    for (const PlanCanvas& pc : pass.canvases) {
        if (!pc.rt || pc.mode != Canvas::RenderMode::ScreenSpaceOverlay) continue;
        for (const Transform* t = pc.rt->parent(); t; t = t->parent()) {
            auto known = std::find_if(pass.ancestorsSeen.begin(), pass.ancestorsSeen.end(),
                                      [t](const LastPass::AncestorSeen& a) { return a.transform == t; });
            if (known != pass.ancestorsSeen.end()) break;  // and so are the ones above it
            pass.ancestorsSeen.push_back({t, t->localPosition.get(), t->localScale, t->localRotation});
        }
    }
    pass.seen.resize(pass.nodes.size());
    for (size_t i = 0; i < pass.nodes.size(); ++i) pass.seen[i] = {pass.nodes[i].rt, pass.nodes[i].rt->layoutState()};
    pass.writesSeen = LayoutWrites::Count();
    pass.screenWidth = Screen::width;
    pass.screenHeight = Screen::height;
}

void FitAxis(RectTransform& rt, const Rect& parentRect, int axis) {
    float size = LayoutRebuilder::PreferredSize(rt, axis);
    float parentSize = axis == 0 ? parentRect.width : parentRect.height;
    float anchors = axis == 0 ? rt.anchorMax.x - rt.anchorMin.x : rt.anchorMax.y - rt.anchorMin.y;
    (axis == 0 ? rt.sizeDelta.x : rt.sizeDelta.y) = size - parentSize * anchors;
}

}  // namespace

float LayoutRebuilder::PreferredSize(RectTransform& rt, int axis) {
    GameObject* g = rt.gameObject();
    if (auto* le = Enabled<LayoutElement>(g)) {
        float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
        if (v >= 0.f) return v;
    }
    if (auto* group = Enabled<LayoutGroup>(g)) {
        Vec2 s = group->PreferredSize(rt);
        return axis == 0 ? s.x : s.y;
    }
    if (auto* text = Enabled<Text>(g)) return axis == 0 ? text->preferredWidth() : text->preferredHeight();
    if (auto* image = Enabled<Image>(g); image && !image->sprite.empty())
        if (const SpriteDef* sprite = SpriteLibrary::Find(image->sprite))
            return axis == 0 ? sprite->size.x : sprite->size.y;
    // Never the current size: a size the group set must not come back as the wish for it.
    return 0.f;
}

void LayoutRebuilder::Rebuild(RectTransform& rt, const Rect& parentRect) {
    GameObject* g = rt.gameObject();
    rt.SyncPosition(parentRect);
    if (auto* fitter = Enabled<ContentSizeFitter>(g)) {
        for (int axis = 0; axis < 2; ++axis)
            if (fitter->Fits(axis)) FitAxis(rt, parentRect, axis);
        rt.SyncPosition(parentRect);
    }
    const Rect rect = rt.RectInParent(parentRect);
    if (auto* group = Enabled<LayoutGroup>(g)) group->SetLayout(rt, rect);
    for (const auto& child : g->children()) {
        if (!child->activeSelf() || child->destroyed()) continue;
        if (auto* crt = child->transform()->As<RectTransform>()) Rebuild(*crt, rect);
    }
}

const std::vector<Canvas*>& LayoutRebuilder::RebuildScene(const Scene* scene) {
    // The same steps in the same order as Rebuild from every root canvas,
    // over the elements that walk would reach, kept from the last pass while
    // nothing it depends on (the hierarchy, the canvases' order) changed.
    LastPass& pass = PassOf(scene);
    // Nothing written since the last pass (here or, if something was, the
    // elements compared and found as they were): this one would leave every
    // bit as it is.
    // (Quiet implies a current plan: the canvases' order counts as a write.)
    const bool quiet = QuietSinceKept(pass);
    const bool planCurrent = quiet || PlanCurrent(pass);
    if (quiet || (planCurrent && Unchanged(pass))) {
        ++g_passesSkipped;
        pass.frame = Time::frameCount;
        pass.afterFrame = !scene->inFrame();
        return pass.roots;
    }
    if (!planCurrent) Plan(scene, pass);
    for (const PlanCanvas& pc : pass.canvases) {
        if (!pc.rt) continue;
        pc.canvas->DriveRootTransform(*pc.rt);
        for (size_t i = pc.begin; i < pc.end; ++i) {
            const PlanNode& n = pass.nodes[i];
            Rect parentRect{};
            if (n.parent >= 0)
                parentRect = pass.rects[static_cast<size_t>(n.parent)];
            else if (pc.parentRt)
                parentRect = pc.parentRt->rect();
            RectTransform& rt = *n.rt;
            rt.SyncPosition(parentRect);
            if (auto* fitter = EnabledOrNull(n.fitter)) {
                for (int axis = 0; axis < 2; ++axis)
                    if (fitter->Fits(axis)) FitAxis(rt, parentRect, axis);
                rt.SyncPosition(parentRect);
            }
            Rect& rect = pass.rects[i];
            rect = rt.RectInParent(parentRect);
            if (auto* group = EnabledOrNull(n.group)) group->SetLayout(rt, rect);
        }
    }
    KeepSeen(pass);
    ++g_passesRun;
    pass.frame = Time::frameCount;
    pass.afterFrame = !scene->inFrame();
    return pass.roots;
}

void LayoutRebuilder::EnsureScene(const Scene* scene, bool afterLastFrameCounts) {
    if (const LastPass* p = FindPass(scene); p && p->planned) {
        const bool thisFrame = scene->inFrame() && p->frame == Time::frameCount && !p->afterFrame;
        const bool sinceLastFrame =
            afterLastFrameCounts && scene->inFrame() && p->afterFrame && p->frame == Time::frameCount - 1;
        if (thisFrame || sinceLastFrame) return;
    }
    RebuildScene(scene);
}

unsigned long LayoutRebuilder::PassesRun() { return g_passesRun; }
unsigned long LayoutRebuilder::PassesSkipped() { return g_passesSkipped; }

void LayoutRebuilder::Forget(const Scene* scene) {
    auto& passes = LastPasses();
    for (size_t i = 0; i < passes.size(); ++i)
        if (passes[i]->scene == scene) {
            passes.erase(passes.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

}  // namespace engine
