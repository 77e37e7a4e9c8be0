#pragma once
#include "engine/Math.h"
#include "engine/input/Touch.h"

namespace engine {

class Component;

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

// The pointer state of the current frame, polled by the game.
//
// Screen positions are pixels, origin at the bottom-left, y up. Touches are
// listed in the order their fingers went down: touch 0 is the first finger, a
// second finger is touch 1. A touch shows Began in the frame it went down,
// Moved or Stationary while it stays, and Ended (or Canceled) in the frame it
// lifted, after which it is gone. Mouse buttons: 0 left, 1 right, 2 middle.
// While simulateMouseWithTouches is on (the default) the first finger also
// drives the mouse position and the left button, so mouse-polling code works
// with touches too.
//
// The state advances once per frame, at the first read in the frame (the
// event system reads it in the frame's input phase), applying the events of
// InputQueue. Update() forces one step (tests without a running scene).
class Input {
public:
    static int touchCount();
    // Throws std::out_of_range for an index outside 0..touchCount()-1.
    static Touch GetTouch(int index);
    // The first finger of the current gesture: the one that went down while
    // no finger was first. When it lifts while others stay down, no finger is
    // first until a new one goes down (that one shows Began): the fingers left
    // over never carry on the lifted finger's gesture. False while there is none.
    static bool GetPrimaryTouch(Touch& out);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();

    static DeviceType deviceType();
    static void SetDeviceType(DeviceType type);
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);

    // Seconds of unscaled time since the player last did anything: a pointer
    // event arrived, a finger or mouse button is held, or a key was pressed.
    // Counts from the start of the run (or the last Reset) before any input.
    static float quietSeconds();
    // How long the player must leave the game untouched before decorative
    // motion (looping idle tweens, looping particle effects) holds still, so
    // that an untouched screen stops changing and costs no drawing.
    static inline float quietRestSeconds = 15.f;
    static bool restingQuiet() { return quietSeconds() >= quietRestSeconds; }
    // Marks now as the player's last activity (keys, which Input does not see).
    static void NoteActivity();

    // Wakes `c` (see Component::Sleep) at the player's next activity: a
    // pointer event queued or applied, a held pointer, a key noted, or Reset.
    static void WakeOnActivity(Component& c);
    // Whether a step now would change nothing: no event waits, no pointer is
    // down and none went down or up in the last step.
    static bool Settled();
    // Moves whenever a step applied events or the state was reset: a reader
    // that saw this version and finds the input Settled() has nothing new.
    static unsigned long stateVersion();

    // Advances the state by one frame now.
    static void Update();
    // Advances it unless it already advanced in this frame (Time::frameCount).
    static void EnsureUpdated();
    // Forgets every touch, button and queued event (restart, tests). Device type stays.
    static void Reset();

private:
    friend class InputQueue;
    static void NoteQueued();
};

}  // namespace engine
