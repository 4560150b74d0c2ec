#include "engine/camera/VirtualCamera.hpp"

#include <cmath>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/CameraLens.hpp"
#include "engine/camera/CameraSystem.hpp"

namespace Engine {

ORVANE_REGISTER_COMPONENT(VirtualCamera)

void VirtualCamera::Fields(FieldVisitor& v) {
    v.Field("priority", &VirtualCamera::priority);
    v.Field("follow", &VirtualCamera::follow);
    v.Field("lookAt", &VirtualCamera::lookAt);
    v.Field("followOffset", &VirtualCamera::followOffset);
    v.Field("followOffsetSpace", &VirtualCamera::followOffsetSpace);
    v.Field("lookAtOffset", &VirtualCamera::lookAtOffset);
    v.Field("followDamping", &VirtualCamera::followDamping);
    v.Field("lookAtDamping", &VirtualCamera::lookAtDamping);
    v.Field("fieldOfView", &VirtualCamera::fieldOfView);
    v.Field("nearClipPlane", &VirtualCamera::nearClipPlane);
    v.Field("farClipPlane", &VirtualCamera::farClipPlane);
}

void VirtualCamera::OnValidate(LoadContext& ctx) {
    CameraLens::Validate(ctx, fieldOfView, nearClipPlane, farClipPlane);
    if (followDamping < 0.0f) ctx.Error("followDamping must not be negative");
    if (lookAtDamping < 0.0f) ctx.Error("lookAtDamping must not be negative");
}

namespace {
uint64_t g_virtualCameraChanges = 0;
}  // namespace

uint64_t VirtualCamera::Changes() { return g_virtualCameraChanges; }

void VirtualCamera::Awake() {
    ++g_virtualCameraChanges;
    if (CameraSystem* system = CameraSystem::Current()) system->Register(*this);
}

void VirtualCamera::OnDestroy() { ++g_virtualCameraChanges; }

CameraPose VirtualCamera::Pose() const {
    const Transform& t = transform();
    CameraPose pose;
    pose.position = t.Position();
    pose.rotation = t.Rotation();
    pose.fieldOfView = fieldOfView;
    pose.nearClipPlane = nearClipPlane;
    pose.farClipPlane = farClipPlane;
    return pose;
}

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// Share of the remaining way covered in `dt`: 1 - e^(-dt / damping). Two half steps cover exactly what one
// whole step does, which is what makes the damping independent of the frame rate.
float DampFactor(float dt, float damping) {
    if (!(damping > 0.0f) || !std::isfinite(damping)) return 1.0f;
    if (!(dt > 0.0f)) return 0.0f;
    return 1.0f - std::exp(-dt / damping);
}

// Rotation looking along `dir` with the picture upright. Close to the vertical the world's up says nothing,
// so the camera's own up (or, failing that, its forward) keeps the roll continuous instead.
Quaternion AimRotation(const Vector3& dir, const Quaternion& current) {
    const Vector3 f = glm::normalize(dir);
    Vector3 hint = Math::Up;
    if (std::fabs(glm::dot(f, hint)) > 0.999f) {
        hint = current * Math::Up;
        if (std::fabs(glm::dot(f, hint)) > 0.999f) hint = current * Math::Forward * (f.y > 0.0f ? -1.0f : 1.0f);
    }
    return Math::LookRotation(f, hint);
}

}  // namespace

void VirtualCamera::UpdateCameraState(float deltaTime, Transform* inheritedFollow, Transform* inheritedLookAt) {
    Transform& self = transform();
    // A target that was set and is gone reads as nullptr here, and does not fall back to the inherited one:
    // the camera stays where the target left it.
    Transform* followTarget = follow.IsEmpty() ? inheritedFollow : follow.Get();
    Transform* aimTarget = lookAt.IsEmpty() ? inheritedLookAt : lookAt.Get();
    if (followTarget && (followTarget == &self || followTarget->IsChildOf(self))) {
        // Moving the camera would move its own target: it would run away a little further every frame.
        if (!_warnedSelfFollow)
            Log::Warning("VirtualCamera '" + gameObject().Name() + "' cannot follow its own object or a child of it");
        _warnedSelfFollow = true;
        followTarget = nullptr;
    }

    const Vector3 oldPosition = self.Position();
    const Quaternion oldRotation = self.Rotation();
    Vector3 position = oldPosition;
    Quaternion rotation = oldRotation;

    if (followTarget) {
        const Vector3 offset =
            followOffsetSpace == FollowOffsetSpace::Target ? followTarget->Rotation() * followOffset : followOffset;
        const Vector3 desired = followTarget->Position() + offset;
        const Vector3 next = _primed ? position + (desired - position) * DampFactor(deltaTime, followDamping) : desired;
        if (Finite(next)) position = next;
    }
    if (aimTarget) {
        const Vector3 dir = aimTarget->Position() + lookAtOffset - position;
        // A target on the camera's own position gives no direction: keep the current one.
        if (Finite(dir) && glm::dot(dir, dir) > 1e-10f) {
            const Quaternion desired = AimRotation(dir, rotation);
            const Quaternion next =
                _primed ? Math::Slerp(rotation, desired, DampFactor(deltaTime, lookAtDamping)) : desired;
            if (Finite(next)) rotation = next;
        }
    }

    if (position != oldPosition) self.SetPosition(position);
    if (rotation != oldRotation) self.SetRotation(rotation);
    _primed = true;
}

void VirtualCamera::ForceCameraPosition(const Vector3& position, const Quaternion& rotation) {
    if (!Finite(position) || !Finite(rotation)) {
        Log::Warning("VirtualCamera '" + gameObject().Name() + "': ignored a forced pose that is not finite");
        return;
    }
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    _primed = true;
}

}  // namespace Engine
