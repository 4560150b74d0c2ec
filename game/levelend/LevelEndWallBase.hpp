// One row of the bonus section: a line of breakable pieces across the road, all carrying the wall's number.
// The wall keeps its list of standing pieces (broken ones leave it on the next frame), forwards the section's
// per-frame step to them, and reports the figure's pass through it, or its run into a standing piece.
#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/levelend/LevelEndBreakableBase.hpp"

namespace Engine {
class Collider;
class FieldVisitor;
class ParticleSystem;
}  // namespace Engine
namespace OrvaneGame::Player {
class PlayerManager;
}

namespace OrvaneGame::LevelEnd {

class LevelEndPlayerDetector;
class LevelEndTypeBase;

class LevelEndWallBase : public Engine::Component {
public:
    // myCollider, successParticleList, highScoreParticleList, hasAdditionalGravity, additionalGravityForce
    static void Fields(Engine::FieldVisitor& v);

    virtual void Initialize(LevelEndTypeBase& levelEndManager, const Engine::Vector3& position, int wallNumber,
                            const Engine::Color& color, int reward, int wallOrder, bool isBonus, bool isFirst);
    virtual void SetRemoteVariables() {}
    void OnDisable() override;
    virtual void SubscribePlayerDetector();
    virtual void SetPosition(const Engine::Vector3& position);
    virtual void SetPlaceHolderObject(const Engine::Color& /*color*/) {}
    virtual void RemoveQueuedCubes();
    virtual void RemoveCubeOnList(LevelEndBreakableBase& cube);
    virtual void SuccessfulMigration();
    virtual void FailedMigration();
    virtual bool CheckSuccessMigration() { return true; }
    virtual void AddAdditionalGravity();
    virtual void ActivateWall();
    virtual void PlayHighScoreParticle();
    virtual void JobDone();
    virtual void FireOnUpdate();
    virtual void FireOnPlayerDetect();
    virtual void FireOnPlayerEnter(Player::PlayerManager& playerManager);

    int WallNumberVariable() const { return WallNumber; }
    // The standing pieces, in the order they were built.
    const std::vector<Engine::Ref<LevelEndBreakableBase>>& BonusCubeList() const { return _bonusCubeList; }
    int Reward() const { return _reward; }

    // Raised with (this wall, true) on a pass and (this wall, false) on a run into a standing piece.
    Engine::EventList<LevelEndWallBase&, bool> onPlayerHit;

    Engine::Ref<Engine::Collider> myCollider;   // optional
    std::vector<Engine::Ref<Engine::ParticleSystem>> successParticleList;
    std::vector<Engine::Ref<Engine::ParticleSystem>> highScoreParticleList;
    bool hasAdditionalGravity = false;
    float additionalGravityForce = 0.0f;

    Engine::Ref<LevelEndPlayerDetector> PlayerDetector;
    Engine::Ref<LevelEndTypeBase> BonusType;
    int WallNumber = 0;
    int WallOrder = 0;
    int MaxWallNumber = 0;
    bool IsWallActive = false;
    bool IsBonusWall = false;

protected:
    void AddCube(LevelEndBreakableBase& cube) { _bonusCubeList.emplace_back(&cube); }

    std::vector<Engine::Ref<LevelEndBreakableBase>> _removedCubeList;
    std::vector<Engine::Ref<LevelEndBreakableBase>> _bonusCubeList;
    int _reward = 0;

private:
    void ListenToUpdates();

    Engine::Connection _update;
    Engine::Connection _farAway;
    Engine::Connection _before;
};

}  // namespace OrvaneGame::LevelEnd
