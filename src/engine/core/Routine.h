#pragma once
// Timed sequences as C++20 coroutines. A routine is started on a host component and stops when
// the host is destroyed or its object deactivated.
//
//   Routine Blink(SpriteRenderer* s) {
//       for (int i = 0; i < 3; ++i) { s->SetVisible(false); co_await Wait(0.1f); s->SetVisible(true); co_await NextFrame(); }
//   }
//   host->StartRoutine(Blink(sprite));
//
// A routine may co_await another Routine: the inner one runs to its end, then the outer goes on.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

enum class RoutineWait : std::uint8_t { None, Seconds, Frame, FixedStep, Until };

// What the whole chain of nested routines is waiting for; owned by the scheduler.
struct RoutineState {
    RoutineWait wait = RoutineWait::None;
    double wakeTime = 0;           // Seconds: virtual time to resume at
    std::uint64_t setFrame = 0;    // frame in which the wait began
    std::uint64_t setFixedStep = 0;
    std::function<bool()> until;   // Until: resume once true
    std::coroutine_handle<> resume;  // innermost routine to resume
    bool done = false;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.state->resume = p.continuation;
                    return p.continuation;
                }
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the current one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> outer) noexcept {
        auto& inner = handle_.promise();
        inner.state = outer.promise().state;
        inner.continuation = outer;
        inner.state->resume = handle_;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
// Fills the chain's wait record; the scheduler resumes the innermost routine when it is met.
struct WaitAwaiter {
    RoutineWait kind;
    double seconds = 0;
    std::function<bool()> until;

    bool await_ready() const { return kind == RoutineWait::Until && until && until(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes once `seconds` of game time have passed, never within the same frame.
inline detail::WaitAwaiter Wait(double seconds) { return {RoutineWait::Seconds, seconds, {}}; }
// Resumes in the next frame, after Update.
inline detail::WaitAwaiter NextFrame() { return {RoutineWait::Frame, 0, {}}; }
// Resumes after the next physics step.
inline detail::WaitAwaiter NextFixedStep() { return {RoutineWait::FixedStep, 0, {}}; }
// Goes on at once if the condition holds, else checks it every frame after Update.
inline detail::WaitAwaiter Until(std::function<bool()> condition) {
    return {RoutineWait::Until, 0, std::move(condition)};
}

}  // namespace engine
