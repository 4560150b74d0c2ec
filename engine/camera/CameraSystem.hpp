// Drives the main camera once a frame, in the Camera phase: updates every state-driven rig and every free
// virtual camera (one that is not a rig's child), takes the one with the highest priority (rigs first,
// then registration order, on a tie) and writes its pose into the main camera's transform and lens.
// Changing between rigs or free cameras cuts; blends belong to a rig. Damping runs on scaled time (a paused
// game holds its cameras still), blends on unscaled time (a pause never leaves a blend half-way).
// One per runtime, created when the first camera component wakes up.
#pragma once
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/camera/CameraPose.hpp"

namespace Engine {

class Runtime;
class Camera;
class VirtualCamera;
class StateDrivenCamera;
class Transform;

class CameraSystem {
public:
    explicit CameraSystem(Runtime& rt);
    ~CameraSystem();
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    // The system of the running runtime (created on first use); nullptr when no runtime runs.
    static CameraSystem* Current();

    void Register(Camera& camera);
    void Register(VirtualCamera& camera);
    void Register(StateDrivenCamera& rig);

    // See Camera::Main().
    Camera* MainCamera() const;

    // One Camera phase; the runtime calls it every frame.
    void Tick();

    // The rig or free camera that placed the main camera in the last phase (nullptr when none did).
    const StateDrivenCamera* DrivingRig() const { return _drivingRig.Get(); }
    const VirtualCamera* DrivingCamera() const { return _drivingCamera.Get(); }

private:
    Runtime& _rt;
    int _systemId = 0;
    std::vector<Ref<Camera>> _cameras;
    std::vector<Ref<VirtualCamera>> _virtualCameras;
    std::vector<Ref<StateDrivenCamera>> _rigs;
    std::vector<const Transform*> _rigTransforms;   // scratch of one phase
    Ref<StateDrivenCamera> _drivingRig;
    Ref<VirtualCamera> _drivingCamera;
};

}  // namespace Engine
