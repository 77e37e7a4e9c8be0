/*
 * Carries out one tween on its subject: Startup captures the start values, Apply writes the value
 * for progress p, and Recycle puts the slot back to its defaults. Kinds that read their start need
 * Startup before the first Apply, which blends from what it stored. Both switch on kind, which
 * also tells the type behind subject, and both use that object unchecked, so Alive() has to hold
 * beforehand.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// Height of the hops of a jump at progress p, as a fraction of the jump power:
// `jumps` parabolas, each peaking halfway.
float HopHeight(float p, int jumps) {
    // Zero at and beyond both ends, so the jump finishes on the straight line and an overshooting
    // ease adds no hop. With 2 jumps, p = 0.25 gives q = 0.5 and height 1, while p = 0.5 wraps to
    // q = 0, the landing between the hops.
    if (jumps <= 0 || p <= 0.f || p >= 1.f) return 0.f;
    float q = p * static_cast<float>(jumps);
    q -= std::floor(q);
    return 4.f * q * (1.f - q);
}

}  // namespace

bool TweenCore::Alive() const {
    // A reference that was never set does not count; one that was set but yields no object any
    // more makes this false.
    return (!subject.IsSet() || subject.object()) && (!target.IsSet() || target.object());
}

// The cast is unchecked and right only for kinds whose factory stored a Transform.
Transform* TweenCore::transform() const { return static_cast<Transform*>(subject.object()); }
CanvasGroup* TweenCore::group() const { return static_cast<CanvasGroup*>(subject.object()); }

Vec3 TweenCore::ReadPosition() const {
    Transform* t = transform();
    return local ? t->localPosition.get() : t->position();
}

void TweenCore::WritePosition(Vec3 p) const {
    Transform* t = transform();
    if (local)
        t->localPosition = p;
    else
        t->SetPosition(p);
}

void TweenCore::Startup() {
    switch (kind) {
        case TweenKind::Move:
        case TweenKind::Jump:
            startV = ReadPosition();
            break;
        case TweenKind::Path:
            path.Build(ReadPosition(), waypoints, pathType, resolution);
            break;
        case TweenKind::Rotate:
            if (rotateMode == RotateMode::Fast)
                startQ = local ? transform()->localRotation.get() : transform()->rotation();
            else
                startV = local ? transform()->localEulerAngles() : transform()->eulerAngles();
            break;
        case TweenKind::Scale:
            startV = transform()->localScale;
            break;
        case TweenKind::Fade:
            startF = group()->alpha;
            break;
        case TweenKind::FloatTo:
            startF = getF();
            break;
        case TweenKind::Interval:
        case TweenKind::FloatValue:
        case TweenKind::Vec3Value:
        case TweenKind::Sequence:
            break;
    }
}

void TweenCore::Apply(float p) {
    switch (kind) {
        case TweenKind::Move: {
            // Reads the position afresh and replaces only the masked axes, so MoveX and MoveY on
            // one transform do not undo each other.
            Vec3 now = ReadPosition();
            Vec3 v = Vec3::Lerp(startV, endV, p);
            if (axes & kAxisX) now.x = v.x;
            if (axes & kAxisY) now.y = v.y;
            if (axes & kAxisZ) now.z = v.z;
            WritePosition(now);
            break;
        }
        case TweenKind::Path:
            WritePosition(path.Evaluate(p));
            break;
        case TweenKind::Rotate: {
            Quat q;
            // Fast returns the exact end rotations outside 0..1, so p = 1.1 from a back curve
            // gives endQ without overshoot.
            if (rotateMode == RotateMode::Fast)
                q = p >= 1.f ? endQ : p <= 0.f ? startQ : Quat::Slerp(startQ, endQ, p);
            else
                q = Quat::Euler(Vec3::Lerp(startV, endV, p));
            if (local)
                transform()->localRotation = q;
            else
                transform()->SetRotation(q);
            break;
        }
        case TweenKind::Scale:
            transform()->localScale = Vec3::Lerp(startV, endV, p);
            break;
        case TweenKind::Fade:
            group()->alpha = Lerp(startF, endF, p);
            break;
        case TweenKind::Jump: {
            Vec3 v = Vec3::Lerp(startV, endV, p);
            v.y += jumpPower * HopHeight(p, jumps);
            WritePosition(v);
            break;
        }
        case TweenKind::FloatTo:
        case TweenKind::FloatValue:
            setF(Lerp(startF, endF, p));
            break;
        case TweenKind::Vec3Value:
            setV(Vec3::Lerp(startV, endV, p));
            break;
        case TweenKind::Interval:
        case TweenKind::Sequence:
            break;
    }
}

void TweenCore::Recycle() {
    // Handles from the previous use keep the old number and stop matching. A field added to the
    // core must be reset here too, or the slot's next tween inherits it.
    ++generation;
    inUse = nested = killed = completed = started = paused = unscaled = local = restsWhenQuiet = false;
    duration = delay = position = 0.f;
    loops = 1;
    loopsDone = 0;
    loopType = LoopType::Restart;
    kind = TweenKind::Interval;
    ease = Ease::Linear;
    subject.Reset();
    target.Reset();
    axes = kAllAxes;
    rotateMode = RotateMode::Fast;
    pathType = PathType::Linear;
    resolution = 10;
    jumps = 1;
    jumpPower = 0.f;
    startV = endV = Vec3{};
    startQ = endQ = Quat{};
    startF = endF = 0.f;
    waypoints.clear();
    path.Clear();
    getF = nullptr;
    setF = nullptr;
    setV = nullptr;
    onComplete = nullptr;
    onUpdate = nullptr;
    items.clear();
    lastInsert = 0.f;
}

}  // namespace engine
