// The game's camera manager: a state-driven rig whose child cameras stand for the camera states in enum
// order; a state change switches the rig by the state's name and the rig blends there.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/presentation/CameraManagerBase.hpp"
#include "framework/presentation/camera/AspectRatioValues.hpp"
#include "framework/presentation/camera/OrvaneCameraState.hpp"

namespace Engine {
class Camera;
class FieldVisitor;
class LoadContext;
class StateDrivenCamera;
class Transform;
class VirtualCamera;
}  // namespace Engine

namespace OrvaneCore::Managers {

class StateDrivenCameraManager : public CameraManagerBase {
public:
    // Raised with the manager as sender; the camera events carry nothing else.
    using CameraEvent = Engine::EventList<CameraManagerBase&>;

    static void Fields(Engine::FieldVisitor& v);   // aspectRatioValuesMap
    void OnValidate(Engine::LoadContext& ctx);

    // Finds the rig (on this object, else the first under it) and the main camera, lists the rig's child
    // cameras and starts in Preparing.
    void Construct() override;

    void ChangeCameraState(OrvaneCameraState camState);
    // The rig's default blend time for the switches that follow (a switch takes the time of its moment).
    void ChangeEaseInOutTime(float time);
    void ChangeCameraFollow(OrvaneCameraState cameraState, Engine::Transform* target);
    void ChangeCameraLookAt(OrvaneCameraState cameraState, Engine::Transform* target);
    // The camera at the state's index among the rig's child cameras (the current state when none is given);
    // nullptr beyond the list or once that camera is destroyed.
    Engine::VirtualCamera* GetCameraByState(std::optional<OrvaneCameraState> state = std::nullopt) const;

    // Cuts to `camState` and puts its camera on `target` (nullptr: the rig's follow target): with
    // `saveOffset` at the target plus the camera's follow offset, keeping its rotation; otherwise on the
    // target's own position and rotation. The blend time stays at 0.
    void ChangeForcedCameraState(OrvaneCameraState camState, Engine::Transform* target, bool saveOffset);
    // Cuts the rig to `camState` and warps that camera onto the rig's follow target; CurrentState() keeps
    // its value.
    void ChangeForcedCameraState(OrvaneCameraState camState);

    // Stores the state and lays its camera out for the screen's shape; the rig is not switched.
    void ChangeCameraStateWithAutoAspectRatio(OrvaneCameraState camState);
    void UpdateCameraFollowOffsetForAspectRatio();

    // The current state's camera follows (looks at) `target`, the rig blends to `state` over
    // `easeInOutTime`, stays `betweenTime`, blends back to `returnState`, and the blend time is restored.
    // Each stops every routine of this manager first, so a newer detour cancels an older one.
    void ChangeCameraFollowForAWhile(OrvaneCameraState state, Engine::Transform* target, float betweenTime,
                                     float easeInOutTime, OrvaneCameraState returnState);
    void ChangeCameraAimForAWhile(OrvaneCameraState state, Engine::Transform* target, float betweenTime,
                                  float easeInOutTime, OrvaneCameraState returnState);
    // Runs alongside other routines: aim the current camera at `target`, wait, blend to `firstState`, optionally
    // retarget, wait `betweenTime`, blend to `secondState`. The blend time is left at `initialEaseInOutTime`.
    void ChangeCameraStateInTime(OrvaneCameraState firstState, OrvaneCameraState secondState, float betweenTime,
                                 Engine::Transform* target, float initialEaseInOutTime, float initialWaitTime,
                                 bool setSecondStateTarget, Engine::Transform* secondStateTarget);

    void FireOnCameraAtNewFollowTarget();
    void FireOnCameraAtOldFollowTarget();
    void FireOnCameraAtNewAimTarget();
    void FireOnCameraAtOldAimTarget();
    void FireOnCameraNewState();
    void FireOnCameraOldState();

    Engine::StateDrivenCamera* StateDriven() const { return _stateDriven.Get(); }
    OrvaneCameraState CurrentState() const { return _currentState; }
    const std::vector<Engine::Ref<Engine::VirtualCamera>>& VirtualCameraList() const { return _virtualCameraList; }
    // The scene's main camera; looked up again when the one found at start-up is gone.
    Engine::Camera* MainCamera() const;
    void SetMainCamera(Engine::Camera* camera);

    CameraEvent OnCameraAtNewFollowTarget;
    CameraEvent OnCameraAtOldFollowTarget;
    CameraEvent OnCameraAtNewAimTarget;
    CameraEvent OnCameraAtOldAimTarget;
    CameraEvent OnCameraAtNewState;
    CameraEvent OnCameraAtOldState;

    AspectRatioValuesMap aspectRatioValuesMap;

private:
    enum class Detour { Follow, Aim };

    void SwitchRig(OrvaneCameraState camState);
    float BlendTime() const;
    void StartDetour(Detour kind, OrvaneCameraState state, Engine::Transform* target, float betweenTime,
                     float easeInOutTime, OrvaneCameraState returnState);
    Engine::Routine DetourRoutine(Detour kind, OrvaneCameraState state, Engine::Ref<Engine::Transform> target,
                                  float betweenTime, float easeInOutTime, OrvaneCameraState returnState, uint64_t epoch);
    Engine::Routine StateInTimeRoutine(OrvaneCameraState firstState, OrvaneCameraState secondState, float betweenTime,
                                       Engine::Ref<Engine::Transform> target, float initialEaseInOutTime,
                                       float initialWaitTime, bool setSecondStateTarget,
                                       Engine::Ref<Engine::Transform> secondStateTarget, uint64_t epoch);
    // A listener may start a detour of its own while a routine raises an event; the older routine must then
    // stop where it is instead of running on to its next wait.
    bool Cancelled(uint64_t epoch) const { return epoch != _detourEpoch; }

    Engine::Ref<Engine::StateDrivenCamera> _stateDriven;
    OrvaneCameraState _currentState = OrvaneCameraState::Preparing;
    std::vector<Engine::Ref<Engine::VirtualCamera>> _virtualCameraList;
    mutable Engine::Ref<Engine::Camera> _mainCamera;
    uint64_t _detourEpoch = 0;
};

}  // namespace OrvaneCore::Managers
