// A door that lengthens (or, below zero, shortens) the wheel's reach: its number counts slaps on its button,
// and `realValuePercent` percent of the number is added to the range.
#pragma once
#include "game/doors/CountingDoor.hpp"

namespace Game::Scripts::InGame::Player {

class RangeDoor final : public CountingDoor {
public:
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    float realValuePercent = 50.0f;
    // Read-outs for designers: the range the start and the maximum stand for.
    float realStartValue = 0.0f;
    float realMaxValue = 0.0f;

protected:
    float RealValueOf(float value) const override { return value * realValuePercent / 100.0f; }
    void Apply(OrvaneGame::Player::PlayerManager& playerManager, float amount) override;
};

}  // namespace Game::Scripts::InGame::Player
