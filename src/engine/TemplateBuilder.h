#pragma once
#include <map>
#include <memory>

#include "engine/GameObject.h"

namespace engine {

using CopyMap = std::map<const Object*, Object*>;

// Builds and copies detached trees (objects outside any scene) without
// running lifecycle steps; templates and Instantiate are made with it.
class TemplateBuilder {
public:
    // Copies `src` and its subtree; `m` receives original -> copy for every
    // object, transform and component.
    static std::unique_ptr<GameObject> Copy(const GameObject* src, CopyMap& m);
    static void AddChild(GameObject* parent, std::unique_ptr<GameObject> child);
    static Component* AddComponent(GameObject* g, std::unique_ptr<Component> c);
    static void SetActiveSilently(GameObject* g, bool active);
    static void Activate(GameObject* g);
};

}  // namespace engine
