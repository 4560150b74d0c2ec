/*
 * Wires a pressable button to its two detectors and to an optional mover. Enabling subscribes to
 * hand and player triggers; disabling drops both. A hand press may stop or start the mover, then
 * goes out through OnTriggerWithHand, the sound and the hit animation. The player's trigger closes
 * the button for good, since _triggerEnterWithPlayer is set there and not cleared again. SetMover
 * has to come before InitMover if the button is to use another object's mover.
 */
#include "game/arms/GroundButton.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "framework/mechanics/Mover.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/Hand.hpp"
#include "game/player/detectors/HandDetector.hpp"
#include "game/player/detectors/PlayerDetector.hpp"

namespace Game::Scripts::InGame::Utility {

ORVANE_REGISTER_COMPONENT(GroundButton)

void GroundButton::Fields(Engine::FieldVisitor& v) {
    v.Field("startMoveOnHit", &GroundButton::startMoveOnHit);
    v.Field("stopMoveOnHit", &GroundButton::stopMoveOnHit);
    v.Field("handDetector", &GroundButton::handDetector);
    v.Field("playerDetector", &GroundButton::playerDetector);
    v.Field("mAnimator", &GroundButton::mAnimator);
    v.Field("rangeTarget", &GroundButton::rangeTarget);
    v.Field("hitSfxData", &GroundButton::hitSfxData);
}

void GroundButton::OnValidate(Engine::LoadContext& ctx) {
    if (const Engine::Animator* animator = mAnimator.Get()) {
        auto s = ctx.Enter("mAnimator");
        animator->RequireNames(ctx, {HitState, CloseState}, {});
    }
}

void GroundButton::OnEnable() {
    // The callbacks capture this, so the connections are kept for OnDisable to cut.
    if (auto* d = handDetector.Get()) _handEnter = d->TriggerEnter.Add([this](Hand& hand) { TriggerEnterWithHand(hand); });
    if (auto* d = playerDetector.Get())
        _playerEnter = d->TriggerEnter.Add([this](OrvaneGame::Player::PlayerManager& p) { TriggerEnterWithPlayer(p); });
}

void GroundButton::OnDisable() {
    _handEnter.Disconnect();
    _playerEnter.Disconnect();
}

void GroundButton::SetMover(Mover* mover) { _mover.Reset(mover); }

void GroundButton::StartMover() {
    if (Mover* mover = _mover.Get()) mover->InitManuel();
}

void GroundButton::InitMover() {
    if (_moverInitialized) return;
    // Set even when no mover is found, so a mover given after this call is not started here.
    _moverInitialized = true;
    if (!_mover) _mover.Reset(gameObject().GetComponent<Mover>());
    if (_mover && stopMoveOnHit) {
        StartMover();
        OnMoverStart.Raise();
        _moverStartedByInit = true;
    }
}

void GroundButton::TriggerEnterWithHand(Hand& hand) {
    if (_triggerEnterWithPlayer || !hand.CanInteract() || _triggeredHandIDs.Contains(hand)) return;
    if (Mover* mover = _mover.Get()) {
        // With both flags set, the first press stops the mover and then starts it again. Each
        // latch is set once, so later presses leave the mover alone but still reach the listeners
        // below.
        if (stopMoveOnHit && !_moverStopped) {
            _moverStopped = true;
            OnMoverStop.Raise();
            mover->Stop();
        }
        if (startMoveOnHit && !_moverStarted) {
            _moverStarted = true;
            OnMoverStart.Raise();
            StartMover();
        }
    }
    // Remembered before the event goes out, so a repeat of the same slap raised from a listener is
    // turned away.
    _triggeredHandIDs.Remember(hand);
    OnTriggerWithHand.Raise(hand);
    if (hitSfxData) hitSfxData->PlaySfx();
    if (Engine::Animator* a = mAnimator.Get()) a->CrossFade(HitState, 0.02f);
}

void GroundButton::TriggerEnterWithPlayer(OrvaneGame::Player::PlayerManager&) {
    if (_triggerEnterWithPlayer) return;
    _triggerEnterWithPlayer = true;
    if (Engine::Animator* a = mAnimator.Get()) a->CrossFade(CloseState, 0.2f);
    DisableHandDetector();
    DestroyRangeTarget();
}

void GroundButton::DisableHandDetector() {
    if (HandDetector* d = handDetector.Get()) d->gameObject().SetActive(false);
}

void GroundButton::DestroyRangeTarget() {
    if (Engine::GameObject* target = rangeTarget.Get()) Engine::Scene::Destroy(target);
}

}  // namespace Game::Scripts::InGame::Utility
