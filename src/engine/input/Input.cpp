/*
 * Turns queued pointer events into one snapshot of touches and mouse buttons per frame. Readers of
 * that snapshot call EnsureUpdated first, which skips the step if this frame already had one.
 * Update ages the previous step, then applies events from the front of the queue until
 * BelongsToNextStep holds one back for a later frame. The state sits behind S(), while the version
 * counter and the list of sleeping components live apart from it, so Reset can replace the state
 * without losing them.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/Time.h"
#include "engine/WakeList.h"
#include "engine/input/InputQueue.h"

namespace engine {
namespace {

constexpr int kMaxTouches = 10;
constexpr int kMouseButtons = 3;
constexpr int kNoFinger = -1;

struct InputState {
    std::array<Touch, kMaxTouches> touches{};
    int touchCount = 0;
    float lastActivity = 0.f;  // Time::unscaledTime of the last input
    std::array<bool, kMouseButtons> held{}, down{}, up{};
    Vec2 mouse{};
    DeviceType device = DeviceType::Desktop;
    bool simulateMouse = true;
    int mouseFinger = kNoFinger;  // the finger that drives the simulated mouse
    int primaryFinger = kNoFinger;  // the first finger of the current gesture (see GetPrimaryTouch)
    long steppedFrame = -1;
    // No finger down, no button held, and none went down or up in the last step.
    bool atRest = true;

    // Pointers that pressed or released in the step being applied.
    struct Changed {
        PointerEvent::Source source;
        int id;
    };
    // Ten fingers and three buttons fill at most 13 of the 14 entries, because BelongsToNextStep
    // holds back a second change of the same pointer.
    std::array<Changed, kMaxTouches + kMouseButtons + 1> changed{};
    int changedCount = 0;
};

InputState& S() {
    static InputState state;
    return state;
}

// Outlive Reset, which starts the state over.
unsigned long g_stateVersion = 0;
WakeList& ActivityWaiters() {
    static WakeList waiters;
    return waiters;
}

// Also finds a touch that ended in this step, since it stays listed until the next Update. The
// index goes stale there, when the list is compacted.
int FindTouch(int fingerId) {
    InputState& s = S();
    for (int i = 0; i < s.touchCount; ++i)
        if (s.touches[i].fingerId == fingerId) return i;
    return -1;
}

bool ChangedThisStep(PointerEvent::Source source, int id) {
    InputState& s = S();
    for (int i = 0; i < s.changedCount; ++i)
        if (s.changed[i].source == source && s.changed[i].id == id) return true;
    return false;
}

void MarkChanged(PointerEvent::Source source, int id) {
    InputState& s = S();
    if (s.changedCount < static_cast<int>(s.changed.size())) s.changed[s.changedCount++] = {source, id};
}

// True only during the step in which the first finger lifts: the next Update drops that touch and
// clears primaryFinger.
bool PrimaryEnded() {
    InputState& s = S();
    int t = s.primaryFinger == kNoFinger ? -1 : FindTouch(s.primaryFinger);
    return t >= 0 && (s.touches[t].phase == TouchPhase::Ended || s.touches[t].phase == TouchPhase::Canceled);
}

bool IsTransition(PointerEvent::Kind k) { return k != PointerEvent::Kind::Move; }

// Whether `e` belongs to a later frame: a second press or release of the same
// pointer, or a move after its release.
bool BelongsToNextStep(const PointerEvent& e) {
    InputState& s = S();
    if (e.source == PointerEvent::Source::Touch) {
        if (IsTransition(e.kind) && ChangedThisStep(e.source, e.id)) return true;
        int t = FindTouch(e.id);
        // A finger that goes down as the first one lifts starts the next gesture, in the next frame.
        if (e.kind == PointerEvent::Kind::Down && t < 0 && PrimaryEnded()) return true;
        if (t >= 0 && e.kind == PointerEvent::Kind::Move &&
            (s.touches[t].phase == TouchPhase::Ended || s.touches[t].phase == TouchPhase::Canceled))
            return true;
        // The simulated mouse button must not press and release in one frame either.
        if (IsTransition(e.kind) && s.simulateMouse && (e.id == s.mouseFinger || s.mouseFinger == kNoFinger) &&
            ChangedThisStep(PointerEvent::Source::Mouse, 0))
            return true;
        return false;
    }
    // A move after a release waits, so that mousePosition still shows the release point in the
    // frame where the button reads as up.
    if (e.kind == PointerEvent::Kind::Move) {
        for (int b = 0; b < kMouseButtons; ++b)
            if (s.up[b]) return true;
        return false;
    }
    return ChangedThisStep(e.source, e.id);
}

// Flags only real changes: a repeated press or an unknown button sets no edge and marks nothing.
// Simulated presses come through here too, marked as Mouse, which is what the touch branch of
// BelongsToNextStep looks for.
void MouseButton(int button, bool pressed) {
    InputState& s = S();
    if (button < 0 || button >= kMouseButtons || s.held[button] == pressed) return;
    s.held[button] = pressed;
    (pressed ? s.down : s.up)[button] = true;
    MarkChanged(PointerEvent::Source::Mouse, button);
}

void ApplyTouch(const PointerEvent& e) {
    InputState& s = S();
    int t = FindTouch(e.id);
    switch (e.kind) {
        case PointerEvent::Kind::Down:
            if (t >= 0) {  // a second press of a finger that is down: read it as a move
                PointerEvent move = e;
                move.kind = PointerEvent::Kind::Move;
                ApplyTouch(move);
                return;
            }
            // An eleventh finger is dropped whole: its later moves and its lift find no touch and
            // return.
            if (s.touchCount == kMaxTouches) return;
            s.touches[s.touchCount++] = Touch{e.id, e.position, {}, TouchPhase::Began};
            MarkChanged(e.source, e.id);
            if (s.primaryFinger == kNoFinger) s.primaryFinger = e.id;
            if (s.simulateMouse && s.mouseFinger == kNoFinger) {
                s.mouseFinger = e.id;
                s.mouse = e.position;
                MouseButton(0, true);
            }
            return;
        case PointerEvent::Kind::Move:
            if (t < 0) return;
            {
                Touch& touch = s.touches[t];
                if (touch.position == e.position) return;
                // Adds up the moves of the step: from x 10 to 14 and then to 20 gives a delta of
                // 10, not 6.
                touch.deltaPosition = touch.deltaPosition + (e.position - touch.position);
                touch.position = e.position;
                // Began is kept, so a finger that lands and moves in one step is still seen going
                // down.
                if (touch.phase == TouchPhase::Stationary) touch.phase = TouchPhase::Moved;
            }
            if (s.simulateMouse && e.id == s.mouseFinger) s.mouse = e.position;
            return;
        case PointerEvent::Kind::Up:
        case PointerEvent::Kind::Cancel:
            if (t < 0) return;
            {
                Touch& touch = s.touches[t];
                touch.deltaPosition = touch.deltaPosition + (e.position - touch.position);
                touch.position = e.position;
                touch.phase = e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            MarkChanged(e.source, e.id);
            // The mouse finger is let go at once, so the next finger down can take the mouse,
            // while primaryFinger stays until the next Update so that GetPrimaryTouch can report
            // Ended.
            if (s.simulateMouse && e.id == s.mouseFinger) {
                s.mouse = e.position;
                MouseButton(0, false);
                s.mouseFinger = kNoFinger;
            }
            return;
    }
}

void Apply(const PointerEvent& e) {
    InputState& s = S();
    if (e.source == PointerEvent::Source::Touch) {
        ApplyTouch(e);
        return;
    }
    s.mouse = e.position;
    if (e.kind == PointerEvent::Kind::Down) MouseButton(e.id, true);
    if (e.kind == PointerEvent::Kind::Up || e.kind == PointerEvent::Kind::Cancel) MouseButton(e.id, false);
}

}  // namespace

void Input::Update() {
    InputState& s = S();
    // Stamped here too, so a forced Update counts as this frame's step and later reads do not step
    // again.
    s.steppedFrame = Time::frameCount;

    // Last frame's ended touches leave; the others stand still until an event moves them.
    int kept = 0;
    // Compacts in place: kept never passes i, so no unread touch is overwritten and the order
    // holds. If the middle one of three has ended, touch 2 becomes touch 1.
    for (int i = 0; i < s.touchCount; ++i) {
        Touch t = s.touches[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            if (t.fingerId == s.primaryFinger) s.primaryFinger = kNoFinger;
            continue;
        }
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        s.touches[kept++] = t;
    }
    s.touchCount = kept;
    s.down.fill(false);
    s.up.fill(false);
    // Must be cleared before the queue is read. With no marks, no up flags and no ended touches
    // left, the first waiting event always applies, so the queue cannot stall.
    s.changedCount = 0;

    auto& queue = InputQueue::Storage();
    // Counts a prefix: the first event held back also stops those behind it, even from other
    // pointers, which keeps the arrival order.
    size_t applied = 0;
    while (applied < queue.size() && !BelongsToNextStep(queue[applied])) Apply(queue[applied++]);
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(applied));
    // A touch that ended in this step still counts, which keeps atRest false and makes the next
    // frame run the Update that removes it.
    bool held = s.touchCount > 0;
    for (bool b : s.held) held = held || b;
    bool changed = false;
    for (int b = 0; b < kMouseButtons; ++b) changed = changed || s.down[b] || s.up[b];
    s.atRest = !held && !changed;
    if (applied > 0) ++g_stateVersion;
    // A finger held still may send no events but is activity all the same.
    if (applied > 0 || held) {
        s.lastActivity = Time::unscaledTime;
        if (!ActivityWaiters().empty()) ActivityWaiters().WakeAll();
    }
}

void Input::WakeOnActivity(Component& c) { ActivityWaiters().Add(c); }

bool Input::Settled() { return S().atRest && InputQueue::empty(); }

unsigned long Input::stateVersion() { return g_stateVersion; }

// Called from Push, so sleepers wake when the event is queued, before any step applies it.
void Input::NoteQueued() {
    if (!ActivityWaiters().empty()) ActivityWaiters().WakeAll();
}

float Input::quietSeconds() {
    EnsureUpdated();
    return std::max(Time::unscaledTime - S().lastActivity, 0.f);
}

void Input::NoteActivity() {
    S().lastActivity = Time::unscaledTime;
    ActivityWaiters().WakeAll();
}

void Input::EnsureUpdated() {
    InputState& s = S();
    if (s.steppedFrame == Time::frameCount) return;
    // A step of input at rest would change nothing: only note that it ran.
    if (Settled())
        s.steppedFrame = Time::frameCount;
    else
        Update();
}

void Input::Reset() {
    InputState& s = S();
    DeviceType device = s.device;
    bool simulate = s.simulateMouse;
    s = InputState{};
    s.device = device;
    s.simulateMouse = simulate;
    // The default of 0 would make the whole run so far count as quiet time.
    s.lastActivity = Time::unscaledTime;
    InputQueue::Clear();
    ++g_stateVersion;
    ActivityWaiters().WakeAll();
}

int Input::touchCount() {
    EnsureUpdated();
    return S().touchCount;
}

Touch Input::GetTouch(int index) {
    EnsureUpdated();
    if (index < 0 || index >= S().touchCount) throw std::out_of_range("Input.GetTouch: no touch at that index");
    return S().touches[index];
}

bool Input::GetPrimaryTouch(Touch& out) {
    EnsureUpdated();
    InputState& s = S();
    int t = s.primaryFinger == kNoFinger ? -1 : FindTouch(s.primaryFinger);
    if (t < 0) return false;
    out = s.touches[t];
    return true;
}

bool Input::GetMouseButton(int button) {
    EnsureUpdated();
    // An index out of range reads as not held rather than reaching past the array.
    return button >= 0 && button < kMouseButtons && S().held[button];
}

bool Input::GetMouseButtonDown(int button) {
    EnsureUpdated();
    return button >= 0 && button < kMouseButtons && S().down[button];
}

bool Input::GetMouseButtonUp(int button) {
    EnsureUpdated();
    return button >= 0 && button < kMouseButtons && S().up[button];
}

Vec3 Input::mousePosition() {
    EnsureUpdated();
    return {S().mouse.x, S().mouse.y, 0.f};
}

DeviceType Input::deviceType() { return S().device; }
void Input::SetDeviceType(DeviceType type) { S().device = type; }
bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool on) { S().simulateMouse = on; }

}  // namespace engine
