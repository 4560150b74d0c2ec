/*
 * Construct instantiates the blueprint and constructs the camera manager at once; the two
 * initialisation hooks then reach it through the stored reference. Construct must therefore run
 * first: while that reference is empty, as when creation is switched off, the hooks do nothing.
 */
#include "framework/presentation/CameraConstructor.hpp"

#include "engine/content/Fields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"

namespace OrvaneCore::Managers {

ORVANE_REGISTER_COMPONENT(CameraConstructor)

void CameraConstructor::Fields(Engine::FieldVisitor& v) {
    v.Field("dontCreateCameraManager", &CameraConstructor::dontCreateCameraManager);
    v.Field("cameraManagerBlueprint", &CameraConstructor::cameraManagerBlueprint);
}

void CameraConstructor::OnValidate(Engine::LoadContext& ctx) {
    if (dontCreateCameraManager || !cameraManagerBlueprint.IsEmpty()) return;
    auto s = ctx.Enter("cameraManagerBlueprint");
    ctx.Error("no camera manager template is set (and dontCreateCameraManager is off)");
}

void CameraConstructor::Construct() {
    // Comes before the early returns, so this manager is registered even when no camera manager is
    // made.
    MakeSingleton<CameraConstructor>();
    if (dontCreateCameraManager) return;
    if (cameraManagerBlueprint.IsEmpty()) {
        Engine::Log::Error("CameraConstructor has no camera manager blueprint");
        return;
    }
    // No parent: the camera rig lives at the scene root.
    Engine::GameObject& clone = gameObject().scene().Instantiate(cameraManagerBlueprint.name, nullptr);
    // A clone without a CameraManagerBase leaves the reference empty, which every later use tests
    // for.
    _camManager.Reset(clone.GetComponent<CameraManagerBase>());
    if (auto* cam = _camManager.Get()) cam->Construct();
}

void CameraConstructor::StartInitialization() {
    if (auto* cam = _camManager.Get()) cam->StartInitialization();
}

void CameraConstructor::EndInitialization() {
    if (auto* cam = _camManager.Get()) cam->EndInitialization();
}

}  // namespace OrvaneCore::Managers
