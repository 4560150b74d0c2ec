// A camera's placement and lens at one moment: what a virtual camera asks for, what a blend produces and
// what the main camera takes each frame.
#pragma once
#include "engine/core/Math.hpp"

namespace Engine {

struct CameraPose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // False when any value is NaN or infinite; such a pose is never written into a transform.
    bool IsFinite() const;

    // Position and lens interpolate linearly, rotation along the shortest arc; t is clamped to [0, 1].
    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

}  // namespace Engine
