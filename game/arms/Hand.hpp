// A hand: what an arm slaps the ground with and, in the bonus section, throws. At a slap it tells the level
// where it landed and, when nothing else claimed the slap, digs a hole; its collider carries it into the
// trigger volumes of targets, which read its damage, level and whether it is striking right now.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/content/TemplateRef.hpp"
#include "engine/tween/Tween.hpp"
#include "framework/helpers/IOrvaneObject.hpp"

namespace Engine {
class Animator;
class FieldVisitor;
class LoadContext;
class Rigidbody;
class TextLabel;
class TrailRenderer;
class Transform;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}
namespace Game::Scripts::InGame::Player {
class HoleCatalog;
}

namespace Game::Scripts::InGame::HandSystem {

class HandEffect;

class Hand final : public Engine::Component, public OrvaneCore::Helpers::IOrvaneObject {
public:
    static constexpr float ThrowSpeed = 25.0f;   // units per second
    static constexpr float CrossFadeSeconds = 0.2f;
    static constexpr float SettleSeconds = 1.0f;

    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    void Init(float damage) { _damage = damage; }
    // One slap at the end of an arm's hit phase.
    void Hit();
    // Flies straight forward at ThrowSpeed and is destroyed once `range` from where it started.
    void ThrowWithRange(float range);
    // Gravity on, not kinematic: the hand drops away.
    void ActivateRigidbody();
    // Settles into its parent (local zero, no rotation, unit scale) over 1 s; `completeAction` runs when done.
    void SetPosRotScale(std::function<void()> completeAction);
    void PlayHitAnimation();
    void PlayIdleAnimation();
    void PlayPunchAnimation();
    void SetScaleByLevel();
    void SetHandLevelTextField();

    int Level() const { return level; }
    float Damage() const { return _damage; }
    void SetDamage(float damage) { _damage = damage; }
    bool CanInteract() const { return _canInteract; }
    void SetCanInteract(bool v) { _canInteract = v; }
    bool HasShot() const { return _hasShot; }
    // Slaps made so far; targets count a hand once per slap (HandHitMemory).
    int SlapCount() const { return _slapCount; }
    bool HitToObj() const { return _hitToObj; }
    void SetHitToObj(bool v) { _hitToObj = v; }
    bool DisableSlapGround() const { return _disableSlapGround; }
    void SetDisableSlapGround(bool v) { _disableSlapGround = v; }

    Engine::InstanceId InstanceID() const override { return _instanceId; }
    void SetInstanceID(Engine::InstanceId id) override { _instanceId = id; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<Engine::Rigidbody> rb;
    Engine::Ref<Engine::Transform> modelRoot;
    int level = 1;
    Engine::Ref<Engine::TextLabel> handLevelTextField;          // optional
    Engine::TemplateRef<HandEffect> handEffect;                 // optional
    Engine::Ref<Engine::Animator> mAnimator;                    // states "Punch", "Hit", "Idle"
    std::shared_ptr<Player::HoleCatalog> holeCatalog;           // optional: no holes without one
    std::vector<std::shared_ptr<OrvaneCore::AudioSystem::SfxData>> handSfxList;
    Engine::Ref<Engine::TrailRenderer> trail;                   // optional

private:
    // One slap sound: a random entry of handSfxList; nothing when the list is empty or the entry is.
    void PlayRandomSlapSound() const;
    void KillHandTweens();
    void CrossFade(const char* state);
    Engine::Routine Fly();

    Engine::InstanceId _instanceId = 0;
    float _damage = 5.0f;
    int _slapCount = 0;
    bool _canInteract = false;
    bool _disableSlapGround = false;
    bool _hitToObj = false;
    bool _hasShot = false;
    bool _readyForHit = false;
    bool _idle = false;
    bool _punch = false;
    float _throwRange = 0.0f;
    Engine::Tween _handScaleTween;
    Engine::Tween _handRotateTween;
    Engine::Tween _handPosTween;
};

}  // namespace Game::Scripts::InGame::HandSystem
