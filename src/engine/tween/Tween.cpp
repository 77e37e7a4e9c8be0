/*
 * Creates tweens and steers them through handles that own nothing: the state of a tween lives in a
 * TweenCore held by the manager and addressed by slot and generation. A factory checks its
 * arguments, takes a slot with Start and fills in the end values for its kind; start values that
 * come from an object or a getter are left for TweenCore::Startup to read. Settings and controls
 * look the core up again on each call and do nothing when it is gone. Controls go through
 * rootCore, so they skip tweens nested in a sequence.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

namespace {

// Returns the subject so that the check can sit in the argument list of Start: arguments are
// evaluated first, so a null or destroyed object throws before a slot is taken.
const Object* Required(const Object* subject, const char* what) {
    if (!subject || !subject->IsAlive())
        throw NullReference(std::string("Tween: the ") + what + " to animate is null or destroyed");
    return subject;
}

template <class Fn>
void RequireCallable(const Fn& fn, const char* what) {
    if (!fn) throw std::invalid_argument(std::string("Tween: no ") + what + " given");
}

}  // namespace

// Holds the manager's alive_ only weakly, so a handle can notice that the manager is gone without
// prolonging anything. The slot's current generation is copied and ties the handle to this one use
// of the slot.
Tween::Tween(TweenManager& manager, uint32_t slot)
    : manager_(&manager), alive_(manager.alive_), slot_(slot), generation_(manager.at(slot).generation) {}

// The subject is optional: value tweens, intervals and sequences pass null and leave the core's
// subject unset, which Alive() accepts as nothing to watch.
Tween Tween::Start(TweenKind kind, float duration, const Object* subject) {
    TweenManager& m = TweenManager::Current();
    const uint32_t slot = m.Create(kind, duration);
    if (subject) m.at(slot).subject.Reset(subject);
    return Tween(m, slot);
}

TweenCore* Tween::core() const {
    // This check must come first, because manager_ is a raw pointer and may dangle once alive_ has
    // expired. Find gets the generation as well, since Recycle raises it and an old handle must
    // not reach the slot's next tween.
    if (alive_.expired()) return nullptr;
    return manager_->Find(slot_, generation_);
}

TweenCore* Tween::rootCore() const {
    TweenCore* c = core();
    return c && !c->nested ? c : nullptr;
}

// ---- factories ----------------------------------------------------------

Tween Tween::MoveX(Transform* t, float x, float d) { return MoveAxes(t, {x, 0, 0}, TweenCore::kAxisX, false, d); }
Tween Tween::MoveY(Transform* t, float y, float d) { return MoveAxes(t, {0, y, 0}, TweenCore::kAxisY, false, d); }
Tween Tween::MoveZ(Transform* t, float z, float d) { return MoveAxes(t, {0, 0, z}, TweenCore::kAxisZ, false, d); }
Tween Tween::Move(Transform* t, Vec3 end, float d) { return MoveAxes(t, end, TweenCore::kAllAxes, false, d); }
Tween Tween::LocalMoveX(Transform* t, float x, float d) { return MoveAxes(t, {x, 0, 0}, TweenCore::kAxisX, true, d); }
Tween Tween::LocalMoveY(Transform* t, float y, float d) { return MoveAxes(t, {0, y, 0}, TweenCore::kAxisY, true, d); }
Tween Tween::LocalMoveZ(Transform* t, float z, float d) { return MoveAxes(t, {0, 0, z}, TweenCore::kAxisZ, true, d); }
Tween Tween::LocalMove(Transform* t, Vec3 end, float d) { return MoveAxes(t, end, TweenCore::kAllAxes, true, d); }

// For a single-axis move the other components of end are just zeros; Apply ignores them because
// their bits are missing from axes.
Tween Tween::MoveAxes(Transform* target, Vec3 end, uint8_t axes, bool local, float duration) {
    Tween t = Start(TweenKind::Move, duration, Required(target, "transform"));
    TweenCore* c = t.core();
    c->endV = end;
    c->axes = axes;
    c->local = local;
    return t;
}

Tween Tween::Path(Transform* target, std::vector<Vec3> waypoints, float duration, PathType type, int resolution) {
    Tween t = Start(TweenKind::Path, duration, Required(target, "transform"));
    TweenCore* c = t.core();
    c->waypoints.assign(waypoints.begin(), waypoints.end());
    c->pathType = type;
    c->resolution = std::max(resolution, 1);
    // One point more than the waypoints, since the path begins at the position read in Startup: 3
    // waypoints reserve 4 points.
    c->path.Reserve(waypoints.size() + 1, c->resolution);
    return t;
}

Tween Tween::LocalPath(Transform* target, std::vector<Vec3> waypoints, float duration, PathType type,
                       int resolution) {
    Tween t = Path(target, std::move(waypoints), duration, type, resolution);
    // Setting the flag after creation is early enough, because the position is first read when the
    // tween starts.
    t.core()->local = true;
    return t;
}

Tween Tween::Rotate(Transform* target, Vec3 end, float duration, RotateMode mode) {
    Tween t = Start(TweenKind::Rotate, duration, Required(target, "transform"));
    TweenCore* c = t.core();
    c->rotateMode = mode;
    // Both forms of the end are stored: Fast blends quaternions towards endQ, the other modes
    // blend the angles in endV. Going from 0 to 360 degrees, Fast has an end orientation equal to
    // its start, while the angle blend makes a full turn.
    c->endV = end;
    c->endQ = Quat::Euler(end);
    return t;
}

Tween Tween::LocalRotate(Transform* target, Vec3 end, float duration, RotateMode mode) {
    Tween t = Rotate(target, end, duration, mode);
    t.core()->local = true;
    return t;
}

Tween Tween::Scale(Transform* target, float end, float duration) { return Scale(target, {end, end, end}, duration); }

Tween Tween::Scale(Transform* target, Vec3 end, float duration) {
    Tween t = Start(TweenKind::Scale, duration, Required(target, "transform"));
    t.core()->endV = end;
    return t;
}

Tween Tween::Fade(CanvasGroup* target, float endAlpha, float duration) {
    Tween t = Start(TweenKind::Fade, duration, Required(target, "canvas group"));
    t.core()->endF = endAlpha;
    return t;
}

Tween Tween::Jump(Transform* target, Vec3 end, float power, int jumps, float duration) {
    Tween t = Start(TweenKind::Jump, duration, Required(target, "transform"));
    TweenCore* c = t.core();
    c->endV = end;
    c->jumpPower = power;
    // Negative counts become 0, for which HopHeight adds nothing and the jump is a straight move.
    c->jumps = std::max(jumps, 0);
    return t;
}

Tween Tween::LocalJump(Transform* target, Vec3 end, float power, int jumps, float duration) {
    Tween t = Jump(target, end, power, jumps, duration);
    t.core()->local = true;
    return t;
}

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    // Both functions are checked before Start, so a missing one throws without leaving a
    // half-filled tween in the manager.
    RequireCallable(getter, "getter");
    RequireCallable(setter, "setter");
    Tween t = Start(TweenKind::FloatTo, duration, nullptr);
    TweenCore* c = t.core();
    c->getF = std::move(getter);
    c->setF = std::move(setter);
    c->endF = end;
    return t;
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
    RequireCallable(setter, "setter");
    Tween t = Start(TweenKind::FloatValue, duration, nullptr);
    TweenCore* c = t.core();
    // The start is given by the caller, so Startup has nothing to read for this kind.
    c->startF = from;
    c->endF = to;
    c->setF = std::move(setter);
    return t;
}

Tween Tween::Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter) {
    RequireCallable(setter, "setter");
    Tween t = Start(TweenKind::Vec3Value, duration, nullptr);
    TweenCore* c = t.core();
    c->startV = from;
    c->endV = to;
    c->setV = std::move(setter);
    return t;
}

Tween Tween::DelayedCall(float delay, std::function<void()> callback) {
    Tween t = Start(TweenKind::Interval, delay, nullptr);
    // The wait is the interval's duration, not its delay field, so Duration() reports it. The
    // callback occupies onComplete, and a later OnComplete on the handle replaces it.
    t.core()->onComplete = std::move(callback);
    return t;
}

TweenSequence Tween::Sequence() { return TweenSequence(Start(TweenKind::Sequence, 0.f, nullptr)); }

int Tween::Kill(const Object* target, bool complete) {
    // Without any manager there is nothing to stop; do not create one for it.
    if (!TweenManager::top_) return 0;
    return TweenManager::Current().Kill(target, complete);
}

// ---- settings -----------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    // Default is replaced by the manager's setting at the time of this call, so changing that
    // setting later does not affect this tween.
    if (TweenCore* c = core()) c->ease = ease == Ease::Default ? manager_->defaultEase() : ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* c = core()) c->delay = std::max(seconds, 0.f);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenCore* c = core()) c->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetRestsWhenQuiet(bool rests) {
    if (TweenCore* c = core()) {
        c->restsWhenQuiet = rests;
        manager_->Stir();
    }
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (TweenCore* c = core()) c->target.Reset(target);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = core()) {
        // Negative counts all become -1 and 0 becomes 1: -5 loops until killed, 0 plays a single
        // round.
        c->loops = loops < 0 ? -1 : std::max(loops, 1);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* c = core()) c->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenCore* c = core()) c->onUpdate = std::move(callback);
    return *this;
}

// ---- control ------------------------------------------------------------

void Tween::Kill(bool complete) {
    TweenCore* c = rootCore();
    if (!c || !manager_->Playing(*c)) return;
    if (complete) {
        manager_->CompleteRoot(*c);
        return;
    }
    manager_->KillRoot(*c);
}

void Tween::Goto(float time, bool andPlay) {
    if (TweenCore* c = rootCore()) manager_->GotoRoot(*c, time, andPlay);
}

void Tween::Pause() {
    if (TweenCore* c = rootCore()) c->paused = true;
}

// Pausing only sets the flag, but resuming also calls Stir, as SetRestsWhenQuiet does, so that the
// manager is told of the change.
void Tween::Play() {
    if (TweenCore* c = rootCore()) {
        c->paused = false;
        manager_->Stir();
    }
}

// Uses core() and not rootCore(), so a tween inside a sequence can be queried although it cannot
// be controlled.
bool Tween::IsActive() const {
    TweenCore* c = core();
    return c && !c->killed && !c->completed;
}

bool Tween::IsPlaying() const {
    TweenCore* c = core();
    // IsActive() goes first: it is false for a null core, so c is not dereferenced then.
    return IsActive() && !c->paused;
}

float Tween::Duration() const {
    TweenCore* c = core();
    return c ? c->duration : 0.f;
}

float Tween::Elapsed() const {
    TweenCore* c = core();
    // position includes the delay: 0.5 with a delay of 0.2 gives 0.3, and the result stays 0 while
    // the delay runs.
    return c ? std::max(c->position - c->delay, 0.f) : 0.f;
}

}  // namespace engine
