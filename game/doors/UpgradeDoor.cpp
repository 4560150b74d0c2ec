/*
 * Carries a door from loading to its removal. Awake copies the authored start value into the
 * running value and draws the board from it; after that HandTriggerEnter is the one place here
 * that moves the running value. haveObstacle is both an authored setting and live state: while it
 * is true, hits go to the shield, the inactive colours and the shield's hit sound are used, and
 * the pass effects stay off. PlayerTriggerEnter ends the door's life, and it still raises its
 * event and destroys the door when a shield is standing.
 */
#include "game/doors/UpgradeDoor.hpp"

#include <cmath>
#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MaterialField.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextLabel.hpp"
#include "framework/helpers/Mathc.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/Hand.hpp"
#include "game/doors/DoorObstacleAdapter.hpp"
#include "game/doors/UpgradeDoorDescriptions.hpp"

namespace OrvaneGame::InGame::Interactable::DoorSystem {

ORVANE_REGISTER_COMPONENT(UpgradeDoor)

namespace {
// A reference that yields nothing is skipped, so a door may leave out any of its meshes. Material
// slot 0 alone is replaced; further slots keep what they have.
void Paint(const Engine::Ref<Engine::MeshRenderer>& renderer, const Engine::Material& material) {
    if (Engine::MeshRenderer* r = renderer.Get()) r->GetMaterial(0) = material;
}
void Write(const Engine::Ref<Engine::TextLabel>& label, std::string text) {
    if (Engine::TextLabel* l = label.Get()) l->text = std::move(text);
}
}  // namespace

// Holds authored settings only. The running value, the first-shot flag and the hand memory are
// left out, so they start from their defaults and Awake has to set the running value.
void UpgradeDoor::Fields(Engine::FieldVisitor& v) {
    BaseInteractable::Fields(v);
    v.Field("doorStartValue", &UpgradeDoor::doorStartValue);
    v.Field("doorValueMultiplier", &UpgradeDoor::doorValueMultiplier);
    v.Field("doorPower", &UpgradeDoor::doorPower);
    v.Field("isLimited", &UpgradeDoor::isLimited);
    v.Field("maxDoorValue", &UpgradeDoor::maxDoorValue);
    v.Field("haveObstacle", &UpgradeDoor::haveObstacle);
    v.Field("obstacleHitCount", &UpgradeDoor::obstacleHitCount);
    v.Field("obstacleAdapter", &UpgradeDoor::obstacleAdapter);
    v.Field("doorIncreaseType", &UpgradeDoor::doorIncreaseType);
    v.Field("bulletHitType", &UpgradeDoor::bulletHitType);
    v.Field("upgradeType", &UpgradeDoor::upgradeType);
    v.Field("rangeMin", &UpgradeDoor::rangeMin);
    v.Field("rangeMax", &UpgradeDoor::rangeMax);
    v.Field("minPowerMultiplier", &UpgradeDoor::minPowerMultiplier);
    v.Field("maxPowerMultiplier", &UpgradeDoor::maxPowerMultiplier);
    v.Field("doorPowerMultiplier", &UpgradeDoor::doorPowerMultiplier);
    v.Field("upgradeDoorDescription", &UpgradeDoor::upgradeDoorDescription);
    v.Field("doorPlaneParent", &UpgradeDoor::doorPlaneParent);
    v.Field("doorBoardParent", &UpgradeDoor::doorBoardParent);
    v.Field("leftPoleParent", &UpgradeDoor::leftPoleParent);
    v.Field("rightPoleParent", &UpgradeDoor::rightPoleParent);
    v.Field("doorPlaneMeshRenderer", &UpgradeDoor::doorPlaneMeshRenderer);
    v.Field("doorBoardMeshRenderer", &UpgradeDoor::doorBoardMeshRenderer);
    v.Field("leftPoleMeshRenderer", &UpgradeDoor::leftPoleMeshRenderer);
    v.Field("rightPoleMeshRenderer", &UpgradeDoor::rightPoleMeshRenderer);
    v.Field("multiplierNotchMeshRenderer", &UpgradeDoor::multiplierNotchMeshRenderer);
    v.Field("positiveMaterial", &UpgradeDoor::positiveMaterial);
    v.Field("negativeMaterial", &UpgradeDoor::negativeMaterial);
    v.Field("deactiveMaterial", &UpgradeDoor::deactiveMaterial);
    v.Field("polePositiveMaterial", &UpgradeDoor::polePositiveMaterial);
    v.Field("poleNegativeMaterial", &UpgradeDoor::poleNegativeMaterial);
    v.Field("poleDeactiveMaterial", &UpgradeDoor::poleDeactiveMaterial);
    v.Field("doorValueText", &UpgradeDoor::doorValueText);
    v.Field("doorTitleText", &UpgradeDoor::doorTitleText);
    v.Field("doorMultiplierText", &UpgradeDoor::doorMultiplierText);
    v.Field("animator", &UpgradeDoor::animator);
    v.Field("playerEnterParticle", &UpgradeDoor::playerEnterParticle);
    v.Field("bulletEnterParticle", &UpgradeDoor::bulletEnterParticle);
    v.Field("playerEnterSfxData", &UpgradeDoor::playerEnterSfxData);
    v.Field("bulletEnterSfxData", &UpgradeDoor::bulletEnterSfxData);
    v.Field("obstacleBulletEnterSfxData", &UpgradeDoor::obstacleBulletEnterSfxData);
}

void UpgradeDoor::OnValidate(Engine::LoadContext& ctx) {
    if (haveObstacle && !obstacleAdapter) {
        auto s = ctx.Enter("obstacleAdapter");
        ctx.Error("a door that starts shielded needs its shield (haveObstacle is true)");
    }
    // The animator is optional, but one that is set is checked for the state name at load.
    if (const Engine::Animator* a = animator.Get()) {
        auto s = ctx.Enter("animator");
        a->RequireNames(ctx, {DoorEffects::BoingState}, {});
    }
}

void UpgradeDoor::Awake() {
    BaseInteractable::Awake();
    // Hits change this copy and leave doorStartValue as authored. It must be set before the first
    // hit, which adds its step to it.
    _currentDoorValue = doorStartValue;
    ValidateMaterials(doorStartValue);
    UpdateDoorValueText(doorStartValue);
    ValidateDoorTitle();
    ValidateMultiplierText();
    ValidateObstacle();
}

// Reads haveObstacle at the moment of the call, so a caller that drops the shield must clear the
// flag first. The plane and the frame follow the same rule but take from separate sets of
// materials.
void UpgradeDoor::ValidateMaterials(int value) {
    const bool shielded = haveObstacle;
    const Engine::Material& plane = shielded ? deactiveMaterial : value < 0 ? negativeMaterial : positiveMaterial;
    const Engine::Material& frame =
        shielded ? poleDeactiveMaterial : value < 0 ? poleNegativeMaterial : polePositiveMaterial;
    Paint(doorPlaneMeshRenderer, plane);
    Paint(doorBoardMeshRenderer, frame);
    Paint(leftPoleMeshRenderer, frame);
    Paint(rightPoleMeshRenderer, frame);
    Paint(multiplierNotchMeshRenderer, frame);
}

void UpgradeDoor::UpdateDoorValueText(int value) {
    // A plus is put only before values above zero: 5 gets one, while 0 and -5 get no sign added
    // here.
    Write(doorValueText, (value > 0 ? "+" : "") + OrvaneCore::Helpers::ToDisplayText(value));
}

void UpgradeDoor::ValidateDoorTitle() {
    Write(doorTitleText, upgradeDoorDescription ? upgradeDoorDescription->GetDescription(upgradeType) : std::string());
}

void UpgradeDoor::ValidateMultiplierText() {
    Write(doorMultiplierText,
          (doorValueMultiplier > 0.0f ? "+" : "") + OrvaneCore::Helpers::ToDisplayText(doorValueMultiplier));
}

// Makes the shield's parent object visible or hidden to match haveObstacle; a door without an
// adapter has nothing to switch.
void UpgradeDoor::ValidateObstacle() {
    if (!obstacleAdapter) return;
    if (Engine::GameObject* parent = obstacleAdapter->ObstacleParent()) parent->SetActive(haveObstacle);
}

// Draws the authored start value, not the running one, so calling it after hits would show an
// outdated number until the next counted hit.
void UpgradeDoor::ValidateDoorValue() {
    ValidateMaterials(doorStartValue);
    UpdateDoorValueText(doorStartValue);
}

void UpgradeDoor::ValidateDoorPowerMultiplier() {
    doorPowerMultiplier = static_cast<float>(OrvaneCore::Helpers::Mathc::ClampedMap(
        doorPower, rangeMin, rangeMax, minPowerMultiplier, maxPowerMultiplier));
}

// The mapping of ValidateDoorPowerMultiplier with its two ranges swapped, so that either number
// can be edited and the other derived from it.
void UpgradeDoor::ValidateDoorPowerSlider() {
    doorPower = static_cast<float>(OrvaneCore::Helpers::Mathc::ClampedMap(
        doorPowerMultiplier, minPowerMultiplier, maxPowerMultiplier, rangeMin, rangeMax));
}

void UpgradeDoor::BulletEnterEffects(const Engine::Vector3& bulletPosition) {
    // HandTriggerEnter calls this before it pops a piece, so the hit that brings the shield down
    // still plays the shield's sound.
    DoorEffects::PlaySfx(haveObstacle ? obstacleBulletEnterSfxData : bulletEnterSfxData);
    DoorEffects::PlayAt(bulletEnterParticle.Get(), bulletPosition);
    DoorEffects::Boing(animator.Get());
}

void UpgradeDoor::HandTriggerEnter(Hand& hand) {
    // A refused hand leaves no trace: no effects, no piece knocked off, no event and no change of
    // value.
    if (!DoorEffects::TakeHand(hand, _hands)) return;
    BulletEnterEffects(hand.transform().Position());

    if (haveObstacle) {
        DoorObstacleAdapter* shield = obstacleAdapter.Get();
        // The result of PopObstacle becomes the new flag, and a door whose adapter is gone counts
        // as unshielded from here on. The hit is used up either way: the return below keeps it
        // from moving the value or raising OnFirstShot, even when it ends the shield.
        haveObstacle = shield && shield->PopObstacle();
        if (!haveObstacle) ValidateMaterials(_currentDoorValue);
        return;
    }

    if (!_hasFirstShot) {
        // Set before raising, so a listener that leads to another hit cannot raise the event
        // twice. Listeners still see the value from before this hit, as the step is applied
        // further down.
        _hasFirstShot = true;
        OnFirstShot.Raise(*this);
    }
    // The sign comes from the door's type alone, the size from the multiplier and, in BulletDamage
    // mode, the hand's damage. A Negative door at 4 with multiplier 0.5 and damage 3 gets -3 * 0.5
    // + 4 = 2.5, floored to 2.
    float step = doorIncreaseType == DoorIncreaseType::Negative ? -1.0f : 1.0f;
    if (bulletHitType == BulletHitType::BulletDamage) step *= hand.Damage();
    // The step is added to the running whole value and the sum floored, so a fraction never carries over.
    int value = Engine::Math::ToIntChecked(
        std::floor(step * std::fabs(doorValueMultiplier) + static_cast<float>(_currentDoorValue)), _currentDoorValue);
    // The limit works on hits only: a Positive door at 9 with limit 10 and a step of 3 stops at
    // 10, while a start value beyond the limit stays on show until the first counted hit.
    if (isLimited) value = doorIncreaseType == DoorIncreaseType::Positive ? std::min(value, maxDoorValue)
                                                                           : std::max(value, maxDoorValue);
    // Must run before the running value is overwritten, since it compares old with new. Zero
    // counts as positive here, so going from -1 to 0 repaints and going from 1 to 0 does not.
    if ((value < 0) != (_currentDoorValue < 0)) ValidateMaterials(value);
    _currentDoorValue = value;
    UpdateDoorValueText(value);
}

void UpgradeDoor::PlayerTriggerEnter(PlayerManager& player) {
    RemoveAllListener();
    // The pass effects come first: a listener may take the door away (a coupled pair goes as one), and
    // nothing here touches the door after its event.
    PlayerEnterEffects(player);
    // Kept on the stack, so it can still be asked after a listener has destroyed the door; it then
    // yields null and the door is not destroyed a second time.
    const Engine::Ref<Engine::GameObject> self(&gameObject());
    OnPlayerEnter.Raise();
    DoorEffects::ResetPitch();
    if (Engine::GameObject* obj = self.Get()) Engine::Scene::Destroy(obj);
}

void UpgradeDoor::PlayerEnterEffects(PlayerManager&) {
    // Running through a shielded door is silent and shows no particles, though the caller still
    // raises the pass event.
    if (haveObstacle) return;
    DoorEffects::PlaySfx(playerEnterSfxData);
    DoorEffects::ResetPitch();
    DoorEffects::PlayLeftBehind(playerEnterParticle.Get());
}

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
