// A camera rig whose child virtual cameras take turns: by named state (each state bound to a camera), or by
// priority (the highest-priority active and enabled child wins). Every switch blends from the current
// output to the new camera over the default blend, or the designer's blend for that pair of states.
// Blends run on unscaled time: a pause of the game (time scale 0) never leaves the picture half-way.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/content/EnumNames.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "engine/camera/CameraBlend.hpp"
#include "engine/camera/CameraBlender.hpp"
#include "engine/camera/CameraPose.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;
class Transform;
class VirtualCamera;

enum class CameraSelection : int32_t { State, Priority };

struct CameraStateBinding {
    std::string state;
    Ref<VirtualCamera> camera;
};

class StateDrivenCamera final : public Component {
public:
    // selection, priority, follow, lookAt, states, initialState, defaultBlendTime, defaultBlendStyle,
    // customBlends
    static void Fields(FieldVisitor& v);
    void OnValidate(LoadContext& ctx);

    // Switches to the camera bound to `state` (a binding in `states`, else the child camera whose object has
    // that name). Switching to the current camera changes only the state name. An unknown state logs a
    // warning, changes nothing and returns false. Priority rigs ignore states.
    bool SetState(std::string_view state);
    // Switches to the child camera at `childIndex` in ChildCameras(); its state is its binding's name, or
    // its object's name when no binding names it.
    bool SetState(int childIndex);
    const std::string& CurrentState() const { return _state; }

    // The virtual cameras on the direct children, in child order, inactive ones included.
    std::vector<VirtualCamera*> ChildCameras() const;
    VirtualCamera* CameraForState(std::string_view state) const;

    VirtualCamera* ActiveCamera() const { return _blender.ActiveCamera(); }
    bool IsBlending() const { return _blender.IsBlending(); }
    float BlendProgress() const { return _blender.BlendProgress(); }
    bool HasOutput() const { return _blender.HasOutput(); }
    // The blended pose of the last Camera phase.
    const CameraPose& CurrentPose() const { return _blender.Output(); }
    CameraBlendDefinition DefaultBlend() const;

    // (previous camera or nullptr, new camera or nullptr), raised at every switch to another camera.
    EventList<VirtualCamera*, VirtualCamera*> OnActiveCameraChanged;

    // The rig's part of the Camera phase: updates the active child cameras (damping on `deltaTime`), picks
    // the camera (priority rigs, or the first state), then advances the blend by `unscaledDeltaTime`.
    void UpdateRig(float deltaTime, float unscaledDeltaTime);

    void Awake() override;

    CameraSelection selection = CameraSelection::State;
    int priority = 10;               // against other rigs and free virtual cameras
    Ref<Transform> follow;           // for child cameras that have no follow target of their own
    Ref<Transform> lookAt;           // for child cameras that have no look-at target of their own
    std::vector<CameraStateBinding> states;
    std::string initialState;        // empty: the first binding, else the first child camera
    float defaultBlendTime = 0.5f;   // seconds; 0 cuts
    CameraBlendStyle defaultBlendStyle = CameraBlendStyle::EaseInOut;
    std::vector<CameraBlendDefinition> customBlends;

private:
    // The camera on each direct child that has one, in child order, kept until a parent changes anywhere or a
    // virtual camera wakes up or goes (a destroyed one reads as null).
    const std::vector<Ref<VirtualCamera>>& CachedChildCameras();
    void SwitchTo(VirtualCamera* camera, const std::string& fromKey, const std::string& toKey);
    void PickInitialState();
    void PickByPriority();

    CameraBlender _blender;
    std::vector<Ref<VirtualCamera>> _childCameras;
    uint64_t _childCamerasParents = 0;
    uint64_t _childCamerasCameras = 0;
    bool _childCamerasKnown = false;
    std::string _state;
    bool _picked = false;   // a camera was chosen (by a switch or the initial state)
};

}  // namespace Engine

ORVANE_ENUM_NAMES(Engine::CameraSelection, {Engine::CameraSelection::State, "State"},
                  {Engine::CameraSelection::Priority, "Priority"})
