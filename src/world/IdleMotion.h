#pragma once
#include "core/BaseMonBehaviour.h"
#include "engine/Math.h"

// Gentle motion of an idle machine part, with looping tweens: a steady spin
// about one of its own axes and a slow bob up and down. Starts when the part
// is shown and stops (back at rest) when it is hidden. The motion holds
// where it is while the player leaves the game untouched for a while
// (Input::quietRestSeconds) and plays on at the next touch, so an
// untouched screen stops changing and costs no drawing.
class IdleMotion : public BaseMonBehaviour {
    GW_COMPONENT(IdleMotion)
public:
    // Degrees per second about the object's own x, y and z axes (one axis at a time).
    engine::Vec3 spin{};
    float bobHeight = 0.f;  // units above the rest position
    float bobPeriod = 2.f;  // seconds for up and down
    float delay = 0.f;      // so that neighbours do not move in step

    void OnEnable() override;
    void OnDisable() override;

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Vec3 restPosition_{};
    engine::Quat restRotation_{};
    bool moving_ = false;
};
