/*
 * Flies one coin in two tweened legs, through a random middle point to the target, then hands
 * itself to the callback. The leg times are read when InitAnimation builds the sequence, so they
 * must be set before it.
 */
#include "world/CoinComponent.h"

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"

void CoinComponent::SetFlyParam(float mTime) {
    t1 = 0.7f * mTime;
    t2 = 0.3f * mTime;
}

void CoinComponent::InitAnimation(engine::Transform* target, std::function<void(CoinComponent*)> cb) {
    callBack = std::move(cb);
    engine::Transform* t = transform();
    _startPos1 = t->position();
    // Without a target the coin comes back to where it started.
    _endPos = target ? target->position() : _startPos1;
    t->SetAsLastSibling();
    // The parent is moved to the end of its siblings too, since the coin's own order counts only
    // within that parent.
    if (engine::Transform* parent = t->parent()) parent->SetAsLastSibling();
    const int a = engine::Random::Range(-200, 250);
    const int b = engine::Random::Range(50, 250);
    _v_middle = {_startPos1.x + static_cast<float>(a), _startPos1.y + static_cast<float>(b), _startPos1.z};
    // The middle point is measured from the coin's position on the screen, so
    // the first leg moves in that space too.
    engine::Tween::Sequence()
        .Append(engine::Tween::Move(t, _v_middle, t1))
        .Append(engine::Tween::Move(t, _endPos, t2))
        .AppendCallback([this] {
            if (callBack) callBack(this);
        });
}

void CoinComponent::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("t1", t1);
    v("t2", t2);
}
