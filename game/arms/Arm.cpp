#include "game/arms/Arm.hpp"

#include <algorithm>

#include "engine/animation/Animator.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/services/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "framework/helpers/Mathc.hpp"
#include "game/arms/Hand.hpp"
#include "game/arms/HandCatalog.hpp"
#include "game/arms/PlayerArmManager.hpp"
#include "game/player/Level.hpp"

namespace Game::Scripts::InGame::ArmSystem {

using HandSystem::HandData;
using OrvaneCore::Helpers::Mathc;

ORVANE_REGISTER_COMPONENT(Arm)

namespace {
float ClampedMap(float x, float inMin, float inMax, float outMin, float outMax) {
    return static_cast<float>(Mathc::ClampedMap(x, inMin, inMax, outMin, outMax));
}
// The bonus throw happens while the arm faces this window, on its way down in front.
constexpr float ThrowMinDot = 0.8f;
constexpr float ThrowMaxDot = 0.9f;
// An arm below this world height passes under the wheel: where a thrown hand grows back.
constexpr float RegrowBelowY = -0.2f;
}  // namespace

void Arm::Fields(Engine::FieldVisitor& v) {
    v.Field("level", &Arm::level);
    v.Field("mAnimator", &Arm::mAnimator);
    v.Field("handRoot", &Arm::handRoot);
    v.Field("handCatalog", &Arm::handCatalog);
    v.Field("armParticle", &Arm::armParticle);
}

void Arm::OnValidate(Engine::LoadContext& ctx) {
    // An arm without an animator or hand catalog still turns with the wheel (it just shows no slap, or
    // holds no hand of its own); an animator it has must carry the two parameters the slap drives.
    if (Engine::Animator* animator = mAnimator.Get()) {
        auto s = ctx.Enter("mAnimator");
        animator->RequireNames(ctx, {}, {"MotionTime", "Blend"});
    }
}

void Arm::Awake() {
    if (Engine::Animator* animator = mAnimator.Get()) {
        _motionTimeParameter = animator->ParameterIndex("MotionTime");
        _blendParameter = animator->ParameterIndex("Blend");
    }
    if (!handCatalog) return;
    if (const HandData* data = handCatalog->GetHandData(level)) {
        if (Hand* hand = SpawnOwnHand(*data)) {
            Engine::Transform& t = hand->transform();
            t.SetLocalPosition(Engine::Vector3(0.0f));
            t.SetLocalRotation(Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
            t.SetLocalScale(Engine::Vector3(1.0f));
            _currentHand.Reset(hand);
            _hasHand = true;
        }
    }
}

void Arm::OnDisable() {
    _scaleTween.Kill();
    if (_slideRoutine) StopRoutine(_slideRoutine);
    _slideRoutine = 0;
}

Arm::Hand* Arm::SpawnHand(Engine::Scene& scene, const HandData& data, Engine::Transform* parent) {
    if (data.handTemplate.IsEmpty()) {
        Engine::Log::Error("The hand catalog entry has no hand template");
        return nullptr;
    }
    // A hand's template is first read here: one that cannot be built, or whose root is no hand, is a content
    // error naming the catalog's entry as well as the template's file.
    Hand& hand = scene.Instantiate(data.handTemplate, parent);
    hand.SetDamage(data.damage);
    return &hand;
}

Arm::Hand* Arm::SpawnOwnHand(const HandData& data) {
    return SpawnHand(gameObject().scene(), data, handRoot ? handRoot.Get() : &transform());
}

Utility::PlayerArmManager* Arm::PlayerArmManager() const { return _playerArmManager.Get(); }
void Arm::SetPlayerArmManager(Utility::PlayerArmManager* manager) { _playerArmManager.Reset(manager); }

float Arm::DeltaZ() const {
    // Measured from the wheel's own object; without one, from the centre the arm turns about.
    const Engine::Transform* centre = nullptr;
    if (Utility::PlayerArmManager* manager = _playerArmManager.Get()) centre = &manager->transform();
    else centre = transform().Parent();
    return transform().Position().z - (centre ? centre->Position().z : 0.0f);
}

void Arm::CheckMovementCases(float range) {
    const float dot = glm::dot(Engine::Math::Forward, transform().Forward());
    const float dz = DeltaZ();
    if (!_inBonus) {
        if (_disableMovement) return;
        _shotRange = range;
        SetBlend(ClampedMap(range, ShortReachRange, LongReachRange, 0.0f, 1.0f));
        if (dz < 0.0f) {
            // Behind the wheel's centre the pass is over: the next one may slap again, however fast the
            // wheel turned through the build-up.
            _handEffectGiven = false;
            return;
        }
        SetAnimationValue(dot);
        return;
    }
    // A frame may pass the whole throw window; the throw then happens on the frame that passed it.
    const bool inWindow = dot >= ThrowMinDot && dot <= ThrowMaxDot;
    const bool passedWindow = _lastDot > ThrowMaxDot && dot < ThrowMinDot;
    _lastDot = dot;
    if ((inWindow || passedWindow) && dz > 0.0f && _hasHand) {
        if (Hand* hand = CurrentHand()) {
            hand->ThrowWithRange(_shotRange * 2.5f);
            _hasHand = false;
            _currentHand.Reset();
        }
    }
    if (transform().Position().y < RegrowBelowY && !_hasHand && handCatalog) {
        if (const HandData* data = handCatalog->GetHandData(level)) {
            if (Hand* hand = SpawnOwnHand(*data)) {
                AddHand(*hand, true);
                hand->PlayPunchAnimation();
            }
        }
    }
    _shotRange = range;
}

void Arm::SetAnimationValue(float dot) {
    if (_handChanging) return;
    const float b = ClampedMap(dot, BuildUpStartDot, HitStartDot, 0.0f, 1.0f);
    const float c = ClampedMap(dot, HitStartDot, HitEndDot, 0.0f, 1.0f);
    const float r = ClampedMap(dot, HitEndDot, RetractEndDot, 0.0f, 1.0f);
    Hand* hand = CurrentHand();
    // Anywhere before the hit phase the next hit may come (not only in the last degrees of the build-up,
    // which a slow frame steps over).
    if (b < 1.0f) _handEffectGiven = false;
    if (b > 0.0f && b < 1.0f && hand && !hand->CanInteract()) {
        hand->SetCanInteract(true);
        hand->PlayHitAnimation();
    }
    if (c >= 1.0f && !_handEffectGiven) {
        _handEffectGiven = true;
        if (hand) {
            hand->Hit();
            OnHandHit.Raise(*hand);
        }
    }
    if (r > 0.0f && r < 1.0f && hand && hand->CanInteract()) {
        hand->SetCanInteract(false);
        hand->PlayHitAnimation();
    }
    if (r >= 1.0f && b >= 1.0f && hand) hand->PlayIdleAnimation();

    const float f = 1.0f / static_cast<float>(_totalFrame);
    if (b < 1.0f) SetMotionTime(ClampedMap(b, 0.0f, 1.0f, 0.0f, f * _buildUpEndFrame));
    else if (c < 1.0f) SetMotionTime(ClampedMap(c, 0.0f, 1.0f, f * _buildUpEndFrame, f * _hitEndFrame));
    else SetMotionTime(ClampedMap(r, 0.0f, 1.0f, f * _hitEndFrame, f * _retractEndFrame));
}

void Arm::SetMotionTime(float t) {
    _motionTime = t;
    if (Engine::Animator* animator = mAnimator.Get(); animator && _motionTimeParameter >= 0)
        animator->SetFloat(_motionTimeParameter, t);
}

void Arm::SetBlend(float b) {
    _blend = b;
    if (Engine::Animator* animator = mAnimator.Get(); animator && _blendParameter >= 0)
        animator->SetFloat(_blendParameter, b);
}

void Arm::LerpLocalPosAndRot(float duration, const Engine::Vector3& pos, const Engine::Quaternion& rot,
                             const Engine::Quaternion& sepRot) {
    _disableMovement = true;
    SetAnimationValue(1.0f);
    if (_slideRoutine) StopRoutine(_slideRoutine);
    _slideRoutine = 0;
    _localPosTimer = 0.0f;
    _initLocalPos = transform().LocalPosition();
    _initLocalRot = transform().LocalRotation();
    if (Engine::Transform* sep = Seperator()) _separatorInitRot = sep->LocalRotation();
    _localPosDuration = duration;
    _slideRoutine = StartRoutine(Slide(pos, rot, sepRot));
}

Engine::Routine Arm::Slide(Engine::Vector3 pos, Engine::Quaternion rot, Engine::Quaternion sepRot) {
    while (_localPosTimer < _localPosDuration) {
        _localPosTimer = std::min(_localPosTimer + Engine::Time::DeltaTime(), _localPosDuration);
        const float t = Engine::Math::Clamp01(_localPosTimer / _localPosDuration);
        transform().SetLocalPosition(Engine::Math::Lerp(_initLocalPos, pos, t));
        transform().SetLocalRotation(Engine::Math::Lerp(_initLocalRot, rot, t));
        if (Engine::Transform* sep = Seperator()) sep->SetLocalRotation(Engine::Math::Lerp(_separatorInitRot, sepRot, t));
        co_await Engine::NextFrame{};
    }
    // A slide of no time lands at once.
    if (_localPosDuration <= 0.0f) {
        transform().SetLocalPosition(pos);
        transform().SetLocalRotation(rot);
        if (Engine::Transform* sep = Seperator()) sep->SetLocalRotation(sepRot);
    }
    _disableMovement = false;
    _localPosTimer = 0.0f;
    _slideRoutine = 0;
}

void Arm::SetScale(const Engine::Vector3& scale, float duration) {
    _scaleTween.Kill();
    _scaleTween = Engine::Tweens::Get().Scale(transform(), scale, duration);
    PlayArmParticle();
}

void Arm::PlayArmParticle() {
    if (Engine::ParticleSystem* particle = armParticle.Get()) particle->Play();
}

void Arm::SetReadyForBonus() {
    _inBonus = true;
    _lastDot = 0.0f;
    SetAnimationValue(1.1f);
}

void Arm::AddHand(Hand& hand, bool instant) {
    if (&hand == CurrentHand() || &hand == _incomingHand.Get()) return;
    // An exchange still settling is cancelled, so no hand is left hanging half-way in the hand root.
    ++_exchangeSerial;
    if (Hand* incoming = _incomingHand.Get()) Engine::Scene::Destroy(&incoming->gameObject());
    _incomingHand.Reset();

    _handChanging = true;
    Engine::Transform* root = handRoot ? handRoot.Get() : &transform();
    if (instant) {
        if (Hand* old = CurrentHand()) Engine::Scene::Destroy(&old->gameObject());
        Engine::Transform& t = hand.transform();
        t.SetParent(root, false);
        t.SetLocalPosition(Engine::Vector3(0.0f));
        t.SetLocalRotation(Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        t.SetLocalScale(Engine::Vector3(1.0f));
        FinishExchange(hand);
        return;
    }
    if (Hand* old = CurrentHand()) DropHand(*old);
    _currentHand.Reset();
    hand.transform().SetParent(root, true);
    _incomingHand.Reset(&hand);
    const uint32_t serial = _exchangeSerial;
    hand.SetPosRotScale([self = Engine::Ref<Arm>(this), incoming = Engine::Ref<Hand>(&hand), serial] {
        Arm* arm = self.Get();
        Hand* h = incoming.Get();
        if (!arm || !h || arm->_exchangeSerial != serial) return;
        arm->FinishExchange(*h);
    });
}

void Arm::DropHand(Hand& hand) {
    // The dropped hand falls away on its own body: it strikes nothing more and is cleared off the road.
    hand.SetCanInteract(false);
    OrvaneGame::InGame::Level* level = OrvaneGame::InGame::Level::Current();
    hand.transform().SetParent(level ? &level->transform() : nullptr, true);
    hand.ActivateRigidbody();
    Engine::Scene::Destroy(&hand.gameObject(), DroppedHandLifetime);
}

void Arm::FinishExchange(Hand& hand) {
    _incomingHand.Reset();
    _currentHand.Reset(&hand);
    _hasHand = true;
    _handChanging = false;
    // Last: the wheel may replace (destroy) this arm in answer.
    if (level != hand.Level()) OnNewHandAdded.Raise(hand, *this);
}

}  // namespace Game::Scripts::InGame::ArmSystem
