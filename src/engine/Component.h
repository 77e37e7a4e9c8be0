#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;

// A piece of behaviour or data attached to a GameObject.
//
// Lifecycle: Awake (once, the first time the object is active in a scene,
// after the whole tree exists and its references are bound), OnEnable /
// OnDisable (each time it becomes active / inactive in the hierarchy, and
// disable before destroy), Start (before its first Update), Update (every
// frame while active, enabled and not asleep), OnDestroy.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& o);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;
    // This component as a T (its own class, a base of it, or another base
    // of its object), else nullptr: what dynamic_cast<T*> answers, found by
    // T's ComponentTypeId in a table of the component's class.
    template <class T>
    T* As();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Which frame steps the class has of its own: a Start (kStartStep) and
    // an Update that does something (kUpdateStep). The scene's frame walk
    // leaves out the many that have neither (transforms, images, labels),
    // and, once started, those with only a Start, since calling them does
    // nothing.
    enum : unsigned { kStartStep = 1u, kUpdateStep = 2u };
    virtual unsigned FrameSteps() const { return kStartStep | kUpdateStep; }
    bool HasFrameSteps() const { return FrameSteps() != 0; }
    bool started() const { return started_; }
    // A component with nothing to do leaves the frame walk with Sleep() and
    // comes back with Wake(), which whatever gives it work again calls (a
    // press, an event, Play()): sleeping costs a frame nothing. A woken
    // component steps in the same frame when the walk has not reached it yet
    // (as if it had been awake all along), else from the next frame. A
    // component asleep before its first frame still gets its Start; every
    // enabling wakes it. Calling either any number of times is harmless.
    void Sleep() { asleep_ = true; }
    void Wake() {
        if (asleep_) WakeUp();
    }
    bool asleep() const { return asleep_; }
    // Whether T's Update is its own or a base's rather than this empty one.
    // A base whose Update only forwards to a hook of its own hides this with
    // one that asks about the hook too (the component macro asks T).
    template <class T>
    static constexpr bool UpdatesEachFrame() {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    }

    // The fields a template may set, a copy remaps and the driver dumps.
    virtual void Fields(FieldVisitor& /*v*/) {}
    virtual std::unique_ptr<Component> Clone() const = 0;
    // The name templates use for this type.
    virtual const char* ComponentName() const = 0;

private:
    friend class GameObject;
    friend class Scene;
    friend class TemplateBuilder;
    ComponentCasts& ResolveCasts() const;
    void WakeUp();

    GameObject* gameObject_ = nullptr;
    // The cast table of this component's class, found on the first lookup.
    mutable ComponentCasts* casts_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableApplied_ = false;
    bool destroyed_ = false;
    bool asleep_ = false;
    // Where the scene's list of stepped components holds this one (the scene
    // checks the entry still is this component before trusting it).
    unsigned stepSlot_ = ~0u;
};

template <class T>
T* Component::As() {
    if constexpr (std::is_base_of_v<T, Component>) {
        return this;
    } else {
        ComponentCasts& casts = casts_ ? *casts_ : ResolveCasts();
        const int id = ComponentTypeId<std::remove_cv_t<T>>();
        const std::ptrdiff_t offset = casts.Offset(id);
        if (offset == ComponentCasts::kNotOne) return nullptr;
        if (offset != ComponentCasts::kUnknown)
            return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + offset);
        // First time this class is asked for T: every object of one class is
        // laid out alike, so the answer holds for all of them.
        T* t = dynamic_cast<T*>(this);
        casts.Remember(id, t ? reinterpret_cast<char*>(const_cast<std::remove_cv_t<T>*>(t)) -
                                   reinterpret_cast<char*>(this)
                             : ComponentCasts::kNotOne);
        return t;
    }
}

}  // namespace engine

// Declares the copy and the template name of a component class and registers
// it by name. Put it inside the class body.
#define GW_COMPONENT_NAMED(Type, Name)                                                            \
public:                                                                                           \
    std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
    const char* ComponentName() const override { return Name; }                                   \
    unsigned FrameSteps() const override {                                                        \
        using NoStep = void (::engine::Component::*)();                                           \
        return (std::is_same_v<decltype(&Type::Start), NoStep> ? 0u : kStartStep) |               \
               (Type::template UpdatesEachFrame<Type>() ? kUpdateStep : 0u);                      \
    }                                                                                             \
                                                                                                  \
private:                                                                                          \
    static inline const bool gw_registered_ = ::engine::ComponentRegistry::Add(                   \
        Name, []() -> std::unique_ptr<::engine::Component> { return std::make_unique<Type>(); }); \
                                                                                                  \
public:

#define GW_COMPONENT(Type) GW_COMPONENT_NAMED(Type, #Type)
