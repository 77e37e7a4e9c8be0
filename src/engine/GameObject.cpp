/*
 * Keeps the object tree and drives component callbacks: Awake at most once, before the first
 * OnEnable, with OnDisable ahead of OnDestroy. An object is active when it has a scene, its own
 * switch is on and its parent is active; UpdateActivation caches that result, runs the callbacks
 * when it changes and then visits the children. A parent's child list or the scene's root list
 * owns each attached object, so a move is Detach followed by AttachTo. Callbacks may change the
 * tree in the middle of a walk, which is why state flags are set before each call.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/FrameGuard.h"
#include "engine/Scene.h"

namespace engine {

// ---- Component ----------------------------------------------------------

Component::Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

Component::~Component() { GameObject::TouchHierarchy(); }

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

// Returns a reference, so a component without an object needs the static empty string, which
// outlives the call.
const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name : none;
}

void Component::WakeUp() {
    asleep_ = false;
    if (gameObject_ && gameObject_->scene()) gameObject_->scene()->WakeStepped(this);
}

bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

// On an inactive object only the flag changes, and UpdateActivation applies it once the object is
// shown. enableApplied_ tells whether an OnEnable still awaits its OnDisable, which keeps the two
// calls paired.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    GameObject::TouchHierarchy();
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enabled && !enableApplied_) {
        if (!awoken_) {
            awoken_ = true;
            FrameGuard::Call(this, &Component::Awake, "Awake");
        }
        enableApplied_ = true;
        asleep_ = false;
        FrameGuard::Call(this, &Component::OnEnable, "OnEnable");
    } else if (!enabled && enableApplied_) {
        enableApplied_ = false;
        FrameGuard::Call(this, &Component::OnDisable, "OnDisable");
    }
}

// ---- GameObject ---------------------------------------------------------

GameObject::GameObject(std::string n, std::unique_ptr<Transform> t) : name(std::move(n)) {
    // The transform is itself a component and starts the list. The raw pointer transform_ stays
    // usable because DestroyComponent refuses to remove it.
    if (!t) t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    TouchHierarchy();
    // Children first, so that nothing outlives its parent.
    children_.clear();
    components_.clear();
}

// Sets only the object's own switch. Under an inactive parent the computed state stays false, so
// no callback runs until the parent is shown.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    TouchHierarchy();
    UpdateActivation();
}

void GameObject::UpdateActivation() {
    // Reads the parent's cached state, so a parent has to be updated before its children.
    bool now = scene_ && activeSelf_ && !destroyed_ && (!parent_ || parent_->activeCached_);
    if (now == activeCached_) return;
    activeCached_ = now;
    TouchHierarchy();
    // A step may destroy or add components and so shift the list under the
    // walk: after a step that moved its component, start over. The flag set
    // before each call keeps every step from running twice. A step that
    // switches the object again ends the walk (the nested switch did the rest).
    auto walk = [this, now](auto pending, auto run) {
        for (size_t i = 0; i < components_.size() && activeCached_ == now;) {
            Component* c = components_[i].get();
            if (!pending(c)) {
                ++i;
                continue;
            }
            run(c);
            // Compares pointers without touching c. With components T, A, B, if A destroys itself
            // at index 1, B moves into that slot and the walk restarts at 0; T is no longer
            // pending, so B runs next.
            if (i < components_.size() && components_[i].get() == c)
                ++i;
            else
                i = 0;
        }
    };
    if (now) {
        // Two passes, so the components present are awake before the first OnEnable runs. Disabled
        // components get Awake here too.
        walk(
            [](Component* c) { return !c->awoken_ && !c->destroyed_; },
            [](Component* c) {
                c->awoken_ = true;
                FrameGuard::Call(c, &Component::Awake, "Awake");
            });
        walk(
            [](Component* c) { return c->enabled_ && !c->enableApplied_ && !c->destroyed_; },
            [this](Component* c) {
                if (!c->awoken_) {  // the creation step always comes before the first enable
                    c->awoken_ = true;
                    FrameGuard::Call(c, &Component::Awake, "Awake");
                    if (c->destroyed_ || !activeCached_) return;
                }
                c->enableApplied_ = true;
                c->asleep_ = false;
                FrameGuard::Call(c, &Component::OnEnable, "OnEnable");
            });
    } else {
        // enabled_ is left alone, so showing the object again enables the components that are
        // still switched on.
        walk(
            [](Component* c) { return c->enableApplied_; },
            [](Component* c) {
                c->enableApplied_ = false;
                FrameGuard::Call(c, &Component::OnDisable, "OnDisable");
            });
    }
    if (activeCached_ != now) return;  // a callback switched us again; it handled the children
    // The children as they are now (a callback may re-parent some), on one
    // stack shared by the whole recursion, so that showing and hiding pooled
    // objects allocates nothing once it has grown.
    static std::vector<GameObject*> stack;
    // Each call owns the range from base to end. If the outer call pushed three children at 0 to
    // 2, a child's own call starts at 3 and cuts the stack back to 3 when it returns. The stack is
    // static and unlocked, so activation must stay on one thread.
    const size_t base = stack.size();
    struct Unwind {
        size_t base;
        ~Unwind() { stack.resize(base); }
    } unwind{base};
    for (auto& ch : children_) stack.push_back(ch.get());
    const size_t end = stack.size();
    for (size_t i = base; i < end; ++i) {
        // Indexed instead of iterated, because a nested call can grow the vector and move its
        // storage.
        GameObject* k = stack[i];
        // A child that a callback moved away was already updated by SetParent. A child destroyed
        // by a callback is still read here, so Scene::Bury must keep it until the walk ends.
        if (k->parent_ != this) continue;
        k->UpdateActivation();
    }
}

// Takes ownership and returns a plain pointer. On an inactive object no callback runs now; the
// first activation supplies Awake and OnEnable.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    TouchHierarchy();
    if (activeCached_) {
        c->awoken_ = true;
        FrameGuard::Call(c, &Component::Awake, "Awake");
        // Everything is tested again because Awake may have disabled or destroyed the component,
        // hidden the object, or toggled it so that OnEnable has already run.
        if (c->enabled_ && !c->destroyed_ && activeCached_ && !c->enableApplied_) {
            c->enableApplied_ = true;
            c->asleep_ = false;
            FrameGuard::Call(c, &Component::OnEnable, "OnEnable");
        }
    }
    return c;
}

int GameObject::GetSiblingIndex() const {
    // With neither parent nor scene the fallback is the object's own child list, which does not
    // contain it, so the result is 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    int cur = GetSiblingIndex();
    int last = static_cast<int>(list->size()) - 1;
    // The index is the final position, clamped to the list. Moving A to 2 in A, B, C, D first
    // leaves B, C, D and then gives B, C, A, D.
    index = std::clamp(index, 0, last);
    if (index == cur) return;
    TouchHierarchy();
    auto self = std::move((*list)[cur]);
    list->erase(list->begin() + cur);
    list->insert(list->begin() + index, std::move(self));
}

// Follows names separated by "/", taking the first living child that matches at each level,
// without going back to try a later namesake. Empty parts and "." are skipped, so "/a//b" equals
// "a/b" and an empty path returns this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (!c->destroyed_ && c->name == part) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

// Leaves out the root's own name, and "." for the root itself leads FindChild back to it. If root
// is not an ancestor, the path starts at the topmost object.
std::string GameObject::PathFrom(const GameObject* root) const {
    if (this == root) return ".";
    std::vector<const GameObject*> chain;
    for (const GameObject* g = this; g && g != root; g = g->parent_) chain.push_back(g);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name;
    }
    return out;
}

// Passes ownership to the caller, so dropping the result destroys the object. scene_ and the
// cached active state stay as they were; the caller has to bring them up to date.
std::unique_ptr<GameObject> GameObject::Detach() {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return nullptr;
    for (auto it = list->begin(); it != list->end(); ++it)
        if (it->get() == this) {
            TouchHierarchy();
            auto self = std::move(*it);
            list->erase(it);
            parent_ = nullptr;
            return self;
        }
    return nullptr;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

// Does not refresh activation, which SetParent does afterwards. Without a parent, scene must not
// be null. In a list of three, -1 and 4 both append.
void GameObject::AttachTo(GameObject* parent, Scene* scene, std::unique_ptr<GameObject> self, int index) {
    TouchHierarchy();
    parent_ = parent;
    SetSceneRecursive(scene);
    auto& list = parent ? parent->children_ : scene->roots_;
    if (index < 0 || index > static_cast<int>(list.size()))
        list.push_back(std::move(self));
    else
        list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || destroyed_ || !scene_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world values must be read before Detach, while the old parent chain still defines them.
    Vec3 wpos = transform_->position();
    Quat wrot = transform_->rotation();
    Vec3 wscale = transform_->lossyScale();
    Scene* scene = scene_;
    auto self = Detach();
    if (!self) return;
    AttachTo(parent, parent ? parent->scene_ : scene, std::move(self));
    if (worldPositionStays) {
        transform_->SetPosition(wpos);
        transform_->SetRotation(wrot);
        Vec3 ps = parent ? parent->transform_->lossyScale() : Vec3::One();
        // World scale 6 under a parent of scale 2 gives local scale 3. For a parent scale near
        // zero the world value is kept undivided, which avoids infinities.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        transform_->localScale = {div(wscale.x, ps.x), div(wscale.y, ps.y), div(wscale.z, ps.z)};
    }
    UpdateActivation();
}

void GameObject::DestroyRecursive() {
    TouchHierarchy();
    // Set before any callback, so an OnDestroy that calls Destroy on this object again returns at
    // once. Children finish before this object's own components.
    destroyed_ = true;
    for (auto& ch : children_) ch->DestroyRecursive();
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        // A component that was never awake gets no OnDestroy.
        if (c->awoken_) FrameGuard::Call(c.get(), &Component::OnDestroy, "OnDestroy");
        c->Invalidate();
    }
    Invalidate();
}

void GameObject::DestroyComponent(Component* c) {
    if (c->destroyed_ || c == transform_) return;
    if (c->enableApplied_) {
        c->enableApplied_ = false;
        FrameGuard::Call(c, &Component::OnDisable, "OnDisable");
    }
    c->destroyed_ = true;
    TouchHierarchy();
    if (c->awoken_) FrameGuard::Call(c, &Component::OnDestroy, "OnDestroy");
    c->Invalidate();
    // Searched only now, because the callbacks above may have shifted the list.
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it->get() == c) {
            auto owned = std::move(*it);
            components_.erase(it);
            if (scene_)
                scene_->Bury(std::move(owned));
            break;  // a detached object's component is released here
        }
}

void GameObject::Destroy(Object* target) {
    if (!target || !target->IsAlive()) return;
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->gameObject_) c->gameObject_->DestroyComponent(c);
        return;
    }
    auto* g = dynamic_cast<GameObject*>(target);
    if (!g || g->destroyed_) return;
    // Disable the subtree first, then run the destroy steps.
    if (g->activeCached_) {
        // Switching the object off for a moment makes UpdateActivation run OnDisable through the
        // whole subtree. The old switch value is then restored; destroyed_, set next, keeps the
        // object inactive.
        bool self = g->activeSelf_;
        g->activeSelf_ = false;
        g->UpdateActivation();
        g->activeSelf_ = self;
    }
    g->DestroyRecursive();
    Scene* scene = g->scene_;
    auto owned = g->Detach();
    // Without a scene, an object detached from its parent is freed on return.
    if (owned && scene) scene->Bury(std::move(owned));
}

// Without a cast the object itself is the target; otherwise it is the first living component, in
// list order, that the cast accepts, or null.
Object* ResolveRefTarget(GameObject* target, Object* (*cast)(Object*)) {
    if (!target) return nullptr;
    if (!cast) return target;
    for (const auto& c : target->components_)
        if (!c->destroyed())
            if (Object* found = cast(c.get())) return found;
    return nullptr;
}

}  // namespace engine
