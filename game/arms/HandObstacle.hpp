// An obstacle on the road that hands must slap a number of times before it gives way: each counted slap
// pulses it, the last one switches it off (detectors, range marker, spin) and plays the break animation
// for the side it was struck on. The figure running into it is knocked back and loses hand experience.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tween.hpp"
#include "game/arms/HandHitMemory.hpp"

namespace Engine {
class Animator;
class FieldVisitor;
class GameObject;
class LoadContext;
class ParticleSystem;
class Transform;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}
namespace OrvaneCore::CoreMechanics::StandardMechanics {
class Rotator;
}
namespace OrvaneGame::Player {
class PlayerManager;
}

namespace Game::Scripts::InGame::Utility {

class HandDetector;
class PlayerDetector;

class HandObstacle final : public Engine::Component {
public:
    static constexpr const char* HitMidState = "HitMid";
    static constexpr const char* HitLeftState = "HitLeft";
    static constexpr const char* HitRightState = "HitRight";
    static constexpr float BreakCrossFadeSeconds = 0.1f;
    static constexpr float PulseSeconds = 0.3f;
    static constexpr float PlayerHitXp = 10.0f;
    // The last two slaps counted are remembered, so one slap reaching the obstacle twice counts once.
    static constexpr std::size_t RememberedSlaps = 2;

    // hitCount, mAnimator, handDetector, playerDetector, rotator, hasRight, hasLeft, hasMid, midDistance,
    // rangeTarget, scaleTransform, handHitSfx, playerHitSfx, hitParticle
    static void Fields(Engine::FieldVisitor& v);
    // The break animations the flags promise must exist in the animator; the detectors must be set.
    void OnValidate(Engine::LoadContext& ctx);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void TriggerEnterWithHand(HandSystem::Hand& hand);
    // Every entry, active or not, while the player detector exists: knock-back and experience lost.
    void TriggerEnterWithPlayer(OrvaneGame::Player::PlayerManager& player);

    bool IsActive() const { return _isActive; }
    bool HasDefect() const { return _hasDefect; }
    int CurrentHitCount() const { return _currentHitCount; }
    // At least one: an obstacle authored with 0 or fewer hits clears on its first.
    int HitsNeeded() const { return hitCount > 1 ? hitCount : 1; }

    int hitCount = 1;
    Engine::Ref<Engine::Animator> mAnimator;                                  // optional
    Engine::Ref<HandDetector> handDetector;
    Engine::Ref<PlayerDetector> playerDetector;
    Engine::Ref<OrvaneCore::CoreMechanics::StandardMechanics::Rotator> rotator;   // optional
    bool hasRight = false;
    bool hasLeft = false;
    bool hasMid = false;
    float midDistance = 0.5f;
    Engine::Ref<Engine::GameObject> rangeTarget;                              // optional
    Engine::Ref<Engine::Transform> scaleTransform;                            // optional
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> handHitSfx;              // optional
    Engine::Ref<Engine::ParticleSystem> hitParticle;                           // optional: bursts where a hand lands
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> playerHitSfx;            // optional

private:
    void GiveWay(const HandSystem::Hand& hand);
    void PlayBreakAnimation(const HandSystem::Hand& hand);
    void Pulse();

    Engine::Vector3 _initScale{1.0f};
    bool _isActive = true;
    bool _hasDefect = false;
    int _currentHitCount = 0;
    HandSystem::HandHitMemory _triggeredHands{RememberedSlaps};
    Engine::Tween _scaleTween;
    Engine::Connection _handEnter;
    Engine::Connection _playerEnter;
};

}  // namespace Game::Scripts::InGame::Utility
