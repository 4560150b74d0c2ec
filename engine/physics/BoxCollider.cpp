/*
 * Turns a box collider's fields and its object's transform into a world-space box shape, and
 * reports negative sizes both on validation and when the shape is computed.
 */
#include "engine/physics/BoxCollider.hpp"

#include "engine/content/Registration.hpp"
#include "engine/physics/ColliderFieldCodec.hpp"

namespace Engine {

ORVANE_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("size", &BoxCollider::size);
}

void BoxCollider::OnValidate(LoadContext& ctx) {
    if (size->x < 0.0f || size->y < 0.0f || size->z < 0.0f) {
        auto s = ctx.Enter("size");
        ctx.Error("a box collider's size must not be negative");
    }
}

Shape BoxCollider::ComputeShape(const Matrix4& localToWorld, const Quaternion& rotation, const Vector3& scale) const {
    if (size->x < 0.0f || size->y < 0.0f || size->z < 0.0f) WarnOnce(NegativeSize, "negative size used as its absolute value");
    Vector3 c(localToWorld * Vector4(center.Get(), 1.0f));
    // Taking absolute values lets mirrored objects work: a size of 2 under a scale of -3 gives a
    // half extent of 3.
    return Shape::Box(c, rotation, glm::abs(size.Get()) * glm::abs(scale) * 0.5f);
}

void BoxCollider::GetShapeInputs(ShapeInputs& out) const {
    out[0] = center->x;
    out[1] = center->y;
    out[2] = center->z;
    out[3] = size->x;
    out[4] = size->y;
    out[5] = size->z;
    // A box needs six inputs; the spare slots get a fixed value so that they never hold leftovers.
    out[6] = out[7] = 0.0f;
}

}  // namespace Engine
