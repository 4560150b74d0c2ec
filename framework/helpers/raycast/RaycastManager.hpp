// Lets scene objects react to being touched in the 3-D world. On each press it casts a sphere from the main
// camera through the pointer once per kind of touch in its catalog, picks one touched object per kind (the
// highest order, then the nearest; an ignore-marked object hides everything behind it) and forwards the
// press, the hold and the release to that object.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "framework/core/ManagerBase.hpp"
#include "framework/helpers/raycast/RaycastCatalog.hpp"

namespace Engine {
class Camera;
class FieldVisitor;
}  // namespace Engine

namespace OrvaneCore::Essential::RaycastSystem {

class IRaycastable;

class RaycastManager final : public OrvaneCore::Managers::ManagerBase {
public:
    static constexpr int RaycastIgnoreOrder = -12345;

    static void Fields(Engine::FieldVisitor& v);   // raycastCatalogBlueprint

    // Registers the manager, takes its working copy of the catalog and the main camera.
    void Construct() override;
    // The engine's primary pointer: a press starts a touch, a held pointer (also on the press frame, after
    // the start) performs it, a release ends it.
    void Update() override;

    void StartTouch(const Engine::Vector3& mousePos);
    void PerformingTouch(const Engine::Vector3& mousePos);
    void EndTouch(const Engine::Vector3& mousePos);
    bool IsRaycastHittingUIObject(const Engine::Vector2& position) const;

    // The working catalog (nullptr before Construct or without a blueprint).
    RaycastCatalog* Catalog() const { return _raycastCatalog.get(); }

    std::shared_ptr<RaycastCatalog> raycastCatalogBlueprint;

private:
    // The camera kept since Construct, or the main camera now when that one has gone (the camera rig may
    // be made after this manager).
    Engine::Camera* MainCamera();
    void Pick(RaycastItem& item, const Engine::Vector3& cameraPos, size_t hitCount, const Engine::Vector3& mousePos);

    std::shared_ptr<RaycastCatalog> _raycastCatalog;
    Engine::Ref<Engine::Camera> _mainCamera;
    // Reused by every press: (distance from the camera to the hit point, the object hit).
    std::vector<std::pair<float, IRaycastable*>> _records;
};

}  // namespace OrvaneCore::Essential::RaycastSystem
