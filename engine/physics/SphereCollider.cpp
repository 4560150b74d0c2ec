/*
 * Turns a sphere collider's local centre and radius into a world-space Shape. Validation reports a
 * negative radius as an error, while ComputeShape still copes with one by taking its size.
 */
#include "engine/physics/SphereCollider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/physics/ColliderFieldCodec.hpp"

namespace Engine {

ORVANE_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", &SphereCollider::radius);
}

void SphereCollider::OnValidate(LoadContext& ctx) {
    if (radius < 0.0f) {
        auto s = ctx.Enter("radius");
        ctx.Error("a sphere collider's radius must not be negative");
    }
}

Shape SphereCollider::ComputeShape(const Matrix4& localToWorld, const Quaternion&, const Vector3& scale) const {
    if (radius < 0.0f) WarnOnce(NegativeSize, "negative radius used as its absolute value");
    Vector3 s = glm::abs(scale);
    Vector3 c(localToWorld * Vector4(center.Get(), 1.0f));
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 under scale (1, -3, 2)
    // gives 0.5 * 3 = 1.5.
    return Shape::Sphere(c, std::fabs(radius) * std::max({s.x, s.y, s.z}));
}

void SphereCollider::GetShapeInputs(ShapeInputs& out) const {
    out[0] = center->x;
    out[1] = center->y;
    out[2] = center->z;
    out[3] = radius;
    // Zeroed so that no slot keeps a stale value.
    out[4] = out[5] = out[6] = out[7] = 0.0f;
}

}  // namespace Engine
