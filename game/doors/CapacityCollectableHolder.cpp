/*
 * Turns hand hits into a falling number and a matching count of dropped pieces. Awake fixes the
 * starting number and each piece's worth; while enabled, the hand detector feeds
 * TriggerEnterWithHand, which filters the hit and schedules TakeDamage a moment later. TakeDamage
 * lowers the number, drops the pieces now due and closes the block after the last one. The
 * figure's arrival closes it by another route, and both meet in CloseObj, which acts once.
 */
#include "game/doors/CapacityCollectableHolder.hpp"

#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/tween/Tweens.hpp"
#include "framework/analytics/DefaultValueKeys.hpp"
#include "framework/analytics/PublisherExtension.hpp"
#include "framework/analytics/RemoteKeys.hpp"
#include "framework/helpers/Mathc.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/mechanics/Mover.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/Hand.hpp"
#include "game/doors/CapacityCollectable.hpp"
#include "game/flow/RandomLevelRound.hpp"
#include "game/player/detectors/HandDetector.hpp"
#include "game/player/detectors/PlayerDetector.hpp"

namespace Game::Scripts::InGame::CapacitySystem {

ORVANE_REGISTER_COMPONENT(CapacityCollectableHolder)

void CapacityCollectableHolder::Fields(Engine::FieldVisitor& v) {
    v.Field("targetValue", &CapacityCollectableHolder::targetValue);
    v.Field("collectableXP", &CapacityCollectableHolder::collectableXP);
    v.Field("startMoveOnHit", &CapacityCollectableHolder::startMoveOnHit);
    v.Field("stopMoveOnHit", &CapacityCollectableHolder::stopMoveOnHit);
    v.Field("capacityCollectables", &CapacityCollectableHolder::capacityCollectables);
    v.Field("handDetector", &CapacityCollectableHolder::handDetector);
    v.Field("playerDetector", &CapacityCollectableHolder::playerDetector);
    v.Field("valueTextField", &CapacityCollectableHolder::valueTextField);
    v.Field("mAnimator", &CapacityCollectableHolder::mAnimator);
    v.Field("hitSfx", &CapacityCollectableHolder::hitSfx);
}

void CapacityCollectableHolder::OnValidate(Engine::LoadContext& ctx) {
    if (!(std::isfinite(targetValue) && targetValue > 0.0f)) {
        // The pieces break off in proportion to the number left of it: without a positive start there is
        // no proportion, and the block would be closed before the first hit.
        auto s = ctx.Enter("targetValue");
        ctx.Error("targetValue must be a positive number");
    }
    if (const Engine::Animator* animator = mAnimator.Get()) {
        auto s = ctx.Enter("mAnimator");
        animator->RequireNames(ctx, {HitState, CloseState}, {});
    }
}

int CapacityCollectableHolder::CapacityRandomIncreaseValue() {
    return OrvaneCore::Analytics::PublisherExtension::GetRemoteInt(OrvaneCore::Analytics::RemoteKeys::RandomCapacityIncreaseValue,
                                                              OrvaneCore::Analytics::DefaultValueKeys::RandomCapacityIncreaseValue);
}

// The product is formed in 64 bits, so a large round times a large step does not overflow int;
// round 3 with step 10 gives 30.
float CapacityCollectableHolder::RandomIncrease(int levelNumber, int authoredLevels, int randomLevels, int step) {
    return static_cast<float>(static_cast<long long>(OrvaneGame::Managers::RandomLevelRound::Of(levelNumber, authoredLevels, randomLevels)) *
                              step);
}

void CapacityCollectableHolder::Awake() {
    const int round = OrvaneGame::Managers::RandomLevelRound::Current();
    _isRandom = round > 0;
    // The increase goes into targetValue itself, since TakeDamage measures progress against it: 30
    // with round 2 and step 10 starts at 50, and half the pieces are off at 25.
    if (_isRandom) targetValue += static_cast<float>(static_cast<long long>(round) * CapacityRandomIncreaseValue());
    _currentValue = targetValue;
    _canInteract = true;
    SetValueTextField();
    for (const auto& piece : capacityCollectables)
        if (CapacityCollectable* c = piece.Get()) c->incrementValue = collectableXP;
    _mover.Reset(gameObject().GetComponent<OrvaneCore::CoreMechanics::StandardMechanics::Mover>());
    if (auto* mover = _mover.Get(); mover && stopMoveOnHit) mover->InitManuel();
}

void CapacityCollectableHolder::OnEnable() {
    if (auto* d = handDetector.Get())
        _handEnter = d->TriggerEnter.Add([this](HandSystem::Hand& hand) { TriggerEnterWithHand(hand); });
    if (auto* d = playerDetector.Get())
        _playerEnter = d->TriggerEnter.Add([this](OrvaneGame::Player::PlayerManager& p) { TriggerEnterWithPlayer(p); });
}

void CapacityCollectableHolder::OnDisable() {
    _handEnter.Disconnect();
    _playerEnter.Disconnect();
}

void CapacityCollectableHolder::SetValueTextField() {
    Engine::TextLabel* label = valueTextField.Get();
    if (!label) return;
    // Rounded up, so 0.4 still shows 1 and the label reads 0 only once nothing is left.
    label->text = OrvaneCore::Helpers::ToDisplayText(Engine::Math::ToIntChecked(std::ceil(_currentValue)));
}

void CapacityCollectableHolder::TriggerEnterWithHand(HandSystem::Hand& hand) {
    // TryRemember comes last, so a hand that may not interact yet is not remembered and can still
    // count later.
    if (!_canInteract || !hand.CanInteract() || !_triggeredHands.TryRemember(hand)) return;
    if (_disableInteractWithHand) return;
    hand.SetHitToObj(true);
    if (auto* mover = _mover.Get()) {
        // Stop runs before InitManuel, so with both flags set the first hit halts the mover and
        // then initialises it anew; the latches keep later hits from repeating either call.
        if (stopMoveOnHit && !_moverStopped) {
            _moverStopped = true;
            mover->Stop();
        }
        if (startMoveOnHit && !_moverStarted) {
            _moverStarted = true;
            mover->InitManuel();
        }
    }
    if (Engine::Animator* a = mAnimator.Get()) a->CrossFade(HitState, 0.0f);
    if (hitSfx) hitSfx->PlaySfx();
    // The damage is read now: by the time the number drops the hand may have been swapped or destroyed.
    const float damage = hand.Damage();
    Engine::Tweens::Get()
        .DelayedCall(DamageDelaySeconds, [this, damage] { TakeDamage(damage); }, true)
        .SetLink(gameObject());
}

void CapacityCollectableHolder::TakeDamage(float damage) {
    _currentValue = std::max(0.0f, _currentValue - damage);
    SetValueTextField();
    const int count = static_cast<int>(capacityCollectables.size());
    // The share of the number lost, scaled to the piece count: from 30 with 5 pieces, a hit of 6
    // leaves 24, which maps to 1 piece off, and 0 maps to all 5. An empty list gives 0 of 0, so
    // the first damage closes the block.
    const int n = Engine::Math::ToIntChecked(
        OrvaneCore::Helpers::Mathc::ClampedMap(_currentValue, targetValue, 0.0, 0.0, count));
    const Engine::Vector3 centre = transform().Position();
    // The counter only climbs, so a piece is dropped once, and one strong hit can drop several. An
    // empty reference still uses up its place.
    for (; _droppedSegmentCount < n; ++_droppedSegmentCount)
        if (CapacityCollectable* piece = capacityCollectables[_droppedSegmentCount].Get()) piece->Drop(centre);
    if (n == count && _canInteract) {
        _canInteract = false;
        CloseObj(false);
    }
}

// Leaves _canInteract alone: damage scheduled before the figure came can still lower the number
// and drop pieces, but cannot close the block twice.
void CapacityCollectableHolder::TriggerEnterWithPlayer(OrvaneGame::Player::PlayerManager&) {
    if (_triggeredWithPlayer) return;
    _triggeredWithPlayer = true;
    CloseObj(true);
}

void CapacityCollectableHolder::CloseObj(bool showText) {
    // The first caller wins, and the flag set below also turns later hands away. Worn down, the
    // block hides its label; reached by the figure, it keeps the number showing.
    if (_disableInteractWithHand) return;
    if (!showText)
        if (Engine::TextLabel* label = valueTextField.Get()) label->gameObject().SetActive(false);
    _disableInteractWithHand = true;
    if (Engine::Animator* a = mAnimator.Get()) a->CrossFade(CloseState, 0.2f);
}

}  // namespace Game::Scripts::InGame::CapacitySystem
