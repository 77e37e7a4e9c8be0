#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Component;

// Something a routine can wait for (a web request, say).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
};

// A resumable routine: a C++20 coroutine that yields wait instructions.
//
//   Routine SwitchLater() { co_await WaitForSeconds(1.f); Switch(); }
class Routine {
public:
    enum class Wait { None, Seconds, RealSeconds, Frame, Operation, Until };
    struct promise_type {
        Wait wait = Wait::None;
        float remaining = 0.f;
        const AsyncOperation* operation = nullptr;
        std::function<bool()> until;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using handle_type = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(handle_type h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    // Identity of the routine object (stays the same once it is started).
    uintptr_t id() const { return reinterpret_cast<uintptr_t>(h_.address()); }
    handle_type release() {
        auto h = h_;
        h_ = {};
        return h;
    }

private:
    handle_type h_;
};

// Waits measured in scaled game time (they stop while the game is paused).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const noexcept {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().remaining = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const noexcept {
        h.promise().wait = Routine::Wait::RealSeconds;
        h.promise().remaining = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const noexcept { h.promise().wait = Routine::Wait::Frame; }
    void await_resume() const noexcept {}
};

// Resumes once the operation reports done (checked every frame).
struct WaitForRequest {
    const AsyncOperation& op;
    explicit WaitForRequest(const AsyncOperation& o) : op(o) {}
    bool await_ready() const noexcept { return op.isDone(); }
    void await_suspend(Routine::handle_type h) const noexcept {
        h.promise().wait = Routine::Wait::Operation;
        h.promise().operation = &op;
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::handle_type h) { h.promise().wait = Routine::Wait::Until; h.promise().until = pred; }
    void await_resume() const noexcept {}
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs the routines of every owner; the scene ticks it once per frame.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    // Runs the routine up to its first wait, then keeps it until it ends, is
    // stopped, or its owner is destroyed or deactivated.
    RoutineHandle Start(Routine routine, Component* owner, std::string name = {});
    bool Stop(RoutineHandle handle);
    // Stops every routine of `owner` started under `name`.
    int Stop(const Component* owner, const std::string& name);
    // Stops the routine whose Routine::id() was `routineId`.
    bool StopRoutine(uintptr_t routineId);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    int Count() const;
    void Tick(float scaledDelta, float unscaledDelta);
    void Clear();

private:
    struct Running {
        uint64_t id;
        std::string name;
        RefBase owner;
        const Component* ownerPtr;
        Routine::handle_type h;
        long startFrame;  // a routine's waits count from the frame after it started
        bool dead = false;
        bool stopRequested = false;  // stopped from inside its own step: ends when the step yields
    };
    bool Resume(Running& r);
    void Kill(Running& r);
    // Runs one step of `r` with it findable by the Stop calls.
    bool Step(Running& r);
    // Kills `r`, or marks it to end after its step when it is the one running now.
    template <class Match>
    int StopWhere(Match match);
    std::vector<Running> running_;
    // The routines whose step is running now, innermost last (a step may start another routine).
    std::vector<Running*> stepping_;
    uint64_t nextId_ = 1;
    bool ticking_ = false;
};

}  // namespace engine
