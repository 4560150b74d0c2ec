// A camera placement the main camera can take: it follows a target at an offset, aims at a look-at target,
// optionally with damping, and carries its own lens. Each frame it works out its pose and keeps it in its
// own transform, so a camera without targets (or whose targets are gone) is simply where its transform is.
#pragma once
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/content/EnumNames.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/camera/CameraPose.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;
class Transform;

// Where the follow offset is measured: along the world axes (the camera stays behind the road whatever the
// target's heading, as a runner's camera should), or along the target's own axes (the camera's position
// swings round as the target turns; its rotation still comes from the look-at target).
enum class FollowOffsetSpace : int32_t { World, Target };

class VirtualCamera final : public Component {
public:
    // priority, follow, lookAt, followOffset, followOffsetSpace, lookAtOffset, followDamping, lookAtDamping,
    // fieldOfView, nearClipPlane, farClipPlane
    static void Fields(FieldVisitor& v);
    void OnValidate(LoadContext& ctx);

    // The pose computed by the last update: the transform's placement and this camera's lens.
    CameraPose Pose() const;

    // Works out this frame's pose. Targets left empty here fall back to `inheritedFollow` /
    // `inheritedLookAt` (a rig's own targets); a target that was set and has been destroyed holds the camera
    // where it is. `deltaTime` drives the damping.
    void UpdateCameraState(float deltaTime, Transform* inheritedFollow = nullptr, Transform* inheritedLookAt = nullptr);

    // Puts the camera at a pose at once; damping goes on from there.
    void ForceCameraPosition(const Vector3& position, const Quaternion& rotation);

    // The next update lands on the target without damping (after a teleport of the target, for example).
    void ResetDamping() { _primed = false; }

    void Awake() override;
    void OnEnable() override { _primed = false; }
    void OnDestroy() override;

    // Counts every virtual camera that wakes up or is destroyed, in any scene: rigs compare it (with
    // Scene::ParentChanges) to tell that the cameras among their children may have changed.
    static uint64_t Changes();

    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{0.0f, 0.0f, -10.0f};   // behind the target
    FollowOffsetSpace followOffsetSpace = FollowOffsetSpace::World;
    Vector3 lookAtOffset{0.0f};                 // world axes, added to the look-at target's position
    // Seconds for the remaining distance (or angle) to shrink by a factor e; 0 = rigid. The approach is
    // exponential, so the result depends on elapsed time only, not on the frame rate.
    float followDamping = 0.0f;
    float lookAtDamping = 0.0f;
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

private:
    bool _primed = false;   // false until the first update: that one lands without damping
    bool _warnedSelfFollow = false;
};

}  // namespace Engine

ORVANE_ENUM_NAMES(Engine::FollowOffsetSpace, {Engine::FollowOffsetSpace::World, "World"},
                  {Engine::FollowOffsetSpace::Target, "Target"})
