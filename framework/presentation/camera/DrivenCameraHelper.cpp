/*
 * Sets the blend time and the follow and look-at targets of a camera rig or of a single camera. A
 * null rig or camera is skipped, so callers need not check first.
 */
#include "framework/presentation/camera/DrivenCameraHelper.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/camera/StateDrivenCamera.hpp"
#include "engine/camera/VirtualCamera.hpp"

namespace OrvaneCore::Managers {

// NaN, infinite and negative times become 0: -1 gives 0, while 0.5 stays 0.5.
void DrivenCameraHelper::ChangeEaseInOutTime(Engine::StateDrivenCamera* stateDrivenCamera, float time) {
    if (!stateDrivenCamera) return;
    // Kept as a real, non-negative number so that a later remember-and-restore gives back what it read.
    stateDrivenCamera->defaultBlendTime = std::isfinite(time) && time > 0.0f ? time : 0.0f;
}

// Writes the rig's target only; a camera's own follow target is left as it was.
void DrivenCameraHelper::SetAllFollowTarget(Engine::StateDrivenCamera* stateDrivenCamera, Engine::Transform* target) {
    if (stateDrivenCamera) stateDrivenCamera->follow.Reset(target);
}

void DrivenCameraHelper::SetAllLookAtTarget(Engine::StateDrivenCamera* stateDrivenCamera, Engine::Transform* target) {
    if (stateDrivenCamera) stateDrivenCamera->lookAt.Reset(target);
}

void DrivenCameraHelper::SetLookAtForSingleCamera(Engine::VirtualCamera* camera, Engine::Transform* target) {
    if (camera) camera->lookAt.Reset(target);
}

void DrivenCameraHelper::SetFollowForSingleCamera(Engine::VirtualCamera* camera, Engine::Transform* target) {
    if (camera) camera->follow.Reset(target);
}

void DrivenCameraHelper::SetFollowAndLookAtForSingleCamera(Engine::VirtualCamera* camera, Engine::Transform* target) {
    SetFollowForSingleCamera(camera, target);
    SetLookAtForSingleCamera(camera, target);
}

// The blend time stays 0 afterwards, and is zeroed even when the camera or target is null, so a
// caller that wants blends back must remember the old time and set it again.
void DrivenCameraHelper::WarpCamera(Engine::StateDrivenCamera* stateDriven, Engine::VirtualCamera* camera,
                                    Engine::Transform* target) {
    ChangeEaseInOutTime(stateDriven, 0.0f);
    if (camera && target) camera->ForceCameraPosition(target->Position(), target->Rotation());
}

}  // namespace OrvaneCore::Managers
