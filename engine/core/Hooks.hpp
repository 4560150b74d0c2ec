// Calls engine hooks so that one failing component cannot stop the frame: an exception is logged with the
// component and hook that threw, and the step is skipped. A FatalError ends the program instead.
#pragma once
#include <exception>
#include <string>

#include "engine/core/FatalError.hpp"

namespace Engine {

class Component;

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
