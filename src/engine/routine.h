// Resumable routines: C++20 coroutines that the world resumes once per frame or after a wait.
//
//   Routine Blink(Image* image) {
//       for (;;) { image->color.a = 0.5f; co_await Seconds(0.2f); image->color.a = 1.0f; co_await NextFrame(); }
//   }
//   component->StartRoutine(Blink(image));
//
// A routine runs synchronously up to its first wait when it is started. Game-time waits count the scaled
// delta (they stop while the time scale is 0); real-time waits count the unscaled delta.
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "engine/coro.h"

namespace engine {

struct RoutineState;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;             // for the two timed waits
    std::function<bool()> predicate;  // for Until
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr exception;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

// A started routine, as its owner sees it. Awaiting a handle waits until that routine has ended (or was
// stopped) and resumes at step 4 of the frame after that.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool running() const;
    explicit operator bool() const { return state_ != nullptr; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0.0, {}}}; }
// Game time; 0 (or less) resumes on the next frame.
inline detail::WaitAwaiter Seconds(double s) { return {{RoutineWait::Kind::GameSeconds, s, {}}}; }
inline detail::WaitAwaiter RealSeconds(double s) { return {{RoutineWait::Kind::RealSeconds, s, {}}}; }
// Resumes after this frame has been rendered.
inline detail::WaitAwaiter EndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0.0, {}}}; }
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {{RoutineWait::Kind::Until, 0.0, std::move(predicate)}};
}
detail::WaitAwaiter operator co_await(const RoutineHandle& other);

}  // namespace engine
