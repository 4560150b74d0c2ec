/*
 * Shows one virtual camera at a time by switching game objects on and off, with cameraDict giving
 * the camera for each state. Construct looks up the main camera and shows the Preparing camera;
 * after that, ChangeCameraState does the switching, and the methods that also record the state go
 * through it. The recorded state, _currentState, decides which camera the aspect ratio placement
 * works on. The Fire methods pass the camera events on to listeners, and nothing here raises them
 * by itself.
 */
#include "framework/presentation/camera/ManualCameraManager.hpp"

#include <string>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/camera/CameraSystem.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"
#include "framework/presentation/camera/AspectRatioCodecs.hpp"
#include "framework/presentation/camera/AspectRatioPlacement.hpp"

namespace OrvaneCore::Managers {

ORVANE_REGISTER_COMPONENT(ManualCameraManager)

void ManualCameraManager::Fields(Engine::FieldVisitor& v) {
    v.Field("aspectRatioValuesMap", &ManualCameraManager::aspectRatioValuesMap);
    v.Field("cameraDict", &ManualCameraManager::cameraDict);
}

void ManualCameraManager::OnValidate(Engine::LoadContext& ctx) {
    // Each Enter adds a step to the place an error is reported at: cameraDict, then values, then
    // the entry's index. Keys and values are read by the same index, so the error can name the
    // state.
    auto field = ctx.Enter("cameraDict");
    auto list = ctx.Enter("values");
    for (size_t i = 0; i < cameraDict.Count(); ++i) {
        if (!cameraDict.Values()[i].IsEmpty()) continue;
        auto entry = ctx.Enter(i);
        ctx.Error(std::string("the ") + Engine::EnumToString(cameraDict.Keys()[i]) + " camera state has no camera");
    }
}

void ManualCameraManager::Construct() {
    MakeSingleton<ManualCameraManager>();
    _mainCamera.Reset(Engine::Camera::Main());
    if (!_mainCamera) Engine::Log::Warning("ManualCameraManager: the scene has no main camera yet");
    // The camera system is what moves the main camera to the live virtual camera each frame.
    Engine::CameraSystem::Current();
    // Set by hand because ChangeCameraState leaves the current state alone.
    _currentState = OrvaneCameraState::Preparing;
    ChangeCameraState(OrvaneCameraState::Preparing);
}

Engine::Camera* ManualCameraManager::MainCamera() const {
    // The reference is mutable so that this const getter can refill it once the camera is gone.
    if (!_mainCamera) _mainCamera.Reset(Engine::Camera::Main());
    return _mainCamera.Get();
}

void ManualCameraManager::SetMainCamera(Engine::Camera* camera) { _mainCamera.Reset(camera); }

void ManualCameraManager::ChangeCameraState(OrvaneCameraState camState) {
    const Engine::Ref<Engine::VirtualCamera>* entry = cameraDict.Find(camState);
    Engine::VirtualCamera* shown = entry ? entry->Get() : nullptr;
    // A destroyed camera counts as missing: switching the others off would leave nothing to look through.
    if (!shown) {
        Engine::Log::Error(std::string(Engine::EnumToString(camState)) + " camera state not found.");
        return;
    }
    // Activated before the others go off, so there is no moment without an active camera. With
    // Game and Bonus both mapped to camera A and Finish to B, a change to Bonus activates A, skips
    // both of A's entries and deactivates only B.
    shown->gameObject().SetActive(true);
    for (const auto& pair : cameraDict) {
        Engine::VirtualCamera* other = pair.value.Get();
        // One camera may serve several states: it is never "another" camera of the one shown.
        if (other && other != shown) other->gameObject().SetActive(false);
    }
}

void ManualCameraManager::SetCurrentState(OrvaneCameraState state) {
    _currentState = state;
    ChangeCameraState(state);
}

void ManualCameraManager::ChangeCameraStateWithAutoAspectRatio(OrvaneCameraState cameraType) {
    // The state must be stored before the placement call, which reads _currentState to pick both
    // the layout values and the camera.
    _currentState = cameraType;
    ChangeCameraState(cameraType);
    UpdateCameraFollowOffsetForAspectRatio();
}

void ManualCameraManager::UpdateCameraFollowOffsetForAspectRatio() {
    AspectRatioPlacement::Place(aspectRatioValuesMap, _currentState, GetCameraByState(_currentState));
}

Engine::VirtualCamera* ManualCameraManager::GetCameraByState(OrvaneCameraState state) const {
    const Engine::Ref<Engine::VirtualCamera>* entry = cameraDict.Find(state);
    // A state without an entry and an entry whose camera was destroyed end the same way: logged,
    // then nullptr.
    if (Engine::VirtualCamera* cam = entry ? entry->Get() : nullptr) return cam;
    Engine::Log::Error(std::string(Engine::EnumToString(state)) + " state not found.");
    return nullptr;
}

void ManualCameraManager::FireOnCameraAtNewFollowTarget() {
    if (OnCameraAtNewFollowTarget.HasListeners()) OnCameraAtNewFollowTarget.Raise(*this);
}
void ManualCameraManager::FireOnCameraAtOldFollowTarget() {
    if (OnCameraAtOldFollowTarget.HasListeners()) OnCameraAtOldFollowTarget.Raise(*this);
}
void ManualCameraManager::FireOnCameraAtNewAimTarget() {
    if (OnCameraAtNewAimTarget.HasListeners()) OnCameraAtNewAimTarget.Raise(*this);
}
void ManualCameraManager::FireOnCameraAtOldAimTarget() {
    if (OnCameraAtOldAimTarget.HasListeners()) OnCameraAtOldAimTarget.Raise(*this);
}
void ManualCameraManager::FireOnCameraNewState() {
    if (OnCameraAtNewState.HasListeners()) OnCameraAtNewState.Raise(*this);
}
void ManualCameraManager::FireOnCameraOldState() {
    if (OnCameraAtOldState.HasListeners()) OnCameraAtOldState.Raise(*this);
}

}  // namespace OrvaneCore::Managers
