// A counted pick-up on the road: it carries a signed number, shown on its labels, that hands thrown into it
// raise by their damage; it wears a positive look from 0 up and a negative one below, and the runner
// collects it by running through it (a negative one jolts the runner).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "game/player/interactables/BaseInteractable.hpp"

namespace Engine {
class FieldVisitor;
class GameObject;
class ParticleSystem;
class TextLabel;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}

namespace OrvaneGame::InGame::Interactable::Collectable {

class BaseCollectable : public BaseInteractable {
public:
    // playerDetector, handDetector, count, interactBullet, prefix, suffix, countTextList, positiveObject,
    // negativeObject, collectSfxData, collectParticle
    static void Fields(Engine::FieldVisitor& v);

    // Listens as every interactable does; without interactBullet hands pass through it and no number shows.
    void Awake() override;

    void PlayerTriggerEnter(PlayerManager& player) override;
    void HandTriggerEnter(Hand& hand) override;

    // The look that suits the number's sign.
    void SyncObjects();
    // Every label: prefix, the number as the player reads it ('.' as decimal point in every language), suffix.
    virtual void WriteCountText();
    virtual void DestroyYourself();

    // The label text for `value`.
    std::string CountText(float value) const;

    float count = 0.0f;
    bool interactBullet = true;
    std::string prefix;
    std::string suffix;
    std::vector<Engine::Ref<Engine::TextLabel>> countTextList;
    Engine::Ref<Engine::GameObject> positiveObject;
    Engine::Ref<Engine::GameObject> negativeObject;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> collectSfxData;   // optional
    // Optional: bursts where the figure collects it, and outlives the pick-up.
    Engine::Ref<Engine::ParticleSystem> collectParticle;
};

}  // namespace OrvaneGame::InGame::Interactable::Collectable
