// The manager that owns the camera manager: it creates it from its blueprint (outside every manager list)
// and forwards the initialisation hooks to it.
#pragma once
#include "engine/core/Ref.hpp"
#include "engine/content/TemplateRef.hpp"
#include "framework/presentation/CameraManagerBase.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}

namespace OrvaneCore::Managers {

class CameraConstructor : public ManagerBase {
public:
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    void Construct() override;
    void StartInitialization() override;
    void EndInitialization() override;

    CameraManagerBase* CameraManager() const { return _camManager.Get(); }

    bool dontCreateCameraManager = false;
    Engine::TemplateRef<CameraManagerBase> cameraManagerBlueprint;

private:
    Engine::Ref<CameraManagerBase> _camManager;
};

}  // namespace OrvaneCore::Managers
