#pragma once
#include "core/SingletonMonoBehavior.h"
#include "engine/Math.h"

// Turns the pointer into the six touch events of the bus: start, move and end
// of every touch, and once more for a touch on the 3D world rather than on the
// interface (the camera drags on those). Only the first finger counts; away
// from handheld devices the left mouse button stands in for it.
//
// It takes the frame step itself instead of OnUpdate, so input keeps flowing
// while the game is paused.
class TouchScreen : public SingletonMonoBehavior<TouchScreen> {
    GW_COMPONENT(TouchScreen)
public:
    // Whether the current touch began off the interface.
    bool isWithOutUI = false;

    // Sleeps (engine::Component::Sleep) while the pointer rests, until input arrives.
    void Update() override;

    void CheckTouch();
    void DealTouch();
    void DealMouse();
    // Whether the pointer is over the interface now (the first finger on
    // handheld devices, else the mouse); `position` does not enter the test.
    bool CheckTouchUI(engine::Vec3 position) const;

    void TouchGameObjectStart(engine::Vec3 position);
    void TouchGameObjectByMove(engine::Vec3 position);
    void TouchGameObjectByEnd(engine::Vec3 position);

    void Fields(engine::FieldVisitor& v) override;
};
