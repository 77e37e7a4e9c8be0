#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens, callbacks and pauses, played as one tween.
//
//   auto s = Tween::Sequence();
//   s.Append(Tween::MoveX(t, 800.f, 0.5f)).AppendCallback([] { ... }).Append(Tween::MoveX(t, 0.f, 0.5f));
//
// Nested tweens read their start values when the sequence reaches them, so a
// callback may set up the state the next step starts from. Steps at the same
// time run in the order they were added. Build a sequence before it starts
// and before nesting it in another one; tweens that have started, or are
// nested already, cannot be added. A sequence runs linear unless eased.
class TweenSequence : public Tween {
public:
    TweenSequence() = default;

    // At the end of the timeline.
    TweenSequence& Append(const Tween& tween);
    // At the start of the step added last, running alongside it.
    TweenSequence& Join(const Tween& tween);
    // At `time` seconds from the start of the sequence.
    TweenSequence& Insert(float time, const Tween& tween);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float time, std::function<void()> callback);
    TweenSequence& AppendInterval(float seconds);

    TweenSequence& SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
    TweenSequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    TweenSequence& SetUpdate(bool unscaledTime) { return Self(Tween::SetUpdate(unscaledTime)); }
    TweenSequence& SetTarget(const Object* target) { return Self(Tween::SetTarget(target)); }
    TweenSequence& OnComplete(std::function<void()> cb) { return Self(Tween::OnComplete(std::move(cb))); }
    TweenSequence& OnUpdate(std::function<void()> cb) { return Self(Tween::OnUpdate(std::move(cb))); }

private:
    friend class Tween;
    explicit TweenSequence(const Tween& t) : Tween(t) {}
    TweenSequence& Self(Tween&) { return *this; }
    TweenSequence& Place(float at, const Tween& tween);
    // The sequence's core while it can still be built, else null.
    TweenCore* Building() const;
};

}  // namespace engine
