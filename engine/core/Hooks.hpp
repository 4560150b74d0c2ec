// Calls engine hooks so that one failing component cannot stop the frame: an exception is logged with the
// component and hook that threw, and the step is skipped. A FatalError ends the program instead.
#pragma once
#include <exception>
#include <stdexcept>
#include <string>

namespace Engine {

class Component;

// A broken precondition the game cannot run without (for example a start-up with no game manager).
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Hooks {

void LogFailure(const Component& c, const char* hook, const char* what);

template <class F>
void Invoke(const Component& c, const char* hook, F&& fn) {
    try {
        fn();
    } catch (const FatalError&) {
        throw;
    } catch (const std::exception& e) {
        LogFailure(c, hook, e.what());
    } catch (...) {
        LogFailure(c, hook, "unknown exception");
    }
}

}  // namespace Hooks
}  // namespace Engine
