#include "engine/Scene.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "engine/FrameGuard.h"
#include "engine/Log.h"
#include "engine/TemplateBuilder.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"

namespace engine {
namespace {
Scene* g_current = nullptr;
}

Scene::Scene() : previous_(g_current) { g_current = this; }

Scene::~Scene() {
    routines_.Clear();
    Clear();
    FlushDestroyed();
    if (g_current == this) g_current = previous_;
}

Scene& Scene::Current() {
    if (!g_current) throw NullReference("no scene is running");
    return *g_current;
}

bool Scene::HasCurrent() { return g_current != nullptr; }

GameObject* Scene::CreateObject(std::string name, GameObject* parent, bool rect) {
    auto obj = std::make_unique<GameObject>(std::move(name), rect ? std::make_unique<RectTransform>() : nullptr);
    return Adopt(std::move(obj), parent);
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> root, GameObject* parent, int siblingIndex) {
    GameObject* g = root.get();
    g->AttachTo(parent, this, std::move(root), siblingIndex);
    g->UpdateActivation();
    return g;
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_)
        if (!r->destroyed() && r->name == name) return r.get();
    return nullptr;
}

namespace {
GameObject* FindActiveByName(GameObject* g, std::string_view name) {
    if (!g->activeInHierarchy()) return nullptr;
    if (g->name == name) return g;
    for (const auto& c : g->children())
        if (GameObject* f = FindActiveByName(c.get(), name)) return f;
    return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    if (slash != std::string_view::npos) {
        GameObject* root = FindRoot(path.substr(0, slash));
        return root ? root->FindChild(path.substr(slash + 1)) : nullptr;
    }
    for (const auto& r : roots_)
        if (GameObject* f = FindActiveByName(r.get(), path)) return f;
    return nullptr;
}

int Scene::AddHook(FramePhase phase, Hook hook) {
    hooks_[static_cast<size_t>(phase)].push_back({nextHookId_, std::move(hook)});
    return nextHookId_++;
}

void Scene::RemoveHook(int id) {
    for (auto& list : hooks_)
        list.erase(std::remove_if(list.begin(), list.end(), [id](const HookEntry& h) { return h.id == id; }),
                   list.end());
}

namespace {
constexpr const char* kPhaseNames[] = {"input hook", "routine hook", "tween hook", "commit hook", "render hook"};
static_assert(std::size(kPhaseNames) == static_cast<size_t>(FramePhase::Count));
}  // namespace

void Scene::RunHooks(FramePhase phase) {
    // A failing hook is reported and the others still run.
    auto& list = hooks_[static_cast<size_t>(phase)];
    const char* name = kPhaseNames[static_cast<size_t>(phase)];
    for (size_t i = 0; i < list.size(); ++i) FrameGuard::Run("Scene", name, [&] { list[i].hook(); });
}

namespace {
// Active components.
void CollectActive(GameObject* g, std::vector<Component*>& out) {
    if (!g->activeInHierarchy()) return;
    for (const auto& c : g->components())
        if (c->enabled() && !c->destroyed()) out.push_back(c.get());
    for (const auto& ch : g->children()) CollectActive(ch.get(), out);
}
}  // namespace

void Scene::CollectStepped(GameObject* g) {
    if (!g->activeInHierarchy()) return;
    for (const auto& c : g->components()) {
        if (!c->enabled() || c->destroyed()) continue;
        const unsigned steps = c->FrameSteps();
        const bool updates = (steps & Component::kUpdateStep) != 0;
        if (!updates && !((steps & Component::kStartStep) && !c->started_)) continue;
        const bool walked = !c->started_ || (updates && !c->asleep_);
        c->stepSlot_ = static_cast<unsigned>(updateList_.size());
        if (walked) walk_.push_back(c->stepSlot_);
        updateList_.push_back({c.get(), updates, walked});
    }
    for (const auto& ch : g->children()) CollectStepped(ch.get());
}

void Scene::WakeStepped(Component* c) {
    // A list the hierarchy has outdated is taken again before the next walk,
    // and takes the component in then. During the walk it still is the list
    // of this frame: its components live on until the frame's end.
    if (!updateListValid_ || (!walking_ && updateListVersion_ != GameObject::hierarchyVersion())) return;
    const unsigned slot = c->stepSlot_;
    if (slot >= updateList_.size() || updateList_[slot].component != c) return;
    Stepped& s = updateList_[slot];
    if (s.walked || !s.updates) return;
    s.walked = true;
    // In hierarchy order, so that one ahead of the walk steps in this frame
    // and one behind it from the next, as if it had never slept. The list
    // has room for every entry: this allocates nothing.
    const auto at = std::lower_bound(walk_.begin(), walk_.end(), slot);
    if (walking_ && static_cast<size_t>(at - walk_.begin()) <= walkAt_) ++walkAt_;
    walk_.insert(at, slot);
}

void Scene::Frame(double realSeconds) {
    // Every step of game code is guarded: an error is reported where it
    // happened and the frame runs to its end, commit included.
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame(inFrame_);
    Time::Advance(realSeconds);
    RunHooks(FramePhase::Input);

    // Walk a flat list taken before the first update, so that updates which
    // create, move or destroy objects never disturb the walk. The list is
    // taken again only when the hierarchy changed since it was last taken.
    if (!updateListValid_ || updateListVersion_ != GameObject::hierarchyVersion()) {
        updateList_.clear();
        walk_.clear();
        for (const auto& r : roots_) CollectStepped(r.get());
        walk_.reserve(updateList_.size());
        updateListVersion_ = GameObject::hierarchyVersion();
        updateListValid_ = true;
    }
    // Every component of the list was active and enabled when it was taken;
    // while the hierarchy has not changed since, it still is.
    auto stillSteps = [this](const Component* c) {
        return updateListVersion_ == GameObject::hierarchyVersion() || c->isActiveAndEnabled();
    };
    // Done with the walk: those with only a Start once it has run, and those
    // that went to sleep.
    auto leaves = [this](unsigned slot) {
        const Stepped& s = updateList_[slot];
        return s.component->started_ && (!s.updates || s.component->asleep_);
    };
    bool leaving = false;
    walking_ = true;
    for (walkAt_ = 0; walkAt_ < walk_.size(); ++walkAt_) {
        const Stepped& s = updateList_[walk_[walkAt_]];
        Component* c = s.component;
        if (!stillSteps(c)) continue;
        if (!c->started_) {
            c->started_ = true;
            FrameGuard::Call(c, &Component::Start, "Start");
            if (!stillSteps(c)) continue;
        }
        if (!s.updates || c->asleep_) {
            leaving = true;
            continue;
        }
        FrameGuard::Run(c, "Update", [c] { c->Update(); });
        leaving = leaving || c->asleep_;
    }
    walking_ = false;
    // A list the walk's steps made stale is taken again next frame anyway.
    if (leaving && updateListVersion_ == GameObject::hierarchyVersion()) {
        size_t kept = 0;
        for (unsigned slot : walk_) {
            if (leaves(slot))
                updateList_[slot].walked = false;
            else
                walk_[kept++] = slot;
        }
        walk_.resize(kept);
    }
    FrameGuard::Run("Scene", "routines", [this] { routines_.Tick(Time::deltaTime, Time::unscaledDeltaTime); });
    RunHooks(FramePhase::Routines);
    RunHooks(FramePhase::Tweens);
    FlushDestroyed();
    RunHooks(FramePhase::Commit);
    RunHooks(FramePhase::Render);
}

void Scene::SetApplicationPaused(bool paused) {
    appPaused_ = paused;
    scratch_.clear();
    for (const auto& r : roots_) CollectActive(r.get(), scratch_);
    for (Component* c : scratch_)
        if (c->isActiveAndEnabled())
            FrameGuard::Run(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

void Scene::Clear() {
    while (!roots_.empty()) {
        GameObject* g = roots_.back().get();
        GameObject::Destroy(g);
        if (!roots_.empty() && roots_.back().get() == g) roots_.pop_back();  // already dead
    }
    FlushDestroyed();
}

void Scene::FlushDestroyed() {
    // Releasing an object may run destructors that bury more; loop until empty.
    while (!deadObjects_.empty() || !deadComponents_.empty()) {
        auto objs = std::move(deadObjects_);
        auto comps = std::move(deadComponents_);
        deadObjects_.clear();
        deadComponents_.clear();
        objs.clear();
        comps.clear();
    }
}

// ---- copying trees ------------------------------------------------------

namespace {


class RemapVisitor final : public RefOnlyVisitor {
public:
    explicit RemapVisitor(const CopyMap& m) : m_(m) {}
    void Field(const char*, RefBase& ref, const RefType&) override { Remap(ref); }
    void Field(const char*, RefListBase& list, const RefType&) override {
        for (size_t i = 0; i < list.size(); ++i) Remap(list.at(i));
    }
    using RefOnlyVisitor::Field;

private:
    void Remap(RefBase& ref) {
        Object* o = ref.object();
        if (!o) return;
        auto it = m_.find(o);
        if (it != m_.end()) ref.Reset(it->second);
    }
    const CopyMap& m_;
};

}  // namespace

std::unique_ptr<GameObject> CloneDetached(const GameObject* original) {
    CopyMap m;
    auto copy = TemplateBuilder::Copy(original, m);
    RemapVisitor remap(m);
    for (auto& [from, to] : m)
        if (auto* c = dynamic_cast<Component*>(to)) c->Fields(remap);
    return copy;
}

GameObject* Instantiate(const GameObject* original, GameObject* parent, bool worldPositionStays) {
    if (!original) throw NullReference("Instantiate: the object to copy is null");
    auto copy = CloneDetached(original);
    Vec3 wpos = original->transform()->position();
    Scene& scene = parent && parent->scene() ? *parent->scene() : Scene::Current();
    GameObject* g = copy.get();
    // Attach inactive, place, then activate the whole tree at once.
    bool active = g->activeSelf();
    TemplateBuilder::SetActiveSilently(g, false);
    scene.Adopt(std::move(copy), parent);
    if (worldPositionStays) g->transform()->SetPosition(wpos);
    TemplateBuilder::SetActiveSilently(g, active);
    TemplateBuilder::Activate(g);
    return g;
}

}  // namespace engine
