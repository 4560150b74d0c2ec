/*
 * Chooses one child virtual camera at a time and lets a CameraBlender carry the output over to it.
 * State requests and priority picks both end in SwitchTo, which finds the blend, starts it and
 * raises the event; the output pose moves only when UpdateRig runs the blender. `_state` names the
 * current choice and is the "from" key when the next blend is looked up.
 */
#include "engine/camera/StateDrivenCamera.hpp"

#include <set>
#include <string>
#include <utility>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/CameraFieldCodecs.hpp"
#include "engine/camera/CameraSystem.hpp"
#include "engine/camera/VirtualCamera.hpp"

namespace Engine {

ORVANE_REGISTER_COMPONENT(StateDrivenCamera)

void StateDrivenCamera::Fields(FieldVisitor& v) {
    v.Field("selection", &StateDrivenCamera::selection);
    v.Field("priority", &StateDrivenCamera::priority);
    v.Field("follow", &StateDrivenCamera::follow);
    v.Field("lookAt", &StateDrivenCamera::lookAt);
    v.Field("states", &StateDrivenCamera::states);
    v.Field("initialState", &StateDrivenCamera::initialState);
    v.Field("defaultBlendTime", &StateDrivenCamera::defaultBlendTime);
    v.Field("defaultBlendStyle", &StateDrivenCamera::defaultBlendStyle);
    v.Field("customBlends", &StateDrivenCamera::customBlends);
}

void StateDrivenCamera::OnValidate(LoadContext& ctx) {
    {
        auto list = ctx.Enter("states");
        std::set<std::string> seen;
        for (size_t i = 0; i < states.size(); ++i) {
            auto entry = ctx.Enter(i);
            const CameraStateBinding& b = states[i];
            // CameraForState stops at the first match, so a second binding of the same name could
            // never be reached.
            if (b.state.empty()) ctx.Error("a state binding needs a state name");
            else if (!seen.insert(b.state).second) ctx.Error("state '" + b.state + "' is bound twice");
            if (b.camera.IsEmpty()) ctx.Error("state '" + b.state + "' has no camera");
        }
    }
    if (defaultBlendTime < 0.0f) {
        auto field = ctx.Enter("defaultBlendTime");
        ctx.Error("a blend time must not be negative");
    }
    auto list = ctx.Enter("customBlends");
    for (size_t i = 0; i < customBlends.size(); ++i) {
        auto entry = ctx.Enter(i);
        const CameraBlendDefinition& b = customBlends[i];
        if (b.from.empty() || b.to.empty())
            ctx.Error("a blend needs \"from\" and \"to\" (a name, or \"" + std::string(CameraBlendDefinition::AnyCamera) +
                      "\" for any)");
        if (b.time < 0.0f) ctx.Error("a blend time must not be negative");
    }
}

void StateDrivenCamera::Awake() {
    // There is no matching unregister: the system holds a Ref and drops it once the rig is gone.
    if (CameraSystem* system = CameraSystem::Current()) system->Register(*this);
}

// The fallback for pairs that customBlends does not cover, hence the wildcard on both ends. It is
// built from the fields at each switch, so changing them affects the next blend, not one already
// running.
CameraBlendDefinition StateDrivenCamera::DefaultBlend() const {
    CameraBlendDefinition d;
    d.from = d.to = std::string(CameraBlendDefinition::AnyCamera);
    d.style = defaultBlendStyle;
    d.time = defaultBlendTime;
    return d;
}

// Children without a virtual camera are left out, so an index into the result is not a child
// index: with children Light, A and B, index 0 is A.
std::vector<VirtualCamera*> StateDrivenCamera::ChildCameras() const {
    std::vector<VirtualCamera*> out;
    const Transform& t = transform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (auto* cam = t.GetChild(i)->gameObject().GetComponent<VirtualCamera>()) out.push_back(cam);
    return out;
}

VirtualCamera* StateDrivenCamera::CameraForState(std::string_view state) const {
    // A matching binding decides the result even when its camera is gone: the answer is then null,
    // and no child of the same name is tried.
    for (const CameraStateBinding& b : states)
        if (b.state == state) return b.camera.Get();
    const Transform& t = transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.GetChild(i)->gameObject();
        if (child.Name() == state)
            if (auto* cam = child.GetComponent<VirtualCamera>()) return cam;
    }
    return nullptr;
}

bool StateDrivenCamera::SetState(std::string_view state) {
    if (selection == CameraSelection::Priority) {
        Log::Warning("StateDrivenCamera '" + gameObject().Name() + "' picks its camera by priority; state '" +
                     std::string(state) + "' ignored");
        return false;
    }
    // Resolved before `_state` is touched, so a failed lookup leaves the rig as it was.
    VirtualCamera* cam = CameraForState(state);
    if (!cam) {
        Log::Warning("StateDrivenCamera '" + gameObject().Name() + "': no camera for state '" + std::string(state) + "'");
        return false;
    }
    // The name changes before SwitchTo raises its event, so a listener already reads the new one
    // from CurrentState. The old name is kept for the blend lookup.
    std::string from = std::exchange(_state, std::string(state));
    SwitchTo(cam, from, _state);
    return true;
}

bool StateDrivenCamera::SetState(int childIndex) {
    const std::vector<VirtualCamera*> children = ChildCameras();
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= children.size()) {
        Log::Warning("StateDrivenCamera '" + gameObject().Name() + "': no child camera at index " +
                     std::to_string(childIndex));
        return false;
    }
    VirtualCamera* cam = children[static_cast<size_t>(childIndex)];
    // Going through the name overload keeps one path for both calls, including its refusal on
    // Priority rigs. When several bindings share this camera, the first one gives the name.
    for (const CameraStateBinding& b : states)
        if (b.camera == cam) return SetState(std::string_view(b.state));
    return SetState(std::string_view(cam->gameObject().Name()));
}

void StateDrivenCamera::SwitchTo(VirtualCamera* camera, const std::string& fromKey, const std::string& toKey) {
    // Set even when the camera stays the same, so that a SetState made before the first UpdateRig
    // is not replaced by the initial state.
    _picked = true;
    VirtualCamera* previous = _blender.ActiveCamera();
    // Asking for the current camera again neither restarts its blend nor raises the event.
    if (camera == previous) return;
    const CameraBlendDefinition fallback = DefaultBlend();
    // Activated before the event, so listeners find the new camera in ActiveCamera.
    _blender.Activate(camera, FindCameraBlend(customBlends, fromKey, toKey, fallback));
    OnActiveCameraChanged.Raise(previous, camera);
}

void StateDrivenCamera::PickInitialState() {
    // Set before the attempt, so an initial state without a camera logs its warning once and not
    // on every frame.
    _picked = true;
    if (!initialState.empty()) {
        SetState(std::string_view(initialState));
        return;
    }
    if (!states.empty()) {
        SetState(std::string_view(states.front().state));
        return;
    }
    // The check spares a rig without child cameras the bad index warning.
    if (!ChildCameras().empty()) SetState(0);
}

const std::vector<Ref<VirtualCamera>>& StateDrivenCamera::CachedChildCameras() {
    const uint64_t parents = Scene::ParentChanges();
    const uint64_t cameras = VirtualCamera::Changes();
    // Both counters must match, since either a new parent or a camera coming or going can change
    // the list. The flag covers the first call, when the stored zeros could equal counters still
    // at zero.
    if (_childCamerasKnown && _childCamerasParents == parents && _childCamerasCameras == cameras) return _childCameras;
    _childCameras.clear();
    for (VirtualCamera* cam : ChildCameras()) _childCameras.emplace_back(cam);
    _childCamerasKnown = true;
    _childCamerasParents = parents;
    _childCamerasCameras = cameras;
    return _childCameras;
}

void StateDrivenCamera::PickByPriority() {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : CachedChildCameras()) {
        VirtualCamera* cam = ref.Get();
        // The strict comparison gives a tie to the earlier child: priorities 10, 20, 20 pick the
        // second.
        if (cam && cam->IsActiveAndEnabled() && (!best || cam->priority > best->priority)) best = cam;
    }
    // With no live child the output holds where it is.
    if (!best || best == _blender.ActiveCamera()) return;
    // Here the state is the object name of the child, so custom blends on a Priority rig are
    // matched by object names, not by binding names.
    std::string from = std::exchange(_state, best->gameObject().Name());
    SwitchTo(best, from, _state);
}

// The order matters: children move first, then the camera is picked, then the blender reads their
// poses, so the output belongs to this frame. Every active child is updated, not just the chosen
// one, because a running blend may still read an earlier camera.
void StateDrivenCamera::UpdateRig(float deltaTime, float unscaledDeltaTime) {
    Transform* inheritedFollow = follow.Get();
    Transform* inheritedLookAt = lookAt.Get();
    for (const Ref<VirtualCamera>& ref : CachedChildCameras()) {
        VirtualCamera* cam = ref.Get();
        if (cam && cam->IsActiveAndEnabled()) cam->UpdateCameraState(deltaTime, inheritedFollow, inheritedLookAt);
    }
    if (selection == CameraSelection::Priority) PickByPriority();
    else if (!_picked) PickInitialState();
    // A blend started by the pick above advances in this same call: with a step of 0.1 s, its
    // elapsed time is already 0.1 at its first output.
    _blender.Update(unscaledDeltaTime);
}

}  // namespace Engine
