#include "engine/Scene.h"

#include <algorithm>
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
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void Scene::RemoveHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const HookEntry& h) { return h.id == id; }),
                 hooks_.end());
}

namespace {
const char* PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input: return "input hook";
        case FramePhase::Routines: return "routine hook";
        case FramePhase::Tweens: return "tween hook";
        case FramePhase::Commit: return "commit hook";
        case FramePhase::Render: return "render hook";
        case FramePhase::Count: break;
    }
    return "frame hook";
}
}  // namespace

void Scene::RunHooks(FramePhase phase) {
    // A failing hook is reported and the others still run.
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) FrameGuard::Run("Scene", PhaseName(phase), [&] { hooks_[i].hook(); });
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
        if (updates || ((steps & Component::kStartStep) && !c->started_)) updateList_.push_back({c.get(), updates});
    }
    for (const auto& ch : g->children()) CollectStepped(ch.get());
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
        for (const auto& r : roots_) CollectStepped(r.get());
        updateListVersion_ = GameObject::hierarchyVersion();
        updateListValid_ = true;
    }
    // Every component of the list was active and enabled when it was taken;
    // while the hierarchy has not changed since, it still is.
    auto stillSteps = [this](const Component* c) {
        return updateListVersion_ == GameObject::hierarchyVersion() || c->isActiveAndEnabled();
    };
    bool startedOnly = false;
    for (const Stepped& s : updateList_) {
        Component* c = s.component;
        if (!stillSteps(c)) continue;
        if (!c->started_) {
            c->started_ = true;
            FrameGuard::Call(c, &Component::Start, "Start");
            startedOnly = startedOnly || !s.updates;
            if (!stillSteps(c)) continue;
        }
        if (s.updates) FrameGuard::Run(c, "Update", [c] { c->Update(); });
    }
    // Those with only a Start are done with the walk once it has run (a
    // list the walk's steps made stale is taken again next frame anyway).
    if (startedOnly && updateListVersion_ == GameObject::hierarchyVersion())
        updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(),
                                         [](const Stepped& s) { return !s.updates && s.component->started_; }),
                          updateList_.end());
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
