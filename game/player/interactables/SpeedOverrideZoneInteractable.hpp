// A stretch of road where the runner moves at a fixed speed; leaving it gives the runner its own speed back.
#pragma once
#include "game/player/interactables/BaseInteractable.hpp"

namespace OrvaneGame::InGame::Interactable {

class SpeedOverrideZoneInteractable final : public BaseInteractable {
public:
    static void Fields(Engine::FieldVisitor& v);   // playerDetector, speedValue

    void PlayerTriggerEnter(PlayerManager& player) override;
    void PlayerTriggerExit(PlayerManager& player) override;

    float speedValue = 0.0f;
};

}  // namespace OrvaneGame::InGame::Interactable
