// Timed routines: C++20 coroutine bodies that wait on game time, real time, frames and other routines.
#pragma once

#include "engine/routine/Coroutine.h"
#include <exception>
#include <utility>

namespace engine {

struct RoutineTask;

// What a routine body may co_await. Every wait lets at least one frame pass before it resumes (except
// WaitForEndOfFrame, which resumes at the end of the frame it was entered in), so a wait of 0 seconds
// means the next frame, also at time scale 0.

// Game seconds: these stand still while the time scale is 0.
struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
};
// Real seconds: these keep running while the game is paused.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
};
// Resumes after this frame's drawing, before deferred destroys and scene loads.
struct WaitForEndOfFrame {};
// Resumes in the next frame's routine phase, after that frame's per-frame steps.
struct NextFrame {};

enum class RoutineWaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame };

// The return type of a routine body. It owns the coroutine frame until it is handed to the runner
// (StartRoutine) or awaited by another routine (`co_await Child();`), which then owns it.
//
// Body parameters are copied into the frame; lambda captures are not. Write a routine as a function or
// member function taking what it needs as parameters, not as a capturing lambda that is called in
// place, whose captures die with the lambda at the end of the statement.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Frame = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(frame_); }
    bool done() const { return !frame_ || frame_.done(); }

private:
    friend class RoutineRunner;
    friend struct RoutineChildAwaiter;
    explicit Routine(Frame frame) : frame_(frame) {}
    void Reset() {
        // Destroying a suspended frame destroys its locals, including a child routine it is awaiting.
        if (frame_) std::exchange(frame_, {}).destroy();
    }

    Frame frame_;
};

// Suspends the awaiting frame and records the wait on the routine's task.
struct RoutineWaitAwaiter {
    RoutineTask* task;
    RoutineWaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> frame) const noexcept;
    void await_resume() const noexcept {}
};

// Runs a child routine inside its parent's task; the parent resumes when the child ends and sees the
// child's exception, if any, as thrown by the co_await.
struct RoutineChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return child.done(); }
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<Routine::promise_type> parent) noexcept;
    void await_resume();
};

struct Routine::promise_type {
    RoutineTask* task = nullptr;
    coro::coroutine_handle<> parent;
    std::exception_ptr error;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Frame frame) const noexcept {
            auto p = frame.promise().parent;
            return p ? p : coro::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
    coro::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    RoutineWaitAwaiter await_transform(WaitForSeconds w) const { return {task, RoutineWaitKind::GameSeconds, w.seconds}; }
    RoutineWaitAwaiter await_transform(WaitForSecondsRealtime w) const {
        return {task, RoutineWaitKind::RealSeconds, w.seconds};
    }
    RoutineWaitAwaiter await_transform(WaitForEndOfFrame) const { return {task, RoutineWaitKind::EndOfFrame, 0}; }
    RoutineWaitAwaiter await_transform(NextFrame) const { return {task, RoutineWaitKind::NextFrame, 0}; }
    RoutineChildAwaiter await_transform(Routine&& child) const { return {std::move(child)}; }
};

inline coro::coroutine_handle<> RoutineChildAwaiter::await_suspend(coro::coroutine_handle<Routine::promise_type> parent) noexcept {
    auto& p = child.frame_.promise();
    p.task = parent.promise().task;
    p.parent = parent;
    return child.frame_;
}

inline void RoutineChildAwaiter::await_resume() {
    if (child.frame_ && child.frame_.promise().error) std::rethrow_exception(child.frame_.promise().error);
}

}  // namespace engine
