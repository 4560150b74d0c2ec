/*
 * Keeps a collectable's number, labels and look in step while hands hit it, and answers when the
 * player runs into it. Awake chooses between two modes: with interactBullet set, each hit changes
 * count and then refreshes text and look; without it, the object is set up once as a plain
 * positive pick-up and hits are ignored.
 */
#include "game/doors/BaseCollectable.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextLabel.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/Hand.hpp"
#include "game/doors/DoorEffects.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/detectors/HandDetector.hpp"

namespace OrvaneGame::InGame::Interactable::Collectable {

ORVANE_REGISTER_COMPONENT(BaseCollectable)

void BaseCollectable::Fields(Engine::FieldVisitor& v) {
    BaseInteractable::Fields(v);
    v.Field("count", &BaseCollectable::count);
    v.Field("interactBullet", &BaseCollectable::interactBullet);
    v.Field("prefix", &BaseCollectable::prefix);
    v.Field("suffix", &BaseCollectable::suffix);
    v.Field("countTextList", &BaseCollectable::countTextList);
    v.Field("positiveObject", &BaseCollectable::positiveObject);
    v.Field("negativeObject", &BaseCollectable::negativeObject);
    v.Field("collectSfxData", &BaseCollectable::collectSfxData);
    v.Field("collectParticle", &BaseCollectable::collectParticle);
}

void BaseCollectable::Awake() {
    BaseInteractable::Awake();
    if (interactBullet) {
        SyncObjects();
        WriteCountText();
        return;
    }
    // The plain mode shows the positive look whatever count holds.
    if (Engine::GameObject* o = positiveObject.Get()) o->SetActive(true);
    if (Engine::GameObject* o = negativeObject.Get()) o->SetActive(false);
    for (const auto& ref : countTextList)
        if (Engine::TextLabel* label = ref.Get()) label->SetEnabled(false);
    // The detector has no use here, since HandTriggerEnter would return at once anyway.
    if (HandDetector* d = handDetector.Get()) Engine::Scene::Destroy(d);
}

// Zero counts as positive. Each object is switched only when its state differs, so hits that leave
// the sign alone do not toggle it: from -3, damage 2 gives -1 and changes nothing, and another 2
// gives 1 and swaps the looks.
void BaseCollectable::SyncObjects() {
    const bool negative = count < 0.0f;
    Engine::GameObject* pos = positiveObject.Get();
    Engine::GameObject* neg = negativeObject.Get();
    if (pos && pos->ActiveSelf() == negative) pos->SetActive(!negative);
    if (neg && neg->ActiveSelf() != negative) neg->SetActive(negative);
}

std::string BaseCollectable::CountText(float value) const {
    return prefix + OrvaneCore::Helpers::ToDisplayText(value) + suffix;
}

void BaseCollectable::WriteCountText() {
    const std::string text = CountText(count);
    for (const auto& ref : countTextList)
        if (Engine::TextLabel* label = ref.Get()) label->text = text;
}

// Does nothing at this level; a derived class can override it.
void BaseCollectable::DestroyYourself() {}

void BaseCollectable::HandTriggerEnter(Hand& hand) {
    if (!interactBullet) return;
    // Damage is added whatever the sign, and both refreshes must follow the addition because they
    // read count.
    count += hand.Damage();
    WriteCountText();
    SyncObjects();
}

void BaseCollectable::PlayerTriggerEnter(PlayerManager& player) {
    // The sound belongs to a count of 0 or more, while the particle below plays for either sign.
    if (count < 0.0f) player.TakeImpact(false, false);
    else if (collectSfxData) collectSfxData->PlaySfx();
    DoorSystem::DoorEffects::PlayLeftBehind(collectParticle.Get());
}

}  // namespace OrvaneGame::InGame::Interactable::Collectable
