/*
 * Provides one scene component per type. Access tries the kept reference, then searches the scene,
 * and only then creates a node under the shared manager host. Awake goes through the same access
 * to decide whether this object is initialised or removed.
 */
#pragma once
#include "core/BaseMonBehaviour.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TypeName.h"

// A manager that lives as a component in the scene. The first live instance
// wins; duplicates destroy themselves.
template <class T>
class SingletonMonoBehavior : public BaseMonBehaviour {
public:
    static constexpr const char* kManagerHost = "----------Manager---------";

    static T& Instance() {
        // A destroyed object may still be referenced, so it is treated as absent and a replacement
        // is sought.
        if (T* t = _Instance.get(); t && !t->destroyed()) return *t;
        engine::Scene& scene = engine::Scene::Current();
        if (T* found = scene.FindObjectOfType<T>()) {
            _Instance = found;
            return *found;
        }
        engine::GameObject* host = scene.FindRoot(kManagerHost);
        if (!host) host = scene.CreateObject(kManagerHost);
        engine::GameObject* obj = scene.CreateObject(engine::ShortTypeName(typeid(T)), host);
        T* created = obj->AddComponent<T>();
        _Instance = created;
        return *created;
    }
    // The registered instance without creating one (nullptr when absent).
    static T* Existing() {
        T* t = _Instance.get();
        return t && !t->destroyed() ? t : nullptr;
    }

    void Awake() override {
        BaseMonBehaviour::Awake();
        // With nothing registered yet, this call can find and register the very object that is
        // waking. Init runs only for the registered one.
        if (&Instance() == static_cast<T*>(this)) {
            Init();
        } else {
            // Removes the whole node, including its other components, not just this one.
            engine::GameObject::Destroy(gameObject());
            WarnLog("has instance destory " + engine::ShortTypeName(typeid(T)));
        }
    }

    virtual void Init() {}

private:
    static inline engine::Ref<T> _Instance;
};
