// An error the game cannot run on with: no hook, routine or tween swallows it; the run ends with its
// message (on standard error, and in the window when there is one) and exit status 1.
#pragma once
#include <stdexcept>

namespace Engine {

// A broken precondition the game cannot run without (for example a start-up with no game manager), and
// every content error (ContentError derives from it).
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
