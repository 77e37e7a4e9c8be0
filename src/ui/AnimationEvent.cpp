/*
 * Passes clip events on to the target object together with the component that played them; each
 * event first checks that a target is set, and without one it is logged as an error and dropped.
 */
#include "ui/AnimationEvent.h"

#include <string_view>

#include "core/LogClass.h"
#include "engine/GameObject.h"
#include "engine/TypeName.h"

engine::Component* AnimationEvent::Animation() const {
    // Matches on the registered component name and skips destroyed components, so the target
    // receives null when no match is left.
    for (const auto& c : gameObject()->components())
        if (!c->destroyed() && std::string_view(c->ComponentName()) == "Animation") return c.get();
    return nullptr;
}

bool AnimationEvent::HasTarget() const {
    if (sendTarget) return true;
    LogClass::ErrLog("没有发送目标", engine::TypeNameOf(typeid(*this)), name());
    return false;
}

void AnimationEvent::AnimationFinish() {
    if (HasTarget()) sendTarget->OnAnimationFinish(Animation());
}

void AnimationEvent::ModelAnimationEvent(const std::string& arg) {
    if (HasTarget()) sendTarget->OnModelAnimationEvent(Animation(), arg);
}

void AnimationEvent::Fields(engine::FieldVisitor& v) { v("sendTarget", sendTarget); }
