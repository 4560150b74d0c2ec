/*
 * Collects cameras and rigs as they register and turns them into one pose for the main camera on
 * each tick. A tick drops dead references, updates the rigs, then the virtual cameras that no rig
 * owns, and copies the pose of the winner. The lists hold Refs, so a component destroyed between
 * ticks reads as null until the next tick removes it.
 */
#include "engine/camera/CameraSystem.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/FatalError.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/camera/StateDrivenCamera.hpp"
#include "engine/camera/VirtualCamera.hpp"

namespace Engine {

CameraSystem::CameraSystem(Runtime& rt) : _rt(rt) {
    _systemId = _rt.AddSystem(FramePhase::Camera, "camera", [this] { Tick(); });
}

// The registered callback captures `this`, so it has to go before the object does.
CameraSystem::~CameraSystem() { _rt.RemoveSystem(_systemId); }

CameraSystem* CameraSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->Service<CameraSystem>() : nullptr;
}

void CameraSystem::Register(Camera& camera) { _cameras.emplace_back(&camera); }
void CameraSystem::Register(VirtualCamera& camera) { _virtualCameras.emplace_back(&camera); }
void CameraSystem::Register(StateDrivenCamera& rig) { _rigs.emplace_back(&rig); }

// A camera flagged or tagged as main wins at once; failing that, the first live one in
// registration order does. Null entries are skipped because this can run between two clean-ups.
Camera* CameraSystem::MainCamera() const {
    Camera* firstLive = nullptr;
    for (const Ref<Camera>& ref : _cameras) {
        Camera* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (c->isMain || c->gameObject().Tag() == "MainCamera") return c;
        if (!firstLive) firstLive = c;
    }
    return firstLive;
}

namespace {

template <class T>
void DropDead(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return r.Get() == nullptr; });
}


}  // namespace

void CameraSystem::Tick() {
    DropDead(_cameras);
    DropDead(_virtualCameras);
    DropDead(_rigs);

    const float dt = Time::DeltaTime();
    const float unscaledDt = Time::UnscaledDeltaTime();

    StateDrivenCamera* bestRig = nullptr;
    // Indexing, not iterators: a listener of a camera switch may wake up new cameras, which register here.
    for (size_t i = 0; i < _rigs.size(); ++i) {
        StateDrivenCamera* rig = _rigs[i].Get();
        if (!rig || !rig->IsActiveAndEnabled()) continue;
        try {
            rig->UpdateRig(dt, unscaledDt);
        } catch (const FatalError&) {
            // Passed on so that it ends the tick; any other std::exception costs only this rig its
            // update.
            throw;
        } catch (const std::exception& e) {
            Log::Error("StateDrivenCamera '" + rig->gameObject().Name() + "': " + e.what());
        }
        // This stands outside the try, so a rig that threw can still win with its last output. The
        // strict comparison keeps the earlier rig on a tie.
        if (rig->HasOutput() && (!bestRig || rig->priority > bestRig->priority)) bestRig = rig;
    }

    // A rig's child is driven by the rig, never on its own. Every live rig is registered here, so a camera
    // is a rig's child when its parent is one of these.
    _rigTransforms.clear();
    // Gathered after the rig loop so that rigs registered during it count. Disabled rigs count
    // too, which keeps their children from running as free cameras.
    for (const Ref<StateDrivenCamera>& rig : _rigs)
        if (rig) _rigTransforms.push_back(&rig->transform());
    VirtualCamera* bestCamera = nullptr;
    for (size_t i = 0; i < _virtualCameras.size(); ++i) {
        VirtualCamera* cam = _virtualCameras[i].Get();
        if (!cam || !cam->IsActiveAndEnabled()) continue;
        const Transform* parent = cam->transform().Parent();
        // Only the direct parent is compared, so a camera deeper below a rig is treated as free.
        if (parent && std::find(_rigTransforms.begin(), _rigTransforms.end(), parent) != _rigTransforms.end()) continue;
        cam->UpdateCameraState(dt);
        if (!bestCamera || cam->priority > bestCamera->priority) bestCamera = cam;
    }

    // Cleared before the choice, so both read null when there is no candidate.
    _drivingRig.Reset();
    _drivingCamera.Reset();
    CameraPose pose;
    // With a rig at 10, a free camera at 10 loses and one at 11 wins.
    if (bestRig && (!bestCamera || bestRig->priority >= bestCamera->priority)) {
        pose = bestRig->CurrentPose();
        _drivingRig.Reset(bestRig);
    } else if (bestCamera) {
        pose = bestCamera->Pose();
        _drivingCamera.Reset(bestCamera);
    } else {
        return;
    }

    Camera* main = MainCamera();
    if (!main || !pose.IsFinite()) return;
    Transform& t = main->transform();
    t.SetPosition(pose.position);
    t.SetRotation(pose.rotation);
    main->fieldOfView = pose.fieldOfView;
    main->nearClipPlane = pose.nearClipPlane;
    main->farClipPlane = pose.farClipPlane;
}

}  // namespace Engine
