// One screen shape a camera state is laid out for: the shape's width over height and where the state's
// camera sits on such a screen.
#pragma once
#include "engine/core/Math.hpp"

namespace OrvaneCore::Managers {

struct AspectRatioData {
    float Ratio() const { return ratio; }
    const Engine::Vector3& Position() const { return position; }

    float ratio = 0.5f;   // screen width divided by height
    // Where the camera goes on this shape: for a camera that follows a target, its offset from the target
    // (a followed camera recomputes its position from the offset every frame); otherwise its world position.
    Engine::Vector3 position{0.0f};
};

}  // namespace OrvaneCore::Managers
