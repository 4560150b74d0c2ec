/*
 * Tints a hand door's picture with a sprite's colour; HandDoor calls Show on its listed pictures
 * at the start and after a level-up.
 */
#include "game/doors/HandDoorImageHolder.hpp"

#include "engine/content/Registration.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Sprite.hpp"

namespace Game::Scripts::InGame::Player {

ORVANE_REGISTER_COMPONENT(HandDoorImageHolder)

void HandDoorImageHolder::Fields(Engine::FieldVisitor& v) { v.Field("handImage", &HandDoorImageHolder::handImage); }

void HandDoorImageHolder::Show(const Engine::UI::Sprite* sprite) {
    if (Engine::MeshRenderer* r = handImage.Get(); r && sprite) r->SetColor(sprite->color);
}

}  // namespace Game::Scripts::InGame::Player
