// A sphere-shaped collider: hands, pick-ups and round trigger ranges.
#pragma once
#include "engine/physics/Collider.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;

class SphereCollider final : public Collider {
public:
    static void Fields(FieldVisitor& v);   // isTrigger, center, radius
    void OnValidate(LoadContext& ctx);

    // In the object's own space, scaled by the largest axis of its lossy scale. A negative radius is used
    // as its absolute value (with a warning once).
    ColliderField<float> radius{this, 0.5f};

protected:
    Shape ComputeShape(const Matrix4& localToWorld, const Quaternion& rotation, const Vector3& scale) const override;
    void GetShapeInputs(ShapeInputs& out) const override;
};

}  // namespace Engine
