// One hand picture on a hand door. Doors stand in the world, where there is no interface canvas, so the
// picture is a flat mesh in the door's frame that takes the colour of the hand level's picture.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
class MeshRenderer;
namespace UI {
struct Sprite;
}
}  // namespace Engine

namespace Game::Scripts::InGame::Player {

class HandDoorImageHolder final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // handImage

    Engine::MeshRenderer* HandImage() const { return handImage.Get(); }
    // Shows `sprite` (its colour) on the picture; nothing happens without a picture or a sprite.
    void Show(const Engine::UI::Sprite* sprite);

    Engine::Ref<Engine::MeshRenderer> handImage;
};

}  // namespace Game::Scripts::InGame::Player
