#include "flow/TouchScreen.h"

#include "core/EventManager.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace {
engine::Vec3 OnScreen(engine::Vec2 p) { return {p.x, p.y, 0.f}; }
}  // namespace

void TouchScreen::CheckTouch() {
    if (engine::Input::deviceType() == engine::DeviceType::Handheld)
        DealTouch();
    else
        DealMouse();
}

void TouchScreen::DealTouch() {
    if (engine::Input::touchCount() == 0) return;
    engine::Touch touch = engine::Input::GetTouch(0);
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
    if (!events) return false;
    if (engine::Input::deviceType() == engine::DeviceType::Handheld) {
        if (engine::Input::touchCount() == 0) return false;
        return events->IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId);
    }
    return events->IsPointerOverGameObject(engine::EventSystem::kMousePointer);
}

void TouchScreen::TouchGameObjectStart(engine::Vec3 position) {
    EventManager& bus = EventManager::Instance();
    bus.EmitEvent(EventEnum::TouchStart, position);
    if (!CheckTouchUI(position)) {
        isWithOutUI = true;
        bus.EmitEvent(EventEnum::TouchStartWithOutUI, position);
    } else {
        isWithOutUI = false;
    }
}

void TouchScreen::TouchGameObjectByMove(engine::Vec3 position) {
    EventManager& bus = EventManager::Instance();
    bus.EmitEvent(EventEnum::TouchMove, position);
    if (!CheckTouchUI(position) && isWithOutUI) bus.EmitEvent(EventEnum::TouchMoveWithOutUI, position);
}

void TouchScreen::TouchGameObjectByEnd(engine::Vec3 position) {
    EventManager& bus = EventManager::Instance();
    bus.EmitEvent(EventEnum::TouchEnd, position);
    if (!CheckTouchUI(position) && isWithOutUI) bus.EmitEvent(EventEnum::TouchEndWithOutUI, position);
}

void TouchScreen::Fields(engine::FieldVisitor& v) {
    SingletonMonoBehavior<TouchScreen>::Fields(v);
    v("isWithOutUI", isWithOutUI);
}
