#pragma once
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Scene;
class ScrollRect;

// Delivers pointer input to the interface, once per frame in the scene's
// input phase (before any frame step): it advances Input, runs the UI layout
// pass, then for the mouse (while no finger is down) and every touch:
//
// - a press goes to the top-most raycast target under the pointer
//   (UIRaycaster); the nearest Button on it or above it is armed and the
//   nearest ScrollRect is told (a moving list stops under the finger);
// - a release over the same button clicks it, if it is still active, enabled
//   and interactable and no group above it says otherwise;
// - once the pointer has moved `dragThreshold` pixels from the press, a drag
//   starts on that ScrollRect, follows the pointer and ends on release; a
//   dragged press never clicks;
// - a cancelled touch ends its drag and clicks nothing.
//
// Clicks run inside the input phase, before the frame's updates.
class EventSystem : public Component {
    GW_COMPONENT(EventSystem)
public:
    static constexpr int kMousePointer = -1;

    float dragThreshold = 10.f;  // pixels

    // The enabled event system (the most recently enabled one); nullptr if none.
    static EventSystem* current();

    // Whether the pointer was over a raycast target when input was last
    // processed: the mouse (kMousePointer, also following the first finger
    // while touches drive the mouse), else the touch with that finger id.
    bool IsPointerOverGameObject(int pointerId = kMousePointer) const;
    // The object the pointer was over then (nullptr: none).
    GameObject* PointerTarget(int pointerId = kMousePointer) const;
    // The top-most raycast target at a screen point now.
    GameObject* Raycast(Vec2 screen);

    // One input step (the frame hook runs it; tests may call it directly).
    void Process();

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

private:
    struct Pointer {
        int id = 0;
        bool used = false;
        bool seen = false;  // reported in the current step
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vec2 position{};
        Vec2 pressPosition{};
        Ref<GameObject> over;
        Ref<Button> pressButton;
        Ref<ScrollRect> dragTarget;
    };
    Pointer* FindPointer(int id);
    const Pointer* FindPointer(int id) const;
    Pointer* GetPointer(int id);
    void Step(Pointer& p, Vec2 position, bool down, bool up, bool cancel);
    void Release(Pointer& p, Vec2 position, bool click);

    static constexpr unsigned long kNotResting = ~0ul;
    struct Hook {
        Scene* scene = nullptr;
        int id = 0;
        // The input's version when a step left every pointer at rest
        // (kNotResting: it did not): the next steps have nothing to do until
        // the input moves on.
        unsigned long restingVersion = kNotResting;
    };

    static constexpr size_t kMaxPointers = 12;
    Transient<std::array<Pointer, kMaxPointers>> pointers_;
    Transient<std::vector<Canvas*>> canvases_;
    Transient<Hook> hook_;
};

}  // namespace engine
