/*
 * Sets the pitch of one required target transform to the angle a caller passes in.
 */
#include "game/arms/PlayerRotator.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"

namespace Game::Scripts::InGame::Utility {

ORVANE_REGISTER_COMPONENT(PlayerRotator)

void PlayerRotator::Fields(Engine::FieldVisitor& v) { v.Field("targetTransform", &PlayerRotator::targetTransform); }

void PlayerRotator::OnValidate(Engine::LoadContext& ctx) {
    if (!targetTransform) ctx.Error("targetTransform is required: it is the wheel that turns");
}

void PlayerRotator::Rotate(float angle) {
    // The angle replaces the old one: two calls with 30 leave the wheel at 30, not 60.
    if (Engine::Transform* wheel = targetTransform.Get()) wheel->SetLocalRotation(Engine::Math::Euler(angle, 0.0f, 0.0f));
}

}  // namespace Game::Scripts::InGame::Utility
