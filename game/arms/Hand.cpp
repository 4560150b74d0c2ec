/*
 * Drives a hand through slapping, settling into a parent and being thrown. Hit is the centre: it
 * counts the slap, tells the level, digs a hole if nothing else claimed the slap, shows the
 * effect, then resets the flags that belong to one slap. Those flags live partly here and partly
 * in the level, so the order of steps in Hit matters. A throw hands movement over to the Fly
 * routine, which ends by destroying the hand.
 */
#include "game/arms/Hand.hpp"

#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/services/Random.hpp"
#include "engine/tween/Tweens.hpp"
#include "framework/helpers/Mathc.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/HandEffect.hpp"
#include "game/arms/HoleCatalog.hpp"
#include "game/arms/VoxHole.hpp"
#include "game/player/Level.hpp"

namespace Game::Scripts::InGame::HandSystem {

using OrvaneCore::Helpers::OrvaneObjectHelper;
using GameLevel = OrvaneGame::InGame::Level;

ORVANE_REGISTER_COMPONENT(Hand)

void Hand::Fields(Engine::FieldVisitor& v) {
    v.Field("rb", &Hand::rb);
    v.Field("modelRoot", &Hand::modelRoot);
    v.Field("level", &Hand::level);
    v.Field("handLevelTextField", &Hand::handLevelTextField);
    v.Field("handEffect", &Hand::handEffect);
    v.Field("mAnimator", &Hand::mAnimator);
    v.Field("holeCatalog", &Hand::holeCatalog);
    v.Field("handSfxList", &Hand::handSfxList);
    v.Field("trail", &Hand::trail);
}

void Hand::OnValidate(Engine::LoadContext& ctx) {
    if (const Engine::Animator* animator = mAnimator.Get()) {
        auto s = ctx.Enter("mAnimator");
        animator->RequireNames(ctx, {"Punch", "Hit", "Idle"}, {});
    }
}

void Hand::Awake() {
    // A hand starts out unable to interact; until SetCanInteract(true), targets ignore it and Hit
    // digs no hole.
    _canInteract = false;
    _instanceId = gameObject().GetInstanceID();
    SetHandLevelTextField();
}

void Hand::OnEnable() { OrvaneObjectHelper::AddObj<Hand>(*this); }

void Hand::OnDisable() {
    // Ends a settle still in progress, so it does not go on moving a disabled hand.
    KillHandTweens();
    OrvaneObjectHelper::RemoveObj<Hand>(*this);
}

void Hand::Hit() {
    // Counted ahead of the early returns and the level's event, because HandHitMemory builds its
    // key from this number: listeners already see the new slap, not the previous one.
    ++_slapCount;
    Engine::Transform& t = transform();
    const Engine::Vector3 p = t.Position();
    if (p.y < 0.0f) return;
    // Without a level there is nothing to report the slap to, nor to put a hole or an effect under.
    GameLevel* gameLevel = GameLevel::Current();
    if (!gameLevel) return;
    const Engine::Vector3 ground(p.x, 0.0f, p.z);
    // Fired before the flags below are read, so a listener that sets one of them on the level or
    // on this hand still decides the outcome of this slap.
    gameLevel->FireOnHandHit(ground, *this);

    if (!gameLevel->HasBreakablePlane() && !gameLevel->HasObject() && !_disableSlapGround && !_hitToObj && _canInteract) {
        const Engine::TemplateRef<Player::VoxHole>* hole = holeCatalog ? holeCatalog->GetHoleTemplate(level) : nullptr;
        if (hole && !hole->IsEmpty()) {
            PlayRandomSlapSound();
            // Tells the effect pulled further down to leave out its particles; the flag goes back
            // to true at the end of the slap.
            gameLevel->SetGiveHitEffect(false);
            Engine::GameObject& made = gameObject().scene().Instantiate(hole->name, &gameLevel->transform());
            // The template's own rotation, in the world, at the slap point on the ground.
            const Engine::Quaternion rotation = made.transform().LocalRotation();
            made.transform().SetPosition(ground);
            made.transform().SetRotation(rotation);
            // The value passed on grows with the hand level: a HandHitValue of 2 at level 3 gives
            // 6.
            if (auto* voxHole = made.GetComponent<Player::VoxHole>())
                voxHole->Init(Player::PlaneType::Tile, gameLevel->HandHitValue() * static_cast<float>(level), false, 0.0f);
        }
    }

    if (!handEffect.IsEmpty()) gameLevel->Pools().Pull<HandEffect>(handEffect.name).Init(p, gameLevel->GiveHitEffect());

    // A slap on a deflecting surface digs nothing but still sounds.
    if (_disableSlapGround && !_hitToObj && _canInteract) PlayRandomSlapSound();

    gameLevel->SetGiveHitEffect(true);
    gameLevel->SetHasBreakablePlane(false);
    // Cleared for the next slap; a target sets it again when this hand strikes it.
    _hitToObj = false;
}

void Hand::PlayRandomSlapSound() const {
    if (handSfxList.empty()) return;
    // The index stays in bounds only because the upper limit is exclusive.
    const int at = Engine::Random::Range(0, static_cast<int>(handSfxList.size()));
    if (const auto& sfx = handSfxList[static_cast<size_t>(at)]) sfx->PlaySfx();
}

void Hand::ThrowWithRange(float range) {
    _throwRange = range;
    _hasShot = true;
    PlayHitAnimation();
    Engine::Transform& t = transform();
    if (GameLevel* gameLevel = GameLevel::Current()) t.SetParent(&gameLevel->transform(), true);
    t.SetPosition(t.Position() + Engine::Vector3(0.0f, 0.3f, 0.0f));
    t.SetRotation(Engine::Math::Euler(0.0f, 0.2f, 1.0f));
    if (Engine::TrailRenderer* tr = trail.Get()) {
        // Cleared before it is shown, so points recorded earlier do not draw a streak to the throw
        // position.
        tr->Clear();
        tr->gameObject().SetActive(true);
    }
    // Started last, because Fly takes its starting point from the lifted position.
    StartRoutine(Fly());
}

Engine::Routine Hand::Fly() {
    Engine::Transform& t = transform();
    const Engine::Vector3 start = t.Position();
    for (;;) {
        co_await Engine::NextFrame{};
        // Moves by time, not by frame: a frame of 0.02 s adds 0.5 units. With a range of 10.2 the
        // hand goes at the 21st such step, at 10.5, so it can overshoot by up to one step.
        t.SetPosition(t.Position() + Engine::Math::Forward * (Engine::Time::DeltaTime() * ThrowSpeed));
        if (Engine::Math::Distance(start, t.Position()) > _throwRange) {
            Engine::Scene::Destroy(&gameObject());
            co_return;
        }
    }
}

void Hand::ActivateRigidbody() {
    if (Engine::Rigidbody* body = rb.Get()) {
        body->useGravity = true;
        body->isKinematic = false;
    }
}

void Hand::KillHandTweens() {
    _handScaleTween.Kill();
    _handRotateTween.Kill();
    _handPosTween.Kill();
}

void Hand::SetPosRotScale(std::function<void()> completeAction) {
    // An earlier settle would otherwise pull the same transform along with the new one.
    KillHandTweens();
    Engine::Tweens& tweens = Engine::Tweens::Get();
    Engine::Transform& t = transform();
    _handPosTween = tweens.LocalMove(t, Engine::Vector3(0.0f), SettleSeconds);
    _handRotateTween = tweens.LocalRotate(t, Engine::Vector3(0.0f), SettleSeconds, Engine::RotateMode::Fast);
    _handScaleTween = tweens.Scale(t, Engine::Vector3(1.0f), SettleSeconds);
    // All three tweens last equally long, so the end of the scale tween stands for the whole
    // settle.
    if (completeAction) _handScaleTween.OnComplete(std::move(completeAction));
}

void Hand::CrossFade(const char* state) {
    if (Engine::Animator* animator = mAnimator.Get()) animator->CrossFade(state, CrossFadeSeconds);
}

// The three animation methods share three flags of which at most one is true. Asking for the
// current animation again does nothing, so callers may repeat the call without restarting the
// fade; switching sets the new flag and clears the other two.
void Hand::PlayHitAnimation() {
    if (_readyForHit) return;
    _readyForHit = true;
    _idle = _punch = false;
    CrossFade("Hit");
}

void Hand::PlayIdleAnimation() {
    if (_idle) return;
    _idle = true;
    _readyForHit = _punch = false;
    CrossFade("Idle");
}

void Hand::PlayPunchAnimation() {
    if (_punch) return;
    _punch = true;
    _readyForHit = _idle = false;
    CrossFade("Punch");
}

void Hand::SetScaleByLevel() {
    // Levels 1 to 10 map to a scale from 1.99 to 3; higher levels stay at 3.
    if (Engine::Transform* model = modelRoot.Get())
        model->SetLocalScale(Engine::Vector3(1.0f) * static_cast<float>(OrvaneCore::Helpers::Mathc::ClampedMap(level, 1, 10, 1.99, 3)));
}

void Hand::SetHandLevelTextField() {
    // The label holds a copy of the number, so this must be called again after level changes.
    if (Engine::TextLabel* label = handLevelTextField.Get()) label->text = std::to_string(level);
}

}  // namespace Game::Scripts::InGame::HandSystem
