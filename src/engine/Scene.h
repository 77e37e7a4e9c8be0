#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace engine {

// Where a system hooks into the frame. Order of one frame: Input ->
// component updates -> Routines -> Tweens -> (deferred destroys) -> Commit -> Render.
enum class FramePhase { Input, Routines, Tweens, Commit, Render, Count };

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game runs in (the most recently created one that is alive).
    static Scene& Current();
    static bool HasCurrent();

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr, bool rect = false);
    // Moves a detached tree into the scene under `parent` and activates it.
    GameObject* Adopt(std::unique_ptr<GameObject> root, GameObject* parent, int siblingIndex = -1);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* FindRoot(std::string_view name) const;
    // "a/b/c" from a top-level object, or the first active object with that name.
    GameObject* Find(std::string_view pathOrName) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& r : roots_)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // One frame that lasted `realSeconds`.
    void Frame(double realSeconds);
    bool inFrame() const { return inFrame_; }
    // The components the last frame's walk left to step next frame (the
    // awake ones, and those still to start), while the hierarchy stands.
    size_t steppedCount() const { return walk_.size(); }

    using Hook = std::function<void()>;
    int AddHook(FramePhase phase, Hook hook);
    void RemoveHook(int id);

    RoutineScheduler& routines() { return routines_; }

    // Platform notification: the application went to / came back from the background.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return appPaused_; }

    // Destroys every object (the driver's restart, test teardown).
    void Clear();
    void FlushDestroyed();

    void Bury(std::unique_ptr<GameObject> object) { deadObjects_.push_back(std::move(object)); }
    void Bury(std::unique_ptr<Component> component) { deadComponents_.push_back(std::move(component)); }

private:
    friend class GameObject;
    void RunHooks(FramePhase phase);
    // Puts a component that woke back into the walk (Component::Wake).
    void WakeStepped(Component* c);
    friend class Component;
    // Adds the active components of `g`'s tree that have a frame step to do.
    void CollectStepped(GameObject* g);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    struct HookEntry {
        int id;
        Hook hook;
    };
    // One list per phase, each in the order the hooks were added.
    std::array<std::vector<HookEntry>, static_cast<size_t>(FramePhase::Count)> hooks_;
    int nextHookId_ = 1;
    // The active components with frame steps in hierarchy order, as of
    // GameObject::hierarchyVersion() == updateListVersion_: those with an
    // Update, and those with only a Start.
    struct Stepped {
        Component* component;
        bool updates;
        bool walked;  // its index is in walk_
    };
    std::vector<Stepped> updateList_;
    // Indices into updateList_, ascending, of those the walk steps: the ones
    // not yet started and the awake ones with an Update.
    std::vector<unsigned> walk_;
    size_t walkAt_ = 0;  // the entry of walk_ being stepped, while walking_
    bool walking_ = false;
    unsigned long updateListVersion_ = 0;
    bool updateListValid_ = false;
    std::vector<Component*> scratch_;
    RoutineScheduler routines_;
    Scene* previous_ = nullptr;
    bool inFrame_ = false;
    bool appPaused_ = false;
};

// Copies a tree (components copy-constructed, references inside the original
// remapped to the copy) under `parent` (nullptr: top level of the current scene).
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr, bool worldPositionStays = false);
// Copies the object that carries `original` and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* original, GameObject* parent = nullptr, bool worldPositionStays = false) {
    const GameObject* src = original->gameObject();
    size_t index = 0;
    while (index < src->components().size() && src->components()[index].get() != original) ++index;
    GameObject* copy = Instantiate(src, parent, worldPositionStays);
    return index < copy->components().size() ? dynamic_cast<T*>(copy->components()[index].get()) : nullptr;
}

// A detached copy of a tree (no scene, no lifecycle calls). Used for templates.
std::unique_ptr<GameObject> CloneDetached(const GameObject* original);

}  // namespace engine
