/*
 * Handles the same three lens numbers in two ways: one method silently turns them into values a
 * projection can use, the other changes nothing and reports what is wrong.
 */
#include "engine/camera/CameraLens.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Fields.hpp"

namespace Engine {

CameraLens CameraLens::Usable(float fieldOfView, float nearClipPlane, float farClipPlane) {
    CameraLens lens;
    // std::clamp would pass NaN through, so it gets its own branch; an infinity simply lands on a
    // bound.
    lens.fieldOfView = std::isnan(fieldOfView) ? 60.0f : std::clamp(fieldOfView, MinFieldOfView, MaxFieldOfView);
    lens.nearClipPlane = std::isfinite(nearClipPlane) ? std::max(nearClipPlane, MinNearClipPlane) : 0.3f;
    // The far plane must be measurably beyond the near one, or depth divides by zero.
    const float minFar = lens.nearClipPlane * (1.0f + 1e-3f) + 1e-3f;
    // A near plane of 2000 gives a minFar of about 2002.001, so even the 1000 default has to
    // yield.
    lens.farClipPlane = std::isfinite(farClipPlane) ? std::max(farClipPlane, minFar) : std::max(1000.0f, minFar);
    return lens;
}

void CameraLens::Validate(LoadContext& ctx, float fieldOfView, float nearClipPlane, float farClipPlane) {
    // The negated comparisons make NaN fail these checks too.
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f)) ctx.Error("fieldOfView must be between 0 and 180 degrees");
    if (!(nearClipPlane > 0.0f)) ctx.Error("nearClipPlane must be positive");
    if (!(farClipPlane > nearClipPlane)) ctx.Error("farClipPlane must be beyond nearClipPlane");
}

}  // namespace Engine
