/*
 * Builds view and projection matrices from the object's transform and lens fields, and converts
 * points between world, viewport and screen. World points go through both matrices; the way back
 * inverts neither, but scales by the lens's half-angle tangent in ViewportToCameraSpace and then
 * applies rotation and position. Both directions take their lens from SafeLens and their pixel
 * sizes from the same two helpers, so they agree. Awake registers the camera with the current
 * CameraSystem, which Main later asks for the main one.
 */
#include "engine/camera/Camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/services/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/CameraLens.hpp"
#include "engine/camera/CameraSystem.hpp"

namespace Engine {

ORVANE_REGISTER_COMPONENT(Camera)

void Camera::Fields(FieldVisitor& v) {
    v.Field("fieldOfView", &Camera::fieldOfView);
    v.Field("nearClipPlane", &Camera::nearClipPlane);
    v.Field("farClipPlane", &Camera::farClipPlane);
    v.Field("isMain", &Camera::isMain);
}

// The fields are public and can change after this check, so SafeLens still passes them through
// CameraLens::Usable whenever a lens is needed.
void Camera::OnValidate(LoadContext& ctx) { CameraLens::Validate(ctx, fieldOfView, nearClipPlane, farClipPlane); }

void Camera::Awake() {
    if (CameraSystem* system = CameraSystem::Current()) system->Register(*this);
}

Camera* Camera::Main() {
    CameraSystem* system = CameraSystem::Current();
    return system ? system->MainCamera() : nullptr;
}

namespace {
// A screen size of zero or less counts as 1, so Aspect and the pixel conversions never divide by
// zero.
float ScreenWidth() { return static_cast<float>(Screen::Width() > 0 ? Screen::Width() : 1); }
float ScreenHeight() { return static_cast<float>(Screen::Height() > 0 ? Screen::Height() : 1); }
}  // namespace

float Camera::Aspect() { return ScreenWidth() / ScreenHeight(); }

Camera::Lens Camera::SafeLens() const {
    const CameraLens usable = CameraLens::Usable(fieldOfView, nearClipPlane, farClipPlane);
    Lens lens;
    lens.fovRadians = usable.fieldOfView * Math::Deg2Rad;
    // This is half the view's height at depth 1: a 60 degree field of view gives tan(30°), about
    // 0.577.
    lens.tanHalfFov = std::tan(lens.fovRadians * 0.5f);
    lens.aspect = Aspect();
    lens.nearPlane = usable.nearClipPlane;
    lens.farPlane = usable.farClipPlane;
    return lens;
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const Vector3 eye = t.Position();
    const Quaternion q = t.Rotation();
    // lookAtLH wants a point to look at, not a direction, hence eye plus the rotated forward axis.
    // The transform's scale plays no part.
    return glm::lookAtLH(eye, eye + q * Math::Forward, q * Math::Up);
}

Matrix4 Camera::ProjectionMatrix() const {
    const Lens lens = SafeLens();
    return glm::perspectiveLH_NO(lens.fovRadians, lens.aspect, lens.nearPlane, lens.farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 clip = ProjectionMatrix() * ViewMatrix() * Vector4(world, 1.0f);
    // For a perspective lens w is the depth along the view axis. On the camera plane itself the point has no
    // place on screen; a tiny depth of the right sign sends it far off screen instead of to NaN.
    float w = clip.w;
    if (std::fabs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
    const float ndcX = clip.x / w, ndcY = clip.y / w;
    // NDC y grows upwards and viewport y downwards, so y is flipped: NDC (0.5, 0.5) becomes (0.75,
    // 0.25). The depth returned is the untouched clip.w, not the nudged w. Points behind the
    // camera still get an x and y, so callers must check the sign of z.
    return {ndcX * 0.5f + 0.5f, 0.5f - ndcY * 0.5f, clip.w};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * ScreenWidth(), v.y * ScreenHeight(), v.z};
}

// Undoes the viewport mapping, then widens with depth. Viewport (0.75, 0.25) is NDC (0.5, 0.5);
// with a 60 degree lens, aspect 2 and depth 10 it lands at about (5.77, 2.89, 10).
Vector3 Camera::ViewportToCameraSpace(float vx, float vy, float depth, const Lens& lens) const {
    const float ndcX = vx * 2.0f - 1.0f;
    const float ndcY = 1.0f - vy * 2.0f;
    return {ndcX * lens.tanHalfFov * lens.aspect * depth, ndcY * lens.tanHalfFov * depth, depth};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform& t = transform();
    return t.Position() + t.Rotation() * ViewportToCameraSpace(viewport.x, viewport.y, viewport.z, SafeLens());
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    // z passes through unscaled because it is a depth along the forward axis, not a distance from
    // the eye; at z = 0 every screen point gives the camera's position.
    return ViewportToWorldPoint({screen.x / ScreenWidth(), screen.y / ScreenHeight(), screen.z});
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const Transform& t = transform();
    const Lens lens = SafeLens();
    const float vx = screen.x / ScreenWidth(), vy = screen.y / ScreenHeight();
    const Quaternion q = t.Rotation();
    Ray ray;
    ray.origin = t.Position() + q * ViewportToCameraSpace(vx, vy, lens.nearPlane, lens);
    const Vector3 through = ViewportToCameraSpace(vx, vy, 1.0f, lens);
    // |through| >= 1 (its z is 1), so the normalisation is safe for any finite screen point.
    ray.direction = glm::normalize(q * through);
    return ray;
}

}  // namespace Engine
