/*
 * Points the limb at the hand and scales it to their distance in LateUpdate, working in the local
 * space of their common parent.
 */
#include "game/arms/ArmStretch.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"

namespace Game::Scripts::InGame::ArmSystem {

ORVANE_REGISTER_COMPONENT(ArmStretch)

void ArmStretch::Fields(Engine::FieldVisitor& v) {
    v.Field("limb", &ArmStretch::limb);
    v.Field("hand", &ArmStretch::hand);
}

void ArmStretch::OnValidate(Engine::LoadContext& ctx) {
    // LateUpdate subtracts the two local positions, which only means something when both are
    // measured from the same parent.
    if (!limb || !hand) ctx.Error("limb and hand are both required");
    else if (limb->Parent() != hand->Parent()) ctx.Error("limb and hand must share a parent");
}

void ArmStretch::LateUpdate() {
    Engine::Transform* l = limb.Get();
    Engine::Transform* h = hand.Get();
    if (!l || !h) return;
    const Engine::Vector3 d = h->LocalPosition() - l->LocalPosition();
    const float length = glm::length(d);
    // Below this distance there is no usable direction to divide out, so the limb keeps its last
    // pose. The negated test also catches a NaN length.
    if (!(length > 1e-4f)) return;
    // The wheel turns about X, so the hand never lies along it: X serves as the limb's up.
    l->SetLocalRotation(Engine::Math::LookRotation(d / length, Engine::Math::Right));
    Engine::Vector3 s = l->LocalScale();
    s.z = length;
    l->SetLocalScale(s);
}

}  // namespace Game::Scripts::InGame::ArmSystem
