// The eye the scene is drawn from: a perspective lens on its object's transform, conversions between world,
// screen and viewport points, and the scene's main camera.
// Left-handed throughout: the camera looks along its +Z, +Y is up on screen, +X is right on screen.
// Screen points are pixels with the origin at the top-left corner and y growing downwards; viewport points
// are the same divided by the screen size. The z of a screen or viewport point is the depth in world units
// along the camera's forward axis (negative behind the camera).
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/camera/Ray.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;

class Camera final : public Component {
public:
    static void Fields(FieldVisitor& v);   // fieldOfView, nearClipPlane, farClipPlane, isMain
    void OnValidate(LoadContext& ctx);

    // The first live, active and enabled camera flagged `isMain` or tagged "MainCamera"; without one, the
    // first live, active and enabled camera; nullptr when there is none.
    static Camera* Main();

    // Screen width over height (the screen is never thinner than one pixel here).
    static float Aspect();

    Matrix4 ViewMatrix() const;         // world -> camera space (glm::lookAtLH)
    Matrix4 ProjectionMatrix() const;   // camera -> clip space (glm::perspectiveLH_NO)

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2(screen)); }

    void Awake() override;

    float fieldOfView = 60.0f;     // vertical, degrees; used within [0.01, 179]
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool isMain = false;

private:
    struct Lens {
        float tanHalfFov, aspect, nearPlane, farPlane, fovRadians;
    };
    Lens SafeLens() const;
    Vector3 ViewportToCameraSpace(float vx, float vy, float depth, const Lens& lens) const;
};

}  // namespace Engine
