// A box-shaped collider: road pieces, walls, doors and most trigger volumes.
#pragma once
#include "engine/physics/Collider.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;

class BoxCollider final : public Collider {
public:
    static void Fields(FieldVisitor& v);   // isTrigger, center, size
    void OnValidate(LoadContext& ctx);

    // Edge lengths in the object's own space; a negative one is used as its absolute value (with a
    // warning once), zero makes a flat box.
    ColliderField<Vector3> size{this, Vector3(1.0f)};

protected:
    Shape ComputeShape(const Matrix4& localToWorld, const Quaternion& rotation, const Vector3& scale) const override;
    void GetShapeInputs(ShapeInputs& out) const override;
};

}  // namespace Engine
