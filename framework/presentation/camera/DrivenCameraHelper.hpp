// Small operations on a state-driven camera rig and its virtual cameras, for code that holds the rig
// itself (the level end, for example). Every argument may be missing; a missing one skips the step.
#pragma once

namespace Engine {
class StateDrivenCamera;
class Transform;
class VirtualCamera;
}

namespace OrvaneCore::Managers {

class DrivenCameraHelper {
public:
    DrivenCameraHelper() = delete;

    // The rig's default blend time (seconds; a time below 0, or no number at all, counts as 0: a cut).
    static void ChangeEaseInOutTime(Engine::StateDrivenCamera* stateDrivenCamera, float time);
    // The rig's own follow / look-at target, which every child camera without its own target uses.
    static void SetAllFollowTarget(Engine::StateDrivenCamera* stateDrivenCamera, Engine::Transform* target);
    static void SetAllLookAtTarget(Engine::StateDrivenCamera* stateDrivenCamera, Engine::Transform* target);

    static void SetLookAtForSingleCamera(Engine::VirtualCamera* camera, Engine::Transform* target);
    static void SetFollowForSingleCamera(Engine::VirtualCamera* camera, Engine::Transform* target);
    static void SetFollowAndLookAtForSingleCamera(Engine::VirtualCamera* camera, Engine::Transform* target);

    // Sets the rig's blend time to 0, then puts `camera` on the target's position and rotation at once.
    static void WarpCamera(Engine::StateDrivenCamera* stateDriven, Engine::VirtualCamera* camera, Engine::Transform* target);
};

}  // namespace OrvaneCore::Managers
