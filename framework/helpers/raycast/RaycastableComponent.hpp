// Base of touchable scene components: keeps the order designers set and registers the component under
// IRaycastable while it is enabled, so the raycast manager finds it from the collider a touch hit.
#pragma once
#include "engine/core/Component.hpp"
#include "framework/helpers/raycast/IRaycastable.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::Essential::RaycastSystem {

class RaycastableComponent : public Engine::Component, public IRaycastable {
public:
    static void Fields(Engine::FieldVisitor& v);   // raycastOrder

    Engine::InstanceId InstanceID() const override { return _instanceId; }
    void SetInstanceID(Engine::InstanceId id) override { _instanceId = id; }
    int RaycastOrder() const override { return raycastOrder; }
    void SetRaycastOrder(int order) override { raycastOrder = order; }

    void OnEnable() override;
    void OnDisable() override;

    int raycastOrder = 0;

protected:
    RaycastableComponent() = default;
    explicit RaycastableComponent(int order) : raycastOrder(order) {}

private:
    Engine::InstanceId _instanceId = 0;
};

}  // namespace OrvaneCore::Essential::RaycastSystem
