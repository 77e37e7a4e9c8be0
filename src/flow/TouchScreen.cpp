/*
 * Polls the pointer once per Update and turns its phase into bus events, at most one phase per
 * frame. Touch and mouse input take separate paths that meet in the three TouchGameObject methods.
 * Each of those sends the general event first, then the WithOutUI one if the interface is not
 * involved. The start of a touch sets isWithOutUI, which the later moves and the end rely on.
 */
#include "flow/TouchScreen.h"

#include "core/EventManager.h"
#include "engine/FrameGuard.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace {
engine::Vec3 OnScreen(engine::Vec2 p) { return {p.x, p.y, 0.f}; }

// A handler that fails is reported; the touch goes on to the next event.
void Emit(const TouchScreen* self, EventEnum type, const char* what, engine::Vec3 position) {
    engine::FrameGuard::Run(self, what, [type, position] { EventManager::Instance().EmitEvent(type, position); });
}
}  // namespace

void TouchScreen::Update() {
    CheckTouch();
    // Tested after CheckTouch, so this frame's event goes out before the component sleeps. A
    // sleeping component cannot poll for input itself, hence the wake-up request to the input
    // system.
    if (engine::Input::Settled()) {
        Sleep();
        engine::Input::WakeOnActivity(*this);
    }
}

void TouchScreen::CheckTouch() {
    if (engine::Input::deviceType() == engine::DeviceType::Handheld)
        DealTouch();
    else
        DealMouse();
}

void TouchScreen::DealTouch() {
    // Only the first finger counts; fingers left over when it lifts wait for a fresh touch.
    engine::Touch touch;
    if (!engine::Input::GetPrimaryTouch(touch)) return;
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            TouchGameObjectStart(OnScreen(touch.position));
            break;
        case engine::TouchPhase::Moved:
            TouchGameObjectByMove(OnScreen(touch.position));
            break;
        case engine::TouchPhase::Ended:
            TouchGameObjectByEnd(OnScreen(touch.position));
            break;
        case engine::TouchPhase::Stationary:
        case engine::TouchPhase::Canceled:
            break;
    }
}

// Release is tested before press and press before hold, so the first frame of a click is a start
// and not a move. Unlike a resting finger, a held button sends a move every frame, even when the
// mouse stands still.
void TouchScreen::DealMouse() {
    if (engine::Input::GetMouseButtonUp(0))
        TouchGameObjectByEnd(engine::Input::mousePosition());
    else if (engine::Input::GetMouseButtonDown(0))
        TouchGameObjectStart(engine::Input::mousePosition());
    else if (engine::Input::GetMouseButton(0))
        TouchGameObjectByMove(engine::Input::mousePosition());
}

bool TouchScreen::CheckTouchUI(engine::Vec3) const {
    const engine::EventSystem* events = engine::EventSystem::current();
    // With no event system there is no interface to hit, so every touch counts as one on the
    // world.
    if (!events) return false;
    if (engine::Input::deviceType() == engine::DeviceType::Handheld) {
        engine::Touch touch;
        if (!engine::Input::GetPrimaryTouch(touch)) return false;
        return events->IsPointerOverGameObject(touch.fingerId);
    }
    return events->IsPointerOverGameObject(engine::EventSystem::kMousePointer);
}

void TouchScreen::TouchGameObjectStart(engine::Vec3 position) {
    Emit(this, EventEnum::TouchStart, "TouchStart handler", position);
    if (!CheckTouchUI(position)) {
        isWithOutUI = true;
        Emit(this, EventEnum::TouchStartWithOutUI, "TouchStartWithOutUI handler", position);
    } else {
        // Clears what an earlier touch left behind, as the end of a touch does not reset the flag.
        isWithOutUI = false;
    }
}

void TouchScreen::TouchGameObjectByMove(engine::Vec3 position) {
    Emit(this, EventEnum::TouchMove, "TouchMove handler", position);
    // Both conditions are needed. A drag that began on a button and slid off it stays an interface
    // drag, and one that began on the world sends no world moves while it crosses a panel.
    if (!CheckTouchUI(position) && isWithOutUI)
        Emit(this, EventEnum::TouchMoveWithOutUI, "TouchMoveWithOutUI handler", position);
}

void TouchScreen::TouchGameObjectByEnd(engine::Vec3 position) {
    Emit(this, EventEnum::TouchEnd, "TouchEnd handler", position);
    // A world touch lifted over the interface sends TouchEnd alone, so a listener that must see
    // every lift should use TouchEnd.
    if (!CheckTouchUI(position) && isWithOutUI)
        Emit(this, EventEnum::TouchEndWithOutUI, "TouchEndWithOutUI handler", position);
}

void TouchScreen::Fields(engine::FieldVisitor& v) {
    SingletonMonoBehavior<TouchScreen>::Fields(v);
    v("isWithOutUI", isWithOutUI);
}
