#include "engine/core/Routine.hpp"

#include "engine/core/FatalError.hpp"

#include "engine/services/Log.hpp"
#include "engine/core/Time.hpp"

namespace Engine {

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const FatalError&) {
        throw;  // out of the resume, to whoever runs the frame
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in routine: ") + e.what());
    } catch (...) {
        Log::Error("Exception in routine");
    }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = RoutineWait::NextFrame;
    frame = Time::FrameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = RoutineWait::Seconds;
    until = Time::CurrentTime() + w.seconds;
    frame = Time::FrameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = RoutineWait::RealSeconds;
    until = Time::UnscaledTime() + w.seconds;
    frame = Time::FrameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForFixedUpdate) {
    wait = RoutineWait::FixedUpdate;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = RoutineWait::Until;
    condition = std::move(w.condition);
    return {};
}

bool Routine::promise_type::ChildAwaiter::await_suspend(Handle parentHandle) noexcept {
    // The child starts running at once, inside the parent's resumption, like a call; a child that finishes
    // without waiting lets the parent go straight on.
    Handle c = child._h;
    c.resume();
    if (c.promise().done) return false;
    parentHandle.promise().wait = RoutineWait::Child;
    parentHandle.promise().child = c;
    c.promise().parent = parentHandle;
    return true;
}

}  // namespace Engine
