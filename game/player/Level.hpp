// The level object: the root of one level's road and everything on it. The first tap outside the interface
// starts the run; the level reports its win and fail through LevelMono, relays every hand slap to whoever
// listens, and holds the per-frame flags through which the arm ring and the hands coordinate.
#pragma once
#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"
#include "framework/helpers/TemplatePools.hpp"
#include "game/flow/LevelMono.hpp"

namespace Engine {
class FieldVisitor;
}

namespace Game::Scripts::InGame::HandSystem {
class Hand;
}

namespace OrvaneGame::InGame {

class Level : public Managers::LevelMono {
public:
    using Hand = Game::Scripts::InGame::HandSystem::Hand;

    static void Fields(Engine::FieldVisitor& v);

    // The level of the registry, looked up again when the cached one was destroyed (a new level replaced
    // it); none when no level exists.
    static Level* Current();

    void Awake() override;
    void Update() override;

    // A slap on the ground at (x, 0, z); breakable planes listen. Every call counts as a slap.
    void FireOnHandHit(const Engine::Vector3& hitPos, Hand& hand);
    // Slaps reported since the level was made (the run summary prints it).
    int HandHitCount() const { return _handHitCount; }
    Engine::EventList<const Engine::Vector3&, Hand&> OnHandHit;

    float HandHitValue() const { return handHitValue; }
    bool GiveHitEffect() const { return _giveHitEffect; }
    void SetGiveHitEffect(bool v) { _giveHitEffect = v; }
    bool HasObject() const { return _hasObject; }
    void SetHasObject(bool v) { _hasObject = v; }
    bool HasBreakablePlane() const { return _hasBreakablePlane; }
    void SetHasBreakablePlane(bool v) { _hasBreakablePlane = v; }

    float handHitValue = 0.0f;   // 0 reads as 1

    // The slap effects and pick-ups that come and go on this level's road, handed out again instead of
    // rebuilt; idle ones wait, inactive, under the level and go with it.
    OrvaneCore::Essential::ObjectPooling::TemplatePools& Pools() { return _pools; }

private:
    OrvaneCore::Essential::ObjectPooling::TemplatePools _pools;
    bool _giveHitEffect = true;
    bool _hasObject = false;
    bool _hasBreakablePlane = false;
    int _handHitCount = 0;
};

}  // namespace OrvaneGame::InGame
