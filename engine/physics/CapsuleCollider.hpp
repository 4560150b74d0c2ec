// A capsule-shaped collider (a cylinder with round caps): the runner's figure and long arms.
#pragma once
#include <cstdint>

#include "engine/content/EnumNames.hpp"
#include "engine/physics/Collider.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;

// The object's own axis the capsule's length runs along.
enum class CapsuleDirection : int32_t { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
public:
    static void Fields(FieldVisitor& v);   // isTrigger, center, radius, height, direction
    void OnValidate(LoadContext& ctx);

    // Radius scales with the larger of the two scale axes across the capsule; height (caps included, never
    // less than the diameter) with the scale along it. Negative values are used as their absolute value.
    ColliderField<float> radius{this, 0.5f};
    ColliderField<float> height{this, 2.0f};
    ColliderField<CapsuleDirection> direction{this, CapsuleDirection::Y};

protected:
    Shape ComputeShape(const Matrix4& localToWorld, const Quaternion& rotation, const Vector3& scale) const override;
    void GetShapeInputs(ShapeInputs& out) const override;
};

}  // namespace Engine

ORVANE_ENUM_NAMES(Engine::CapsuleDirection, {Engine::CapsuleDirection::X, "X"}, {Engine::CapsuleDirection::Y, "Y"},
                  {Engine::CapsuleDirection::Z, "Z"})
