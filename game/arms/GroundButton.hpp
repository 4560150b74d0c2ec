// A pad on the road in front of a door. Slapping hands press it: each slap of a hand is reported once to
// the door that owns it, while the figure has not yet run over it; the first press can start or stop the
// moving platform the button belongs to. Once the figure passes, the button closes and the wheel no longer
// aims at it.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "game/arms/HandHitMemory.hpp"

namespace Engine {
class Animator;
class FieldVisitor;
class GameObject;
class LoadContext;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}
namespace OrvaneCore::CoreMechanics::StandardMechanics {
class Mover;
}
namespace OrvaneGame::Player {
class PlayerManager;
}

namespace Game::Scripts::InGame::Utility {

class HandDetector;
class PlayerDetector;

class GroundButton final : public Engine::Component {
public:
    using Hand = HandSystem::Hand;
    using Mover = OrvaneCore::CoreMechanics::StandardMechanics::Mover;

    static constexpr const char* HitState = "Hit";
    static constexpr const char* CloseState = "Close";
    static constexpr std::size_t RememberedSlaps = 3;

    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    // Once: takes the mover of its own object unless one was given; a button that stops its mover sets
    // it going here.
    void InitMover();
    void TriggerEnterWithHand(Hand& hand);
    void TriggerEnterWithPlayer(OrvaneGame::Player::PlayerManager& player);
    void DestroyRangeTarget();
    void DisableHandDetector();

    Mover* GetMover() const { return _mover.Get(); }
    void SetMover(Mover* mover);
    // Set when InitMover started the mover (a button that stops its mover); a press starting it is apart.
    bool MoverStarted() const { return _moverStartedByInit; }
    bool IsClosed() const { return _triggerEnterWithPlayer; }

    Engine::EventList<Hand&> OnTriggerWithHand;
    Engine::EventList<> OnMoverStart;
    Engine::EventList<> OnMoverStop;

    void OnEnable() override;
    void OnDisable() override;

    bool startMoveOnHit = false;
    bool stopMoveOnHit = false;
    Engine::Ref<HandDetector> handDetector;
    Engine::Ref<PlayerDetector> playerDetector;
    Engine::Ref<Engine::Animator> mAnimator;                        // optional
    Engine::Ref<Engine::GameObject> rangeTarget;                    // optional
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> hitSfxData;  // optional

private:
    void StartMover();

    HandSystem::HandHitMemory _triggeredHandIDs{RememberedSlaps};
    Engine::Ref<Mover> _mover;
    bool _moverInitialized = false;
    bool _moverStopped = false;
    bool _moverStarted = false;
    bool _moverStartedByInit = false;
    bool _triggerEnterWithPlayer = false;
    Engine::Connection _handEnter;
    Engine::Connection _playerEnter;
};

}  // namespace Game::Scripts::InGame::Utility
