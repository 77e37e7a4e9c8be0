#pragma once
#include <vector>

#include "engine/Math.h"

namespace engine {

class Canvas;
class GameObject;
class Scene;

struct UIRaycastHit {
    GameObject* object = nullptr;  // the raycast target hit; nullptr: nothing
    Canvas* canvas = nullptr;
    explicit operator bool() const { return object != nullptr; }
};

// Finds the top-most raycast target under a screen point: an active, enabled
// Image or Text with raycastTarget on, inside its rectangle and every clip
// rectangle above it, with no group above it that stops raycasts. Screen-space
// canvases come first, highest sorting order first, and within a canvas the
// element drawn last wins. World-space canvases are seen through the main
// camera; among them the higher sorting order wins, then the nearer element.
// Transparent targets still count: a see-through panel blocks what is behind it.
class UIRaycaster {
public:
    // `canvases` is reused storage.
    static UIRaycastHit Raycast(const Scene* scene, Vec2 screen, std::vector<Canvas*>& canvases);
    static bool IsRaycastTarget(const GameObject* object);
};

}  // namespace engine
