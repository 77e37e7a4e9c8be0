#pragma once
#include <string>

#include "core/BaseMonBehaviour.h"
#include "engine/Component.h"

// Relays the events of an animation clip on this object (its end, and named
// events with a text) to `sendTarget`.
class AnimationEvent : public engine::Component {
    GW_COMPONENT(AnimationEvent)
public:
    engine::Ref<BaseMonBehaviour> sendTarget;

    void AnimationFinish();
    void ModelAnimationEvent(const std::string& arg);

    void Fields(engine::FieldVisitor& v) override;

private:
    // The component on this object that plays the clips (registered as "Animation").
    engine::Component* Animation() const;
    bool HasTarget() const;
};
