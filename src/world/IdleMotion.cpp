/*
 * Starts looping tweens when the part is enabled, then kills them and restores the saved pose when
 * it is disabled. The pose must be saved before a tween writes to the transform, or repeated
 * hiding and showing would make the part drift.
 */
#include "world/IdleMotion.h"

#include <cmath>

#include "engine/Transform.h"
#include "engine/tween/Tween.h"

void IdleMotion::OnEnable() {
    BaseMonBehaviour::OnEnable();
    engine::Transform* t = transform();
    restPosition_ = t->localPosition;
    restRotation_ = t->localRotation;
    moving_ = true;
    const float rate = std::fabs(spin.x) + std::fabs(spin.y) + std::fabs(spin.z);
    if (rate > 0.f) {
        // Seconds for 360 degrees: a spin of {0, 90, 0} gives 4, and the end angle lies 360
        // degrees on, so each loop joins the last without a jump.
        const float turn = 360.f / rate;
        const engine::Vec3 start = t->localEulerAngles();
        const engine::Vec3 end = start + spin * turn;
        engine::Tween::LocalRotate(t, end, turn, engine::RotateMode::FastBeyond360)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1)
            .SetRestsWhenQuiet();
    }
    if (bobHeight != 0.f && bobPeriod > 0.f)
        engine::Tween::LocalMoveY(t, restPosition_.y + bobHeight, bobPeriod * 0.5f)
            .SetEase(engine::Ease::InOutQuad)
            .SetDelay(delay)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetRestsWhenQuiet();
}

void IdleMotion::OnDisable() {
    BaseMonBehaviour::OnDisable();
    if (!moving_) return;
    moving_ = false;
    engine::Transform* t = transform();
    // Killed first, so that no tween overwrites the restored pose.
    engine::Tween::Kill(t);
    t->localPosition = restPosition_;
    t->localRotation = restRotation_;
}

void IdleMotion::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("spin", spin);
    v("bobHeight", bobHeight);
    v("bobPeriod", bobPeriod);
    v("delay", delay);
}
