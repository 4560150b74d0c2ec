// The counted pick-up the levels use: collected once, with a sound for its sign, and gone a moment later.
#pragma once
#include <memory>

#include "game/doors/BaseCollectable.hpp"

namespace OrvaneGame::InGame::Interactable::Collectable {

class DefaultCollectable final : public BaseCollectable {
public:
    static constexpr float DestroyDelay = 0.1f;

    // BaseCollectable's fields, collectSfxDataPositive, collectSfxDataNegative
    static void Fields(Engine::FieldVisitor& v);

    void PlayerTriggerEnter(PlayerManager& player) override;
    void DestroyYourself() override;

    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> collectSfxDataPositive;   // optional
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> collectSfxDataNegative;   // optional
};

}  // namespace OrvaneGame::InGame::Interactable::Collectable
