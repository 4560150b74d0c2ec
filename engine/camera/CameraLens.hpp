// Lens settings (vertical field of view, clip planes): the checks content must pass, and the usable values
// the camera maths runs on, so that no setting (zero, negative, NaN) can turn a projection into NaN.
#pragma once

namespace Engine {

class LoadContext;

struct CameraLens {
    static constexpr float MinFieldOfView = 0.01f;   // degrees
    static constexpr float MaxFieldOfView = 179.0f;
    static constexpr float MinNearClipPlane = 1e-4f;

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // The nearest usable lens: field of view within [MinFieldOfView, MaxFieldOfView] (60 for NaN), near
    // plane at least MinNearClipPlane, far plane beyond the near one.
    static CameraLens Usable(float fieldOfView, float nearClipPlane, float farClipPlane);

    // Reports out-of-range designer values as content errors.
    static void Validate(LoadContext& ctx, float fieldOfView, float nearClipPlane, float farClipPlane);
};

}  // namespace Engine
