// The base of everything a level-end wall is built from: the hooks a wall calls on its pieces. Each does
// nothing here; a piece overrides what it reacts to.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Game::Scripts::InGame::HandSystem {
class Hand;
}

namespace OrvaneGame::LevelEnd {

class LevelEndBreakableBase : public Engine::Component {
public:
    using Hand = Game::Scripts::InGame::HandSystem::Hand;

    virtual void AdditionalGravity(float /*additionalGravity*/) {}
    virtual void ReturnToThePool() {}
    virtual void OpenCubeCollision() {}
    virtual void HandHit(const Engine::Vector3& /*worldPoint*/, float /*explosionForce*/, float /*explosionRadius*/) {}
    virtual void HandHit(Hand& /*hand*/) {}
    virtual void BonusWallHit() {}
    virtual void SetDistance(const Engine::Vector3& /*pos*/) {}
};

}  // namespace OrvaneGame::LevelEnd
