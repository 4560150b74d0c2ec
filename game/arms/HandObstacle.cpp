/*
 * Lets hands wear down an obstacle while it still hurts a figure that runs into it. Each new slap
 * counts once; below HitsNeeded it makes the obstacle pulse, and on reaching that number the
 * obstacle gives way. Giving way turns hands off, removes the detectors and the range marker,
 * stops the rotator and plays a break animation chosen by where the hand struck. The figure's path
 * is separate: it brings a sound, an impact and a loss of XP, and leaves the hit count alone.
 */
#include "game/arms/HandObstacle.hpp"

#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/tween/Tweens.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/mechanics/EaseHelper.hpp"
#include "framework/mechanics/Rotator.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/Hand.hpp"
#include "game/doors/HandLevelXpManager.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/detectors/HandDetector.hpp"
#include "game/player/detectors/PlayerDetector.hpp"

namespace Game::Scripts::InGame::Utility {

ORVANE_REGISTER_COMPONENT(HandObstacle)

namespace {

// Up by a fifth and back over the pulse: 1 → 1.2 → 1, eased out on both halves.
float PulseScale(float v) {
    using OrvaneCore::CoreMechanics::EaseHelper;
    // A quadratic ease-out is at 0.75 halfway through, so v = 0.25 gives 1.15 on the way up and v
    // = 0.75 gives 1.05 on the way down. Both halves meet at 1.2.
    if (v < 0.5f) return 1.0f + 0.2f * std::fmax(0.0f, std::fmin(1.0f, EaseHelper::EaseOutQuad(2.0f * v, 1.0f)));
    return 1.2f - 0.2f * std::fmax(0.0f, std::fmin(1.0f, EaseHelper::EaseOutQuad(2.0f * v - 1.0f, 1.0f)));
}
}  // namespace

void HandObstacle::Fields(Engine::FieldVisitor& v) {
    v.Field("hitCount", &HandObstacle::hitCount);
    v.Field("mAnimator", &HandObstacle::mAnimator);
    v.Field("handDetector", &HandObstacle::handDetector);
    v.Field("playerDetector", &HandObstacle::playerDetector);
    v.Field("rotator", &HandObstacle::rotator);
    v.Field("hasRight", &HandObstacle::hasRight);
    v.Field("hasLeft", &HandObstacle::hasLeft);
    v.Field("hasMid", &HandObstacle::hasMid);
    v.Field("midDistance", &HandObstacle::midDistance);
    v.Field("rangeTarget", &HandObstacle::rangeTarget);
    v.Field("scaleTransform", &HandObstacle::scaleTransform);
    v.Field("handHitSfx", &HandObstacle::handHitSfx);
    v.Field("playerHitSfx", &HandObstacle::playerHitSfx);
    v.Field("hitParticle", &HandObstacle::hitParticle);
}

void HandObstacle::OnValidate(Engine::LoadContext& ctx) {
    if (handDetector.IsEmpty()) {
        auto s = ctx.Enter("handDetector");
        ctx.Error("a hand obstacle needs a hand detector: hands reach it through it");
    }
    if (playerDetector.IsEmpty()) {
        auto s = ctx.Enter("playerDetector");
        ctx.Error("a hand obstacle needs a player detector: the figure runs into it through it");
    }
    if (const Engine::Animator* animator = mAnimator.Get()) {
        auto s = ctx.Enter("mAnimator");
        // Asks only for states PlayBreakAnimation can reach: without hasMid it returns early, so
        // the left and right states matter only together with it.
        if (hasMid) animator->RequireNames(ctx, {HitMidState}, {});
        if (hasMid && hasLeft) animator->RequireNames(ctx, {HitLeftState}, {});
        if (hasMid && hasRight) animator->RequireNames(ctx, {HitRightState}, {});
    }
}

void HandObstacle::Awake() {
    // Taken before any pulse has changed the scale; every pulse starts from and returns to this
    // value.
    if (const Engine::Transform* t = scaleTransform.Get()) _initScale = t->LocalScale();
}

void HandObstacle::OnEnable() {
    if (HandDetector* d = handDetector.Get())
        _handEnter = d->TriggerEnter.Add([this](HandSystem::Hand& hand) { TriggerEnterWithHand(hand); });
    if (PlayerDetector* d = playerDetector.Get())
        _playerEnter = d->TriggerEnter.Add([this](OrvaneGame::Player::PlayerManager& p) { TriggerEnterWithPlayer(p); });
}

void HandObstacle::OnDisable() {
    _handEnter.Disconnect();
    _playerEnter.Disconnect();
    // Killing the tween also runs its OnKill, which puts the rest scale back, so a disabled
    // obstacle is not left half swollen.
    _scaleTween.Kill();
}

void HandObstacle::TriggerEnterWithHand(HandSystem::Hand& hand) {
    // The order counts: TryRemember stores the slap, so it comes last and a hand that cannot
    // interact yet leaves no key behind. It may still count later in the same slap.
    if (!_isActive || !hand.CanInteract() || !_triggeredHands.TryRemember(hand)) return;
    if (handHitSfx) handHitSfx->PlaySfx();
    if (Engine::ParticleSystem* p = hitParticle.Get()) {
        p->transform().SetPosition(hand.transform().Position());
        p->Play();
    }
    // Makes Hand::Hit skip the hole and its slap sound; the hand clears the flag at the end of
    // that slap.
    hand.SetHitToObj(true);
    ++_currentHitCount;
    if (_currentHitCount >= HitsNeeded()) GiveWay(hand);
    else Pulse();
}

void HandObstacle::GiveWay(const HandSystem::Hand& hand) {
    // The equality keeps the teardown to the single hit that reaches the limit. From then on
    // _isActive turns further hands away.
    if (_currentHitCount == HitsNeeded()) {
        _isActive = false;
        if (Engine::GameObject* marker = rangeTarget.Get()) Engine::Scene::Destroy(marker);
        Engine::Scene::DestroyPartOf(gameObject(), playerDetector.Get());
        Engine::Scene::DestroyPartOf(gameObject(), handDetector.Get());
        if (auto* r = rotator.Get()) r->Stop();
    }
    PlayBreakAnimation(hand);
}

// Picks the state from the sideways distance between hand and obstacle. With midDistance 0.5, a
// distance of 0.3 plays the middle state; 0.8 plays the left one when the hand has the greater x
// and hasLeft is set, or the right one on the other side with hasRight; 1.2 plays none.
void HandObstacle::PlayBreakAnimation(const HandSystem::Hand& hand) {
    if (_hasDefect || !hasMid) return;
    const float hx = hand.transform().Position().x;
    const float ox = transform().Position().x;
    const float d = std::fabs(hx - ox);
    Engine::Animator* animator = mAnimator.Get();
    const char* state = nullptr;
    if (d <= midDistance) state = HitMidState;
    else if (d < 2.0f * midDistance && hx > ox && hasLeft) state = HitLeftState;
    else if (d < 2.0f * midDistance && hx <= ox && hasRight) state = HitRightState;
    if (animator && state) animator->CrossFade(state, BreakCrossFadeSeconds);
    // Set even if no state matched, so the choice is made only once.
    _hasDefect = true;
}

void HandObstacle::Pulse() {
    Engine::Transform* t = scaleTransform.Get();
    if (!t) return;
    // Ends a pulse still running, so quick hits do not leave two tweens writing the same scale.
    _scaleTween.Kill();
    Engine::Ref<Engine::Transform> target(t);
    // Copied by value along with a Ref to the transform, so the callbacks need nothing from this
    // component.
    const Engine::Vector3 rest = _initScale;
    _scaleTween = Engine::Tweens::Get()
                      .Value(0.0f, 1.0f, PulseSeconds,
                             [target, rest](float v) {
                                 if (Engine::Transform* s = target.Get()) s->SetLocalScale(rest * PulseScale(v));
                             })
                      .SetEase(Engine::Ease::Linear)
                      .SetLink(*t)
                      .OnKill([target, rest] {
                          if (Engine::Transform* s = target.Get()) s->SetLocalScale(rest);
                      });
}

void HandObstacle::TriggerEnterWithPlayer(OrvaneGame::Player::PlayerManager& player) {
    if (playerHitSfx) playerHitSfx->PlaySfx();
    player.TakeImpact(true, false);
    // The impact applies with or without an XP manager; only the XP loss needs one.
    if (auto xp = OrvaneCore::Managers::Singleton::Get<HandLevelSystem::HandLevelXpManager>()) xp->RemoveXp(PlayerHitXp);
}

}  // namespace Game::Scripts::InGame::Utility
