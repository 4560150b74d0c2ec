// A camera manager without a state rig: each camera state has its own virtual camera in a designer's map;
// a state change activates that camera's object and deactivates the others'.
#pragma once
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "framework/helpers/SerializedDictionary.hpp"
#include "framework/presentation/CameraManagerBase.hpp"
#include "framework/presentation/camera/AspectRatioValues.hpp"
#include "framework/presentation/camera/OrvaneCameraState.hpp"

namespace Engine {
class Camera;
class FieldVisitor;
class LoadContext;
class VirtualCamera;
}  // namespace Engine

namespace OrvaneCore::Managers {

// Free virtual cameras cut from one to the next; put them under a rig that picks by priority to blend.
class ManualCameraManager : public CameraManagerBase {
public:
    // Raised with the manager as sender; the camera events carry nothing else.
    using CameraEvent = Engine::EventList<CameraManagerBase&>;

    static void Fields(Engine::FieldVisitor& v);   // aspectRatioValuesMap, cameraDict
    void OnValidate(Engine::LoadContext& ctx);

    // Finds the main camera and starts in Preparing.
    void Construct() override;

    // Shows the state's camera: its object is activated, then every other camera of the map deactivated.
    // A state without a live camera logs "<State> camera state not found." and changes nothing.
    // CurrentState() is not changed here; SetCurrentState does both.
    void ChangeCameraState(OrvaneCameraState camState);
    void ChangeCameraStateWithAutoAspectRatio(OrvaneCameraState cameraType);
    void UpdateCameraFollowOffsetForAspectRatio();
    // The state's camera; nullptr (after logging "<State> state not found.") when it has none or it is gone.
    Engine::VirtualCamera* GetCameraByState(OrvaneCameraState state) const;

    void FireOnCameraAtNewFollowTarget();
    void FireOnCameraAtOldFollowTarget();
    void FireOnCameraAtNewAimTarget();
    void FireOnCameraAtOldAimTarget();
    void FireOnCameraNewState();
    void FireOnCameraOldState();

    OrvaneCameraState CurrentState() const { return _currentState; }
    void SetCurrentState(OrvaneCameraState state);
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
    Orvane::Variable::SerializedDictionary<OrvaneCameraState, Engine::Ref<Engine::VirtualCamera>> cameraDict;

private:
    OrvaneCameraState _currentState = OrvaneCameraState::Preparing;
    mutable Engine::Ref<Engine::Camera> _mainCamera;
};

}  // namespace OrvaneCore::Managers
