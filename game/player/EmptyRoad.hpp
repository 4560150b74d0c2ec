// The gap beyond the end of the road: a runner that falls into it loses the level. Once the runner has
// gone far past its level-end detector (into the bonus section) the gap switches itself off.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "framework/helpers/IOrvaneObject.hpp"

namespace Engine {
class Collider;
class FieldVisitor;
}  // namespace Engine
namespace Game::Scripts::InGame::Utility {
class PlayerDetector;
}
namespace OrvaneGame::LevelEnd {
class LevelEndPlayerDetector;
}
namespace OrvaneGame::Player {
class PlayerManager;
}

namespace OrvaneGame::InGame {

class EmptyRoad final : public Engine::Component, public OrvaneCore::Helpers::IOrvaneObject {
public:
    static void Fields(Engine::FieldVisitor& v);

    void OnEnable() override;
    void OnDisable() override;

    // Fails the level, once, while the runner moves (in play, in the bonus, in a simulated run), and never
    // after the level was won or lost.
    void PlayerEnter(Player::PlayerManager& player);
    void PlayerFarAway();
    bool HasFailedLevel() const { return _failed; }

    Engine::InstanceId InstanceID() const override { return _instanceId; }
    void SetInstanceID(Engine::InstanceId id) override { _instanceId = id; }

    Engine::Ref<Game::Scripts::InGame::Utility::PlayerDetector> playerDetector;
    Engine::Ref<LevelEnd::LevelEndPlayerDetector> levelEndPlayerDetector;
    Engine::Ref<Engine::Collider> myCollider;

private:
    Engine::InstanceId _instanceId = 0;
    bool _failed = false;
    Engine::Connection _playerEnter;
    Engine::Connection _farAway;
};

}  // namespace OrvaneGame::InGame
