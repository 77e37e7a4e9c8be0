#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenPath.h"

namespace engine {

class CanvasGroup;
class Object;
class Transform;
class TweenManager;
class TweenSequence;

// A weak handle to a tween, and the factories that start them.
//
//   Tween::MoveY(transform, 5.f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([] { ... });
//
// A tween starts playing as soon as it is created (on the current
// TweenManager) and reads its start values when its delay has run out. It
// stops silently, without callbacks, once the object it changes (or the one
// given to SetTarget) is destroyed. A handle outlives its tween safely: once
// the tween has ended, every call on it does nothing and IsActive() is false.
//
// Moves, paths and jumps come in world and local flavours; per-axis moves
// change only their axis, so MoveX and MoveY can run together. Scales change
// the local scale; fades change CanvasGroup::alpha.
class Tween {
public:
    Tween() = default;

    static Tween MoveX(Transform* target, float endX, float duration);
    static Tween MoveY(Transform* target, float endY, float duration);
    static Tween MoveZ(Transform* target, float endZ, float duration);
    static Tween Move(Transform* target, Vec3 end, float duration);
    static Tween LocalMoveX(Transform* target, float endX, float duration);
    static Tween LocalMoveY(Transform* target, float endY, float duration);
    static Tween LocalMoveZ(Transform* target, float endZ, float duration);
    static Tween LocalMove(Transform* target, Vec3 end, float duration);
    // From the current position through every waypoint, at constant speed;
    // `resolution` chords per segment measure the curve.
    static Tween Path(Transform* target, std::vector<Vec3> waypoints, float duration,
                      PathType type = PathType::Linear, int resolution = 10);
    static Tween LocalPath(Transform* target, std::vector<Vec3> waypoints, float duration,
                           PathType type = PathType::Linear, int resolution = 10);
    // To Euler angles `end` (degrees).
    static Tween Rotate(Transform* target, Vec3 end, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* target, Vec3 end, float duration, RotateMode mode = RotateMode::Fast);
    static Tween Scale(Transform* target, float end, float duration);
    static Tween Scale(Transform* target, Vec3 end, float duration);
    static Tween Fade(CanvasGroup* target, float endAlpha, float duration);
    // To `end` in `jumps` hops of height `power` on top of the straight line.
    static Tween Jump(Transform* target, Vec3 end, float power, int jumps, float duration);
    static Tween LocalJump(Transform* target, Vec3 end, float power, int jumps, float duration);
    // A float read by `getter` when the tween starts, driven to `end` through `setter`.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween Value(float from, float to, float duration, std::function<void(float)> setter);
    static Tween Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter);
    // Runs `callback` after `delay` seconds.
    static Tween DelayedCall(float delay, std::function<void()> callback);
    static TweenSequence Sequence();

    // See TweenManager::Kill.
    static int Kill(const Object* target, bool complete = false);

    // Settings. They may be changed until the tween starts; a tween inside a
    // sequence takes its time (pause, time scale) from the sequence.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // True: plays on unscaled time, so it runs while the game is paused.
    Tween& SetUpdate(bool unscaledTime);
    // True: a decorative loop that holds still, where it is, while the player
    // has been quiet for Input::quietRestSeconds, and plays on from
    // there at the next input, so an untouched screen stops changing.
    Tween& SetRestsWhenQuiet(bool rests = true);
    // Ties the tween to `target`: it stops when the target is destroyed and
    // Kill(target) finds it (value tweens and sequences have no target of their own).
    Tween& SetTarget(const Object* target);
    // Plays `loops` rounds (-1: until killed), each from the start value
    // (Restart) or back and forth (Yoyo); the delay is waited once. Only
    // tweens outside sequences loop; OnComplete runs after the last round.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> callback);
    // Called after every step that changed the value.
    Tween& OnUpdate(std::function<void()> callback);

    // Control. A tween inside a sequence is driven by it: these do nothing on it.
    // Stops the tween; with `complete` it first jumps to its end and runs the
    // callbacks it passes (sequence steps, OnComplete) once.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // Jumps to `time` seconds after the delay. Forward it runs the callbacks
    // it passes (reaching the end completes the tween); backward it only
    // rewinds. Then plays on, or stays paused there.
    void Goto(float time, bool andPlay = false);
    void Pause();
    void Play();

    bool IsActive() const;   // created and neither finished nor killed
    bool IsPlaying() const;  // active and not paused
    float Duration() const;  // without the delay
    float Elapsed() const;   // time played after the delay
    explicit operator bool() const { return IsActive(); }

protected:
    Tween(TweenManager& manager, uint32_t slot);
    // A new tween of `kind` on the current manager, changing `subject`.
    static Tween Start(TweenKind kind, float duration, const Object* subject);
    static Tween MoveAxes(Transform* target, Vec3 end, uint8_t axes, bool local, float duration);
    TweenCore* core() const;
    TweenCore* rootCore() const;  // the core when it is not nested, else null

    TweenManager* manager_ = nullptr;
    std::weak_ptr<int> alive_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;

    friend class TweenManager;
    friend class TweenSequence;
};

}  // namespace engine
