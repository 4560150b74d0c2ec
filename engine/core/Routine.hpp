// Routines: C++20 coroutines owned by a component that resume across frames.
//   co_await NextFrame{}; co_await WaitForSeconds{0.5f}; co_await WaitForSecondsRealtime{1};
//   co_await WaitForFixedUpdate{}; co_await WaitUntil{[&]{ return done; }}; co_await OtherRoutine();
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

using RoutineId = uint64_t;

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> condition;
};

enum class RoutineWait { None, NextFrame, Seconds, RealSeconds, FixedUpdate, Until, Child };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // The wait that Ready() in Scene.cpp tests; Advance sets it back to None before each
        // resume.
        RoutineWait wait = RoutineWait::None;
        // Clock time at which a timed wait ends, compared with Time::CurrentTime() for Seconds and
        // Time::UnscaledTime() for RealSeconds.
        double until = 0.0;
        int frame = 0;
        std::function<bool()> condition;
        Handle child;   // the nested routine this one awaits
        Handle parent;  // the routine awaiting this one
        bool done = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // The body does not start at the call: nothing runs until the handle is first resumed, so
        // a Routine can be made and dropped without running.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so that Advance can still read
        // `done` and `parent` from the promise; the frame goes when its owner calls destroy().
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitForFixedUpdate);
        std::suspend_always await_transform(WaitUntil w);

        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    // Hands the frame to the caller, who must destroy it. StartRoutine passes it to a
    // RoutineEntry, and EndRoutine or ClearAll frees it.
    Handle Release() { return std::exchange(_h, nullptr); }
    bool Valid() const { return static_cast<bool>(_h); }

private:
    explicit Routine(Handle h) : _h(h) {}
    Handle _h;
};

// Awaiting a routine runs it as a nested routine; the parent resumes when it finishes.
struct Routine::promise_type::ChildAwaiter {
    // Held by value in the awaiter, which lives in the parent's frame for the length of the
    // co_await, so destroying a parent also destroys the child it waits on.
    Routine child;
    // An empty or already finished child does not suspend the parent at all.
    bool await_ready() const noexcept { return !child._h || child._h.promise().done; }
    bool await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child)};
}

}  // namespace Engine
