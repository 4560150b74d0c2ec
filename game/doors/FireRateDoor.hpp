// A door that makes the wheel turn faster (or, below zero, slower): its number counts slaps on its button,
// and at its maximum it takes `realSecondsAtMax` seconds (at most 1) off every turn.
#pragma once
#include "game/doors/CountingDoor.hpp"

namespace Game::Scripts::InGame::Player {

class FireRateDoor final : public CountingDoor {
public:
    static constexpr float MaxSecondsAtMax = 1.0f;

    static void Fields(Engine::FieldVisitor& v);

    float realSecondsAtMax = 0.5f;

protected:
    void PrepareValues() override;
    void LimitValue() override;
    float RealValueOf(float value) const override;
    void Apply(OrvaneGame::Player::PlayerManager& playerManager, float amount) override;
};

}  // namespace Game::Scripts::InGame::Player
