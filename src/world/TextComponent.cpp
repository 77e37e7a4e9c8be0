/*
 * ShowMove places the text at a random x between -1 and 1 and scales it up by tween, while
 * OnUpdate raises it straight up at `speed`. At the default speed of 1 it is recycled after about
 * 1.9 seconds, when it is within 0.1 of the top.
 */
#include "world/TextComponent.h"

#include "core/NodePoolManager.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"

using engine::Vec3;

void TextComponent::ShowMove() {
    const float x = engine::Random::Range(-rangeValue, rangeValue);
    engine::Transform* t = transform();
    t->localPosition = {x, 0.f, 0.f};
    t->localScale = {0.f, 0.f, 0.f};
    endPosition = {x, 2.f, 0.f};
    isStart = true;
    engine::Tween::Scale(t, Vec3{1.f, 1.f, 1.f}, 0.5f).SetEase(engine::Ease::OutBack);
}

void TextComponent::OnUpdate() {
    if (!isStart) return;
    engine::Transform* t = transform();
    t->localPosition = Vec3::MoveTowards(t->localPosition, endPosition, speed * engine::Time::deltaTime);
    if (Vec3::Distance(t->localPosition, endPosition) < 0.1f) {
        // Cleared before recycling, so the pooled text does not move or recycle itself again.
        isStart = false;
        BufferPool::NodePoolManager::Instance().RecycleNode(gameObject());
    }
}

void TextComponent::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("poolType", poolType);
    v("isStart", isStart);
    v("endPosition", endPosition);
    v("speed", speed);
}
