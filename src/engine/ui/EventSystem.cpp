#include "engine/ui/EventSystem.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/FrameGuard.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRaycaster.h"

namespace engine {
namespace {

EventSystem*& Current() {
    static EventSystem* current = nullptr;
    return current;
}

// The nearest active and enabled T on `g` or above it.
template <class T>
T* FindInParents(GameObject* g) {
    for (; g; g = g->parent())
        for (const auto& c : g->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A raycast on the layout of this frame (one pass per frame, shared with the
// canvases' own layout hook).
GameObject* HitAt(Scene* scene, Vec2 screen, std::vector<Canvas*>& canvases) {
    if (!scene) return nullptr;
    LayoutRebuilder::EnsureScene(scene, false);
    return UIRaycaster::Raycast(scene, screen, canvases).object;
}

}  // namespace

EventSystem* EventSystem::current() { return Current(); }

void EventSystem::OnEnable() {
    Scene* scene = gameObject()->scene();
    if (!scene) return;
    hook_->scene = scene;
    hook_->id = scene->AddHook(FramePhase::Input, [this] { Process(); });
    Current() = this;
}

void EventSystem::OnDisable() {
    if (hook_->scene) hook_->scene->RemoveHook(hook_->id);
    *hook_ = Hook{};
    for (Pointer& p : *pointers_) {
        if (p.pressed) Release(p, p.position, false);
        p = Pointer{};
    }
    if (Current() == this) Current() = nullptr;
}

EventSystem::Pointer* EventSystem::FindPointer(int id) {
    for (Pointer& p : *pointers_)
        if (p.used && p.id == id) return &p;
    return nullptr;
}

const EventSystem::Pointer* EventSystem::FindPointer(int id) const {
    for (const Pointer& p : *pointers_)
        if (p.used && p.id == id) return &p;
    return nullptr;
}

EventSystem::Pointer* EventSystem::GetPointer(int id) {
    if (Pointer* p = FindPointer(id)) return p;
    for (Pointer& p : *pointers_)
        if (!p.used) {
            p = Pointer{};
            p.id = id;
            p.used = true;
            return &p;
        }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const { return PointerTarget(pointerId) != nullptr; }

GameObject* EventSystem::PointerTarget(int pointerId) const {
    const Pointer* p = FindPointer(pointerId);
    return p ? p->over.get() : nullptr;
}

GameObject* EventSystem::Raycast(Vec2 screen) {
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    return scene ? UIRaycaster::Raycast(scene, screen, *canvases_).object : nullptr;
}

void EventSystem::Process() {
    // Nothing to deliver while the input rests as this step last saw it: no
    // event waits, no finger is on the screen, no button is down or changed.
    if (hook_->restingVersion == Input::stateVersion() && Input::Settled()) return;
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (!scene || !isActiveAndEnabled()) return;
    Input::EnsureUpdated();
    // No layout pass and no raycast here unless a pointer did something:
    // Step() asks for both only on a press, a release or a move.
    for (Pointer& p : *pointers_) p.seen = false;

    const int touches = Input::touchCount();
    if (Pointer* mouse = GetPointer(kMousePointer)) {
        mouse->seen = true;
        Vec3 mp = Input::mousePosition();
        if (touches == 0) {
            Step(*mouse, {mp.x, mp.y}, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
        } else {
            // Fingers do the pressing; the mouse only says what it is over.
            const Vec2 position{mp.x, mp.y};
            if (!(position == mouse->position)) {
                mouse->position = position;
                mouse->over = HitAt(scene, position, *canvases_);
            }
        }
    }
    for (int i = 0; i < touches; ++i) {
        Touch t = Input::GetTouch(i);
        Pointer* p = GetPointer(t.fingerId);
        if (!p) continue;
        p->seen = true;
        Step(*p, t.position, t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended,
             t.phase == TouchPhase::Canceled);
    }
    // A finger that vanished without a release (input reset) clicks nothing.
    bool resting = touches == 0;
    for (Pointer& p : *pointers_) {
        if (p.used && !p.seen) {
            if (p.pressed) Release(p, p.position, false);
            p = Pointer{};
        }
        resting = resting && !p.pressed;
    }
    hook_->restingVersion = resting && Input::Settled() ? Input::stateVersion() : kNotResting;
}

void EventSystem::Step(Pointer& p, Vec2 position, bool down, bool up, bool cancel) {
    // A pointer that stays where it was, with nothing pressed or released,
    // is over what it was over.
    if (down || up || cancel || !(position == p.position))
        p.over = HitAt(gameObject()->scene(), position, *canvases_);
    p.position = position;
    if (down) {
        GameObject* hit = p.over.get();
        p.pressed = true;
        p.dragging = false;
        p.eligibleForClick = true;
        p.pressPosition = position;
        p.pressButton = FindInParents<Button>(hit);
        if (Button* b = p.pressButton.get()) b->OnPointerDown();
        p.dragTarget = FindInParents<ScrollRect>(hit);
        if (ScrollRect* s = p.dragTarget.get()) FrameGuard::Run(s, "OnPress", [s] { s->OnPress(); });
        return;
    }
    if (!p.pressed) return;
    if (up || cancel) {
        Release(p, position, up);
        return;
    }
    ScrollRect* target = p.dragTarget.get();
    if (!target) return;
    if (!p.dragging) {
        if (Distance(position, p.pressPosition) < dragThreshold) return;
        p.dragging = true;
        p.eligibleForClick = false;
        if (Button* b = p.pressButton.get()) b->OnPointerUp();
        FrameGuard::Run(target, "OnBeginDrag", [target, position] { target->OnBeginDrag(position); });
    } else {
        FrameGuard::Run(target, "OnDrag", [target, position] { target->OnDrag(position); });
    }
}

void EventSystem::Release(Pointer& p, Vec2 position, bool click) {
    if (Button* b = p.pressButton.get()) b->OnPointerUp();
    if (p.dragging) {
        if (ScrollRect* s = p.dragTarget.get())
            FrameGuard::Run(s, "OnEndDrag", [s, position] { s->OnEndDrag(position); });
    } else if (click && p.eligibleForClick) {
        Button* pressed = p.pressButton.get();
        if (pressed && FindInParents<Button>(p.over.get()) == pressed &&
            CanvasGroup::EffectiveInteractable(pressed->gameObject()))
            pressed->Click();
    }
    p.pressed = p.dragging = p.eligibleForClick = false;
    p.pressButton = nullptr;
    p.dragTarget = nullptr;
}

void EventSystem::Fields(FieldVisitor& v) { v("dragThreshold", dragThreshold); }

}  // namespace engine
