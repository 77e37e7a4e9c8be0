/*
 * Runs coroutines from a per-frame list. Start executes the first step at once, and Tick resumes a
 * routine when the wait it left in its promise is over. After release() the scheduler owns the
 * coroutine frame and must destroy it exactly once, through Kill or after the step that ended it.
 * While a step runs, its entry is a local variable reachable through stepping_, because the step
 * may itself start or stop routines and so change running_.
 */
#include "engine/Routine.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    // Self-assignment would otherwise destroy the frame it is meant to keep.
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

namespace {
// Frame times summed in floats drift by a few ulps; a wait of exactly N frames must still end on frame N.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

bool RoutineScheduler::Resume(Running& r) {
    auto& p = r.h.promise();
    // Cleared before resuming, because the next co_await writes its wait into these fields during
    // resume().
    p.wait = Routine::Wait::None;
    p.operation = nullptr;
    p.until = nullptr;
    r.h.resume();
    // The promise catches whatever the coroutine throws, so it arrives here and not out of
    // resume(). Returning false makes the caller destroy the frame.
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            Log::Error(std::string("routine '") + r.name + "' failed: " + e.what());
        } catch (...) {
            Log::Error("routine '" + r.name + "' failed");
        }
        return false;
    }
    return !r.h.done();
}

void RoutineScheduler::Kill(Running& r) {
    if (r.dead) return;
    // Set before destroy(), so a destructor inside the coroutine that calls Stop skips this entry.
    // The entry itself stays in the list, which keeps Tick's indices valid.
    r.dead = true;
    if (r.h) r.h.destroy();
    r.h = {};
}

bool RoutineScheduler::Step(Running& r) {
    stepping_.push_back(&r);
    bool alive = Resume(r);
    stepping_.pop_back();
    // A routine stopped during its own step counts as ended even if it yielded again.
    return alive && !r.stopRequested;
}

template <class Match>
int RoutineScheduler::StopWhere(Match match) {
    int n = 0;
    // A routine cannot be destroyed while its own step runs: it ends when the step yields.
    for (Running* r : stepping_)
        if (!r->stopRequested && match(*r)) {
            r->stopRequested = true;
            ++n;
        }
    for (auto& r : running_)
        if (!r.dead && match(r)) {
            Kill(r);
            ++n;
        }
    return n;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, std::string name) {
    if (!routine.valid()) return {};
    Running r{nextId_++, std::move(name), RefBase(owner), owner, routine.release(), Time::frameCount};
    // The entry joins running_ after its first step, so nested Start calls cannot move it
    // meanwhile. A routine that ends in that step returns an empty handle.
    if (!Step(r)) {
        r.h.destroy();
        return {};
    }
    running_.push_back(std::move(r));
    return {running_.back().id};
}

bool RoutineScheduler::Stop(RoutineHandle handle) {
    // Ids start at 1, so an empty handle matches nothing.
    return StopWhere([&](const Running& r) { return r.id == handle.id; }) > 0;
}

int RoutineScheduler::Stop(const Component* owner, const std::string& name) {
    return StopWhere([&](const Running& r) { return r.ownerPtr == owner && r.name == name; });
}

bool RoutineScheduler::StopRoutine(uintptr_t routineId) {
    // The id is the frame's address, which identifies a routine while it lives; a later one may
    // receive the same address.
    return StopWhere([&](const Running& r) { return reinterpret_cast<uintptr_t>(r.h.address()) == routineId; }) > 0;
}

void RoutineScheduler::StopAll(const Component* owner) {
    StopWhere([&](const Running& r) { return r.ownerPtr == owner; });
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const Running* r : stepping_)
        if (r->id == handle.id) return !r->stopRequested;
    return std::any_of(running_.begin(), running_.end(),
                       [&](const Running& r) { return r.id == handle.id && !r.dead; });
}

int RoutineScheduler::Count() const {
    int stepping = static_cast<int>(
        std::count_if(stepping_.begin(), stepping_.end(), [](const Running* r) { return !r->stopRequested; }));
    return stepping +
           static_cast<int>(std::count_if(running_.begin(), running_.end(), [](const Running& r) { return !r.dead; }));
}

void RoutineScheduler::Tick(float scaledDelta, float unscaledDelta) {
    ticking_ = true;
    // Routines started during this tick already ran their first step.
    size_t n = running_.size();
    for (size_t i = 0; i < n && i < running_.size(); ++i) {  // a step may Clear() the list
        Running& r = running_[i];
        if (r.dead || r.startFrame == Time::frameCount) continue;
        // ownerPtr is compared but never dereferenced; the component is reached through the
        // reference, and a null there ends the routine.
        if (r.ownerPtr) {
            auto* owner = static_cast<Component*>(r.owner.object());
            if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
                Kill(r);
                continue;
            }
        }
        auto& p = r.h.promise();
        bool ready = false;
        switch (p.wait) {
            case Routine::Wait::None:
            case Routine::Wait::Frame: ready = true; break;
            case Routine::Wait::Seconds:
                // Overshoot is not carried into the next wait: 0.1 seconds at 0.06 per tick ends
                // on the second tick, after 0.12.
                p.remaining -= scaledDelta;
                ready = p.remaining <= kTimeEpsilon;
                break;
            case Routine::Wait::RealSeconds:
                p.remaining -= unscaledDelta;
                ready = p.remaining <= kTimeEpsilon;
                break;
            // The promise holds a plain pointer, so the operation must outlive the wait.
            case Routine::Wait::Operation: ready = !p.operation || p.operation->isDone(); break;
            case Routine::Wait::Until: ready = !p.until || p.until(); break;
        }
        if (!ready) continue;
        // Resume may start routines (push_back), so re-fetch by index afterwards.
        Running local = std::move(running_[i]);
        // The slot becomes a dead placeholder during the step, so the Stop calls find the routine
        // through stepping_ alone. The handle is cleared by hand because moving a coroutine_handle
        // merely copies it.
        running_[i].dead = true;
        running_[i].h = {};
        bool alive = Step(local);
        // If the step called Clear(), slot i is gone, but Clear() also requested a stop, so alive
        // is false and the slot is not written.
        if (alive && !local.dead) {
            running_[i] = std::move(local);
        } else if (local.h) {
            local.h.destroy();
        }
    }
    ticking_ = false;
    // Dead entries are removed after the loop, since erasing earlier would shift the indices it
    // uses.
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const Running& r) { return r.dead; }),
                   running_.end());
}

void RoutineScheduler::Clear() {
    for (Running* r : stepping_) r->stopRequested = true;
    for (auto& r : running_) Kill(r);
    running_.clear();
}

}  // namespace engine
