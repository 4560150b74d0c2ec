/*
 * Keeps a number that rises by one per slap on its ground button and applies the matching real
 * value to the figure that runs through. TriggerEnterWithHand counts, caps, recomputes the real
 * value through RealValueOf, then refreshes text and materials, so they agree after a slap.
 * TriggerEnterWithPlayer hands the stored real value to Apply once and shuts the button.
 * CommonFields lets a kind of door add its own fields to the shared ones.
 */
#include "game/doors/CountingDoor.hpp"

#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/content/Fields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/MaterialField.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/tween/Tweens.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/GroundButton.hpp"
#include "game/arms/Hand.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/detectors/PlayerDetector.hpp"

namespace Game::Scripts::InGame::Player {

void CountingDoor::CommonFields(Engine::FieldVisitor& v, void (*kindFields)(Engine::FieldVisitor&)) {
    v.Field("startValue", &CountingDoor::startValue);
    v.Field("maxValue", &CountingDoor::maxValue);
    // The kind's own fields are visited between the two numbers and the shared references, so that
    // order is fixed here.
    kindFields(v);
    v.Field("groundButton", &CountingDoor::groundButton);
    v.Field("playerDetector", &CountingDoor::playerDetector);
    v.Field("mAnimator", &CountingDoor::mAnimator);
    v.Field("valueTextField", &CountingDoor::valueTextField);
    v.Field("doorRenderer", &CountingDoor::doorRenderer);
    v.Field("doorPole", &CountingDoor::doorPole);
    v.Field("doorPlaneRenderer", &CountingDoor::doorPlaneRenderer);
    v.Field("doorIncreaseSfx", &CountingDoor::doorIncreaseSfx);
    v.Field("positiveDoorMat", &CountingDoor::positiveDoorMat);
    v.Field("positiveDoorPlaneMat", &CountingDoor::positiveDoorPlaneMat);
    v.Field("negativeDoorMat", &CountingDoor::negativeDoorMat);
    v.Field("negativeDoorPlaneMat", &CountingDoor::negativeDoorPlaneMat);
}

void CountingDoor::OnValidate(Engine::LoadContext& ctx) {
    if (!std::isfinite(maxValue) || maxValue == 0.0f) {
        // The amount at a number is a share of the maximum: a maximum of 0 has no share to give.
        auto s = ctx.Enter("maxValue");
        ctx.Error("maxValue must be a number other than 0");
    }
    if (!std::isfinite(startValue)) {
        auto s = ctx.Enter("startValue");
        ctx.Error("startValue must be a number");
    }
    if (!groundButton) {
        auto s = ctx.Enter("groundButton");
        ctx.Error("a counting door needs the ground button that counts its hands");
    }
    // The animator may be left empty, but one that is set must have both states this code fades
    // to.
    if (const Engine::Animator* animator = mAnimator.Get()) {
        auto s = ctx.Enter("mAnimator");
        animator->RequireNames(ctx, {HitState, CloseState}, {});
    }
}

void CountingDoor::Awake() {
    _buttonMover.Bind(gameObject(), groundButton.Get());
    PrepareValues();
    _canTriggerEnterWithHand = true;
    _currentValue = startValue;
    SetValueMaterials();
    SetValueText();
}

void CountingDoor::OnEnable() {
    if (auto* d = playerDetector.Get())
        _playerEnter = d->TriggerEnter.Add([this](OrvaneGame::Player::PlayerManager& p) { TriggerEnterWithPlayer(p); });
    if (auto* b = groundButton.Get())
        _handEnter = b->OnTriggerWithHand.Add([this](HandSystem::Hand& hand) { TriggerEnterWithHand(hand); });
}

void CountingDoor::OnDisable() {
    // A sound still waiting for its delay is cancelled, so it does not play from a disabled door.
    _increaseSfxTween.Kill();
    _playerEnter.Disconnect();
    _handEnter.Disconnect();
}

void CountingDoor::TriggerEnterWithHand(HandSystem::Hand&) {
    if (!_canTriggerEnterWithHand) return;
    _currentValue += 1.0f;   // one per slap, whatever the hand's damage or level
    if (doorIncreaseSfx) {
        // The callback holds its own copy of the sound instead of `this`, so it reads nothing from
        // the door when it fires.
        auto sfx = doorIncreaseSfx;
        _increaseSfxTween = Engine::Tweens::Get().DelayedCall(SfxDelaySeconds, [sfx] { sfx->PlaySfx(); }, true);
        _increaseSfxTween.SetLink(gameObject());
    }
    // With a maximum of 20, a count of 18.5 goes to 19.5, then 20.5 is cut to 20 and later slaps
    // are ignored. LimitValue is called only below the maximum.
    if (_currentValue >= maxValue) {
        _currentValue = maxValue;
        _canTriggerEnterWithHand = false;
    } else {
        LimitValue();
    }
    // Computed after the cap, so the figure gets the amount for the capped number.
    _currentRealValue = RealValueOf(_currentValue);
    SetValueText();
    SetValueMaterials();
    if (Engine::Animator* a = mAnimator.Get()) a->CrossFade(HitState, CrossFadeSeconds);
}

void CountingDoor::SetValueText() {
    // Cuts toward zero: 2.9 shows 2 and -1.5 shows -1.
    if (Engine::TextLabel* label = valueTextField.Get())
        label->text = OrvaneCore::Helpers::ToDisplayText(Engine::Math::ToIntChecked(std::trunc(_currentValue)));
}

void CountingDoor::SetValueMaterials() {
    const bool positive = _currentValue >= 0.0f;
    // Returns when the right sign is already painted, so materials are swapped only on a change,
    // as from -1 to 0; zero counts as positive. Two flags leave room for a state with neither set,
    // in which a call paints whichever sign applies.
    if (positive ? _isPositive : _isNegative) return;
    _isPositive = positive;
    _isNegative = !positive;
    const Engine::Material& frame = positive ? positiveDoorMat : negativeDoorMat;
    const Engine::Material& plane = positive ? positiveDoorPlaneMat : negativeDoorPlaneMat;
    if (Engine::MeshRenderer* r = doorRenderer.Get()) r->GetMaterial(0) = frame;
    if (Engine::MeshRenderer* r = doorPole.Get()) r->GetMaterial(0) = frame;
    if (Engine::MeshRenderer* r = doorPlaneRenderer.Get()) r->GetMaterial(0) = plane;
}

void CountingDoor::TriggerEnterWithPlayer(OrvaneGame::Player::PlayerManager& playerManager) {
    if (_disableTriggerWithPlayer) return;
    _disableTriggerWithPlayer = true;
    Apply(playerManager, _currentRealValue);
    playerManager.PlayBuffParticle();
    if (Engine::Animator* a = mAnimator.Get()) a->CrossFade(CloseState, CrossFadeSeconds);
    // The door is not destroyed here, so its button has to be shut separately.
    if (Utility::GroundButton* button = groundButton.Get()) {
        button->DestroyRangeTarget();
        button->DisableHandDetector();
    }
}

}  // namespace Game::Scripts::InGame::Player
