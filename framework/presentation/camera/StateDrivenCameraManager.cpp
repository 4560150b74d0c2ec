/*
 * Switches a rig between camera states and runs timed camera moves on top of it. A state is used
 * in two ways: its name switches the rig, and its number picks the camera from _virtualCameraList,
 * which Construct fills from the rig's children. ChangeCameraState stores the state and switches
 * the rig, and the timed moves are routines that alternate such switches with waits and events.
 * _detourEpoch tells a routine that a newer detour has taken over while it was raising an event.
 * Without a rig the list is empty, the blend time reads as 0 and switches do nothing.
 */
#include "framework/presentation/camera/StateDrivenCameraManager.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/camera/CameraSystem.hpp"
#include "engine/camera/StateDrivenCamera.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"
#include "framework/presentation/camera/AspectRatioCodecs.hpp"
#include "framework/presentation/camera/AspectRatioPlacement.hpp"
#include "framework/presentation/camera/DrivenCameraHelper.hpp"

namespace OrvaneCore::Managers {

ORVANE_REGISTER_COMPONENT(StateDrivenCameraManager)

namespace {

// Special3 is 8, so this is 9. It relies on Special3 being the last enum member and on the values
// running from 0 without gaps; a state added after it must replace it here.
constexpr int kStateCount = static_cast<int>(OrvaneCameraState::Special3) + 1;

// A wait that is negative or no number at all would never end (or end at once by accident): it is none.
float Seconds(float s) { return std::isfinite(s) && s > 0.0f ? s : 0.0f; }

Engine::StateDrivenCamera* FindRig(const Engine::GameObject& obj) {
    // The rig is a template of its own, nested under the manager: templates cannot add components to a
    // nested instance, so the rig may sit on a child as well as on the manager's object.
    return obj.GetComponentInChildren<Engine::StateDrivenCamera>(true);
}

// World offset from the target to the camera. In Target space the offset turns with the target:
// (0, 2, -5) becomes (0, 2, 5) when the target is turned half way round the y axis. In other
// spaces it is used as it stands.
Engine::Vector3 OffsetFrom(const Engine::VirtualCamera& camera, const Engine::Transform& target) {
    return camera.followOffsetSpace == Engine::FollowOffsetSpace::Target ? target.Rotation() * camera.followOffset
                                                                         : camera.followOffset;
}

}  // namespace

void StateDrivenCameraManager::Fields(Engine::FieldVisitor& v) {
    v.Field("aspectRatioValuesMap", &StateDrivenCameraManager::aspectRatioValuesMap);
}

void StateDrivenCameraManager::OnValidate(Engine::LoadContext& ctx) {
    const Engine::StateDrivenCamera* rig = FindRig(gameObject());
    if (!rig) {
        ctx.Error("a StateDrivenCameraManager needs a StateDrivenCamera on its object or under it");
        return;
    }
    // Reported without returning, so the order check below still runs and one load can show both
    // problems.
    if (rig->selection != Engine::CameraSelection::State)
        ctx.Error("the camera rig '" + rig->gameObject().Name() + "' must pick its camera by \"State\"");
    // States are switched by name but cameras are also found by index: both must agree.
    const std::vector<Engine::VirtualCamera*> children = rig->ChildCameras();
    // Only positions that have both a child and a state are compared. A rig with five children is
    // checked for Preparing to Bonus, and children from the tenth on are ignored.
    for (size_t i = 0; i < children.size() && i < static_cast<size_t>(kStateCount); ++i) {
        const char* state = Engine::EnumToString(static_cast<OrvaneCameraState>(i));
        if (rig->CameraForState(state) != children[i])
            ctx.Error("child camera " + std::to_string(i) + " ('" + children[i]->gameObject().Name() +
                      "') of the rig is not the camera of state '" + state +
                      "': the rig's cameras must be in the order of the camera states");
    }
}

void StateDrivenCameraManager::Construct() {
    MakeSingleton<StateDrivenCameraManager>();
    _stateDriven.Reset(FindRig(gameObject()));
    if (!_stateDriven)
        Engine::Log::Error("StateDrivenCameraManager '" + gameObject().Name() +
                           "' has no StateDrivenCamera: camera states change nothing");
    _mainCamera.Reset(Engine::Camera::Main());
    if (!_mainCamera) Engine::Log::Warning("StateDrivenCameraManager: the scene has no main camera yet");
    // The camera system is what moves the main camera to the rig's output each frame.
    Engine::CameraSystem::Current();
    // Cleared first so that a repeated call does not append the cameras twice. The order of
    // ChildCameras() is kept, because GetCameraByState uses a state's number as the position in
    // this list.
    _virtualCameraList.clear();
    if (auto* rig = _stateDriven.Get())
        for (Engine::VirtualCamera* cam : rig->ChildCameras()) _virtualCameraList.emplace_back(cam);
    ChangeCameraState(OrvaneCameraState::Preparing);
}

Engine::Camera* StateDrivenCameraManager::MainCamera() const {
    if (!_mainCamera) _mainCamera.Reset(Engine::Camera::Main());
    return _mainCamera.Get();
}

void StateDrivenCameraManager::SetMainCamera(Engine::Camera* camera) { _mainCamera.Reset(camera); }

// Switches the rig without touching _currentState; callers that want the state recorded do so
// themselves.
void StateDrivenCameraManager::SwitchRig(OrvaneCameraState camState) {
    if (auto* rig = _stateDriven.Get()) rig->SetState(Engine::EnumToString(camState));
}

float StateDrivenCameraManager::BlendTime() const {
    const auto* rig = _stateDriven.Get();
    return rig ? rig->defaultBlendTime : 0.0f;
}

void StateDrivenCameraManager::ChangeCameraState(OrvaneCameraState camState) {
    _currentState = camState;
    SwitchRig(camState);
}

void StateDrivenCameraManager::ChangeEaseInOutTime(float time) { DrivenCameraHelper::ChangeEaseInOutTime(_stateDriven.Get(), time); }

void StateDrivenCameraManager::ChangeCameraFollow(OrvaneCameraState cameraState, Engine::Transform* target) {
    DrivenCameraHelper::SetFollowForSingleCamera(GetCameraByState(cameraState), target);
}

void StateDrivenCameraManager::ChangeCameraLookAt(OrvaneCameraState cameraState, Engine::Transform* target) {
    DrivenCameraHelper::SetLookAtForSingleCamera(GetCameraByState(cameraState), target);
}

// Bonus is 4, so a rig with four children (positions 0 to 3) gives nullptr for it. Nothing is
// logged here; callers either check the result or hand it to a helper that accepts a missing
// camera.
Engine::VirtualCamera* StateDrivenCameraManager::GetCameraByState(std::optional<OrvaneCameraState> state) const {
    const int index = static_cast<int>(state.value_or(_currentState));
    if (index < 0 || static_cast<size_t>(index) >= _virtualCameraList.size()) return nullptr;
    return _virtualCameraList[static_cast<size_t>(index)].Get();
}

void StateDrivenCameraManager::ChangeForcedCameraState(OrvaneCameraState camState, Engine::Transform* target, bool saveOffset) {
    auto* rig = _stateDriven.Get();
    // The fallback is read from the rig only when the caller gave no target; without a rig the
    // target stays null and no camera is moved.
    if (!target && rig) target = rig->follow.Get();
    _currentState = camState;
    // The rig fixes a blend when it switches, so the zero time goes in first to make the switch a cut.
    ChangeEaseInOutTime(0.0f);
    SwitchRig(camState);
    Engine::VirtualCamera* cam = GetCameraByState(camState);
    // From here on the state is stored and the rig has already cut, so returning early skips only
    // the placing of the camera.
    if (!cam) return;
    if (!target) {
        Engine::Log::Warning(std::string("ChangeForcedCameraState: no target to put the ") + Engine::EnumToString(camState) +
                             " camera on");
        return;
    }
    // With the target at (10, 0, 0) and an unrotated offset of (0, 2, -5), the camera lands on
    // (10, 2, -5) and keeps its own rotation.
    if (saveOffset) cam->ForceCameraPosition(target->Position() + OffsetFrom(*cam, *target), cam->transform().Rotation());
    else cam->ForceCameraPosition(target->Position(), target->Rotation());
}

void StateDrivenCameraManager::ChangeForcedCameraState(OrvaneCameraState camState) {
    auto* rig = _stateDriven.Get();
    ChangeEaseInOutTime(0.0f);   // before the switch, as above
    SwitchRig(camState);
    // The camera is looked up by camState because _currentState still holds the old state.
    // WarpCamera also sets the blend time to 0, but by then the switch has been made, so the
    // earlier call is the one that turns it into a cut.
    DrivenCameraHelper::WarpCamera(rig, GetCameraByState(camState), rig ? rig->follow.Get() : nullptr);
}

void StateDrivenCameraManager::ChangeCameraStateWithAutoAspectRatio(OrvaneCameraState camState) {
    // Stored first, since the placement reads _currentState for both the values and the camera.
    _currentState = camState;
    UpdateCameraFollowOffsetForAspectRatio();
}

void StateDrivenCameraManager::UpdateCameraFollowOffsetForAspectRatio() {
    AspectRatioPlacement::Place(aspectRatioValuesMap, _currentState, GetCameraByState(_currentState));
}

void StateDrivenCameraManager::ChangeCameraFollowForAWhile(OrvaneCameraState state, Engine::Transform* target, float betweenTime,
                                                           float easeInOutTime, OrvaneCameraState returnState) {
    StartDetour(Detour::Follow, state, target, betweenTime, easeInOutTime, returnState);
}

void StateDrivenCameraManager::ChangeCameraAimForAWhile(OrvaneCameraState state, Engine::Transform* target, float betweenTime,
                                                        float easeInOutTime, OrvaneCameraState returnState) {
    StartDetour(Detour::Aim, state, target, betweenTime, easeInOutTime, returnState);
}

void StateDrivenCameraManager::StartDetour(Detour kind, OrvaneCameraState state, Engine::Transform* target, float betweenTime,
                                           float easeInOutTime, OrvaneCameraState returnState) {
    // Stopping the routines ends those that are waiting. Raising the epoch also ends one that is
    // in the middle of raising an event, for instance when its listener started this detour: it
    // sees the new number at its next Cancelled check and returns.
    StopAllRoutines();
    const uint64_t epoch = ++_detourEpoch;
    // The target travels as a Ref rather than a raw pointer, so the routine reads it through a
    // handle.
    StartRoutine(DetourRoutine(kind, state, Engine::Ref<Engine::Transform>(target), betweenTime, easeInOutTime, returnState, epoch));
}

// With easeInOutTime 1 and betweenTime 2, the arrival events come after 1 second, the switch back
// after 3, and the return events and the restored blend time after 4.
Engine::Routine StateDrivenCameraManager::DetourRoutine(Detour kind, OrvaneCameraState state, Engine::Ref<Engine::Transform> target,
                                                        float betweenTime, float easeInOutTime, OrvaneCameraState returnState,
                                                        uint64_t epoch) {
    // Read before ChangeEaseInOutTime overwrites it, so the last step can put it back.
    const float rememberedBlendTime = BlendTime();
    {
        // The camera has to be fetched before ChangeCameraState(state) below, which changes what
        // the current state is.
        Engine::VirtualCamera* cam = GetCameraByState();
        if (kind == Detour::Follow) DrivenCameraHelper::SetFollowForSingleCamera(cam, target.Get());
        else DrivenCameraHelper::SetLookAtForSingleCamera(cam, target.Get());
    }
    // Set before the switch because the rig fixes a blend's time at the moment it switches.
    ChangeEaseInOutTime(easeInOutTime);
    ChangeCameraState(state);

    co_await Engine::WaitForSeconds{Seconds(easeInOutTime)};
    // The order of the two events depends on the kind: a follow detour reports its target first
    // and then the state, an aim detour the state first and then its target. The return events
    // below keep the same pattern.
    if (kind == Detour::Follow) FireOnCameraAtNewFollowTarget();
    else FireOnCameraNewState();
    // Checked after each event, since a listener may have started another detour; going on would
    // raise this detour's next event or switch the rig under the new one.
    if (Cancelled(epoch)) co_return;
    if (kind == Detour::Follow) FireOnCameraNewState();
    else FireOnCameraAtNewAimTarget();
    if (Cancelled(epoch)) co_return;

    co_await Engine::WaitForSeconds{Seconds(betweenTime)};
    // The blend time is still easeInOutTime, so the way back takes as long as the way out.
    ChangeCameraState(returnState);

    co_await Engine::WaitForSeconds{Seconds(easeInOutTime)};
    if (kind == Detour::Follow) FireOnCameraAtOldFollowTarget();
    else FireOnCameraOldState();
    if (Cancelled(epoch)) co_return;
    if (kind == Detour::Follow) FireOnCameraOldState();
    else FireOnCameraAtOldAimTarget();
    if (Cancelled(epoch)) co_return;
    ChangeEaseInOutTime(rememberedBlendTime);
}

void StateDrivenCameraManager::ChangeCameraStateInTime(OrvaneCameraState firstState, OrvaneCameraState secondState,
                                                       float betweenTime, Engine::Transform* target,
                                                       float initialEaseInOutTime, float initialWaitTime,
                                                       bool setSecondStateTarget, Engine::Transform* secondStateTarget) {
    // Unlike StartDetour, this stops nothing and passes the epoch on unchanged. Several of these
    // can therefore run together, while a detour started later ends them.
    StartRoutine(StateInTimeRoutine(firstState, secondState, betweenTime, Engine::Ref<Engine::Transform>(target),
                                    initialEaseInOutTime, initialWaitTime, setSecondStateTarget,
                                    Engine::Ref<Engine::Transform>(secondStateTarget), _detourEpoch));
}

Engine::Routine StateDrivenCameraManager::StateInTimeRoutine(OrvaneCameraState firstState, OrvaneCameraState secondState,
                                                             float betweenTime, Engine::Ref<Engine::Transform> target,
                                                             float initialEaseInOutTime, float initialWaitTime,
                                                             bool setSecondStateTarget,
                                                             Engine::Ref<Engine::Transform> secondStateTarget, uint64_t epoch) {
    // The camera of the state current at the call; a handle, since it may be destroyed while we wait.
    Engine::Ref<Engine::VirtualCamera> cam(GetCameraByState());
    // The camera is given its target before the first wait, so it aims there during
    // initialWaitTime, ahead of the switch to firstState.
    DrivenCameraHelper::SetFollowAndLookAtForSingleCamera(cam.Get(), target.Get());
    ChangeEaseInOutTime(initialEaseInOutTime);
    co_await Engine::WaitForSeconds{Seconds(initialWaitTime)};

    // With initialWaitTime 1, initialEaseInOutTime 0.5 and betweenTime 2, this switch comes after
    // 1 second, the new state event after 1.5, the second switch after 3.5 and the old state event
    // after 4.5.
    ChangeCameraState(firstState);
    co_await Engine::WaitForSeconds{Seconds(initialEaseInOutTime)};

    if (setSecondStateTarget) {
        // A second target destroyed meanwhile is skipped: handing the camera a dead target would freeze it.
        if (secondStateTarget.IsDead())
            Engine::Log::Warning("ChangeCameraStateInTime: the second target was destroyed; the camera keeps its target");
        else
            DrivenCameraHelper::SetFollowAndLookAtForSingleCamera(cam.Get(), secondStateTarget.Get());
    }
    FireOnCameraNewState();
    if (Cancelled(epoch)) co_return;
    co_await Engine::WaitForSeconds{Seconds(betweenTime)};

    ChangeCameraState(secondState);
    // Waits half a second longer than the blend, so even with a blend time of 0 the event comes
    // 0.5 seconds after the switch.
    co_await Engine::WaitForSeconds{Seconds(initialEaseInOutTime) + 0.5f};
    // No Cancelled check follows, because the routine has nothing left to do.
    FireOnCameraOldState();
}

// This and the methods below raise an event only when it has listeners, with this manager as the
// sender.
void StateDrivenCameraManager::FireOnCameraAtNewFollowTarget() {
    if (OnCameraAtNewFollowTarget.HasListeners()) OnCameraAtNewFollowTarget.Raise(*this);
}
void StateDrivenCameraManager::FireOnCameraAtOldFollowTarget() {
    if (OnCameraAtOldFollowTarget.HasListeners()) OnCameraAtOldFollowTarget.Raise(*this);
}
void StateDrivenCameraManager::FireOnCameraAtNewAimTarget() {
    if (OnCameraAtNewAimTarget.HasListeners()) OnCameraAtNewAimTarget.Raise(*this);
}
void StateDrivenCameraManager::FireOnCameraAtOldAimTarget() {
    if (OnCameraAtOldAimTarget.HasListeners()) OnCameraAtOldAimTarget.Raise(*this);
}
void StateDrivenCameraManager::FireOnCameraNewState() {
    if (OnCameraAtNewState.HasListeners()) OnCameraAtNewState.Raise(*this);
}
void StateDrivenCameraManager::FireOnCameraOldState() {
    if (OnCameraAtOldState.HasListeners()) OnCameraAtOldState.Raise(*this);
}

}  // namespace OrvaneCore::Managers
