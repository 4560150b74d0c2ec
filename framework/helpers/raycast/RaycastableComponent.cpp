/*
 * Ties a component's registration as IRaycastable to its enabled state, so a disabled one can no
 * longer be picked or resolved.
 */
#include "framework/helpers/raycast/RaycastableComponent.hpp"

#include "engine/content/Fields.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"

namespace OrvaneCore::Essential::RaycastSystem {

using OrvaneCore::Helpers::OrvaneObjectHelper;

void RaycastableComponent::Fields(Engine::FieldVisitor& v) { v.Field("raycastOrder", &RaycastableComponent::raycastOrder); }

void RaycastableComponent::OnEnable() {
    // Must be the game object's id, because picking looks objects up by the hit collider's game
    // object.
    _instanceId = gameObject().GetInstanceID();
    OrvaneObjectHelper::AddObj<IRaycastable>(*this);
}

void RaycastableComponent::OnDisable() { OrvaneObjectHelper::RemoveObj<IRaycastable>(*this); }

}  // namespace OrvaneCore::Essential::RaycastSystem
