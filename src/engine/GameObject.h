#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

// A node of the scene: a name, an active flag, a transform (always the first
// component), more components and owned children.
class GameObject final : public Object {
public:
    // A detached object (no scene, never active). Scene::CreateObject makes live ones.
    explicit GameObject(std::string name = "GameObject", std::unique_ptr<Transform> transform = nullptr);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool activeSelf() const { return activeSelf_; }
    // True while the object and all its ancestors are active and it is in a scene.
    bool activeInHierarchy() const { return activeCached_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }
    bool persistent = false;

    // Moves the object under `parent` (nullptr: top level of its scene).
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Descendant at a "/"-separated path of child names; nullptr if absent.
    GameObject* FindChild(std::string_view path) const;
    // Path of this object below `root` ("a/b"), "." for the root itself.
    std::string PathFrom(const GameObject* root) const;

    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    // Lookups by type compare a per-type id (Component::As), no names, no RTTI walk.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (T* t = c->template As<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetOrAddComponent() {
        T* c = GetComponent<T>();
        return c ? c : AddComponent<T>();
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeCached_ && scene_) return;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (T* t = c->template As<T>()) out.push_back(t);
        for (const auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeCached_ && scene_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // Destroys an object (with its subtree) or a component: disable and
    // destroy steps run now and Refs read null at once; memory is released at
    // the end of the frame.
    static void Destroy(Object* target);

    // Changes whenever something the scene's frame walk depends on may have
    // changed anywhere: an object attached, detached, reordered, activated or
    // deactivated, a component added, removed, enabled or disabled, anything
    // destroyed. The scene keeps its list of components to step until it moves.
    static unsigned long hierarchyVersion() { return hierarchyVersion_; }

private:
    friend class Scene;
    friend class Component;
    friend class TemplateBuilder;
    friend Object* ResolveRefTarget(GameObject* target, Object* (*cast)(Object*));

    void UpdateActivation();
    void DestroyRecursive();
    void DestroyComponent(Component* c);
    std::unique_ptr<GameObject> Detach();
    void AttachTo(GameObject* parent, Scene* scene, std::unique_ptr<GameObject> self, int index = -1);
    void SetSceneRecursive(Scene* scene);
    static void TouchHierarchy() { ++hierarchyVersion_; }
    static inline unsigned long hierarchyVersion_ = 0;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeCached_ = false;
    bool destroyed_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
