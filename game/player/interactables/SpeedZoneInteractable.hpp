// A stretch of road that speeds the runner up once, the first time the runner enters it.
#pragma once
#include "game/player/interactables/BaseInteractable.hpp"

namespace OrvaneGame::InGame::Interactable {

class SpeedZoneInteractable final : public BaseInteractable {
public:
    static void Fields(Engine::FieldVisitor& v);   // playerDetector, power, duration

    void PlayerTriggerEnter(PlayerManager& player) override;

    float power = 0.0f;      // added to the target speed while the boost lasts
    float duration = 0.0f;   // seconds of real time
};

}  // namespace OrvaneGame::InGame::Interactable
