/*
 * Turns a capsule collider's fields and its object's transform into a world-space capsule shape,
 * falling back to usable values where the fields are out of range.
 */
#include "engine/physics/CapsuleCollider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/physics/ColliderFieldCodec.hpp"

namespace Engine {

ORVANE_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", &CapsuleCollider::radius);
    v.Field("height", &CapsuleCollider::height);
    v.Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::OnValidate(LoadContext& ctx) {
    if (radius < 0.0f) {
        auto s = ctx.Enter("radius");
        ctx.Error("a capsule collider's radius must not be negative");
    }
    if (height < 0.0f) {
        auto s = ctx.Enter("height");
        ctx.Error("a capsule collider's height must not be negative");
    }
}

Shape CapsuleCollider::ComputeShape(const Matrix4& localToWorld, const Quaternion& rotation,
                                    const Vector3& scale) const {
    if (radius < 0.0f || height < 0.0f) WarnOnce(NegativeSize, "negative radius or height used as its absolute value");
    int axis = static_cast<int>(direction.Get());
    // The axis indexes three-component vectors below, so it has to be within 0 to 2 from here on.
    if (axis < 0 || axis > 2) {
        WarnOnce(BadDirection, "direction must be X, Y or Z; Y is used");
        axis = 1;
    }
    Vector3 s = glm::abs(scale);
    // The cross-section stays round, so the larger of the two sideways scales sets the radius.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::fabs(radius) * across;
    float halfHeight = std::fabs(height) * 0.5f * s[axis];
    Vector3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    Vector3 c(localToWorld * Vector4(center.Get(), 1.0f));
    // The height includes both caps. With height 2, radius 0.5 and scale (1, 3, 2) along Y, r is 1
    // and halfHeight 3, which leaves 2. If the caps use up the height, the result is 0, a sphere.
    return Shape::Capsule(c, rotation * localAxis, std::max(0.0f, halfHeight - r), r);
}

void CapsuleCollider::GetShapeInputs(ShapeInputs& out) const {
    out[0] = center->x;
    out[1] = center->y;
    out[2] = center->z;
    out[3] = radius;
    out[4] = height;
    out[5] = static_cast<float>(static_cast<int32_t>(direction.Get()));
    out[6] = out[7] = 0.0f;
}

}  // namespace Engine
