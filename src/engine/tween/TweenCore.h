#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenPath.h"

namespace engine {

class Transform;
class CanvasGroup;

enum class TweenKind : uint8_t {
    Interval,    // time only (delayed calls)
    Move,        // position, some or all axes
    Path,        // position along a path
    Rotate,      // rotation
    Scale,       // local scale
    Fade,        // group alpha
    Jump,        // position with hops on y
    FloatTo,     // float through a getter and a setter
    FloatValue,  // float from a given start through a setter
    Vec3Value,   // vector from a given start through a setter
    Sequence,    // a timeline of other tweens and callbacks
};

// How a looping tween starts its next round.
enum class LoopType {
    Restart,  // from the start value again
    Yoyo,     // back and forth
};

enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // the Euler angles run from start to end, so 720 turns twice
};

// The state of one tween, kept in a reusable slot of the TweenManager. Knows
// how to read its start values and set its value at a given progress; the
// manager keeps time.
struct TweenCore {
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAllAxes = 7;

    // A step of a sequence: a nested tween, or a callback when child is kNone.
    struct Item {
        float at = 0.f;
        uint32_t child = kNone;
        std::function<void()> callback;
        bool fired = false;
    };

    // Slot bookkeeping.
    uint32_t generation = 0;
    bool inUse = false;
    bool nested = false;  // owned by a sequence, which drives it

    // Play state.
    bool killed = false;
    bool completed = false;
    bool started = false;  // start values read (when the delay ran out)
    bool paused = false;
    bool unscaled = false;
    bool restsWhenQuiet = false;
    float duration = 0.f;
    float delay = 0.f;
    float position = 0.f;  // time since creation, delay included, 0..total()
    int loops = 1;         // rounds to play; -1: for ever
    int loopsDone = 0;     // rounds finished so far
    LoopType loopType = LoopType::Restart;

    TweenKind kind = TweenKind::Interval;
    Ease ease = Ease::Linear;
    RefBase subject;  // what the tween changes (a transform or a group)
    RefBase target;   // set by SetTarget: a lifetime and a key for Kill(target)

    // Values.
    bool local = false;
    uint8_t axes = kAllAxes;
    RotateMode rotateMode = RotateMode::Fast;
    PathType pathType = PathType::Linear;
    int resolution = 10;
    int jumps = 1;
    float jumpPower = 0.f;
    Vec3 startV, endV;
    Quat startQ, endQ;
    float startF = 0.f, endF = 0.f;
    std::vector<Vec3> waypoints;
    TweenPath path;
    std::function<float()> getF;
    std::function<void(float)> setF;
    std::function<void(Vec3)> setV;

    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // Sequence timeline, sorted by time (same times keep the order they were added in).
    std::vector<Item> items;
    float lastInsert = 0.f;

    float total() const { return delay + duration; }
    // False once the subject or the explicit target has been destroyed.
    bool Alive() const;
    bool Involves(const Object* object) const { return subject.object() == object || target.object() == object; }

    // Reads the start values from the subject.
    void Startup();
    // Sets the value at eased progress p (0 = start, 1 = end).
    void Apply(float p);
    // Empties the slot for another tween, keeping the storage.
    void Recycle();

private:
    Transform* transform() const;
    CanvasGroup* group() const;
    Vec3 ReadPosition() const;
    void WritePosition(Vec3 p) const;
};

}  // namespace engine
