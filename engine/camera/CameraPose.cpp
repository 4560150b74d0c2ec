/*
 * Tests a pose for finite numbers and mixes two poses field by field.
 */
#include "engine/camera/CameraPose.hpp"

#include <cmath>

namespace Engine {

bool CameraPose::IsFinite() const {
    auto ok = [](float v) { return std::isfinite(v); };
    return ok(position.x) && ok(position.y) && ok(position.z) && ok(rotation.w) && ok(rotation.x) &&
           ok(rotation.y) && ok(rotation.z) && ok(fieldOfView) && ok(nearClipPlane) && ok(farClipPlane);
}

// All fields share the one clamped t: at 0.25, a field of view going from 60 to 40 comes out as
// 55. Non-finite input is not filtered here, so the blender tests the result with IsFinite.
CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
    t = Math::Clamp01(t);
    CameraPose out;
    out.position = Math::Lerp(a.position, b.position, t);
    out.rotation = Math::Slerp(a.rotation, b.rotation, t);
    out.fieldOfView = Math::Lerp(a.fieldOfView, b.fieldOfView, t);
    out.nearClipPlane = Math::Lerp(a.nearClipPlane, b.nearClipPlane, t);
    out.farClipPlane = Math::Lerp(a.farClipPlane, b.farClipPlane, t);
    return out;
}

}  // namespace Engine
