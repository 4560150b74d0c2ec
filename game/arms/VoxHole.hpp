// A hole dug into the ground by a slap. It stays in the level as a dark mark on the road and spills the
// experience it is worth as pick-ups, one every 0.05 s, that hop out around it and fly to the hand-level bar.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/arms/PlaneType.hpp"
#include "game/doors/HandLevelCollectableCatalog.hpp"

namespace Engine {
class FieldVisitor;
class Transform;
}  // namespace Engine

namespace OrvaneGame::InGame {
class Level;
}

namespace Game::Scripts::InGame::Player {

class VoxHole final : public Engine::Component {
public:
    static constexpr float SpillInterval = 0.05f;   // seconds between two pick-ups
    static constexpr float MinLandingHeight = 0.05f;
    static constexpr float MaxLandingHeight = 0.2f;

    static void Fields(Engine::FieldVisitor& v);   // spawnRoot, distance, collectableCount, handLevelCollectableCatalog

    // Called right after the hole is made: starts the spill. A ground hole's pick-ups share
    // `incrementValue`; a breakable plane's share `breakableIncrementValue`, or, when that is 0, each
    // carries the catalog's value for the plane's material. Without a level or pick-ups to draw from
    // nothing spills.
    void Init(PlaneType planeType, float incrementValue, bool fromBreakable, float breakableIncrementValue);

    bool Initialized() const { return _initialized; }
    PlaneType GetPlaneType() const { return _planeType; }
    float IncrementValue() const { return _incrementValue; }
    bool FromBreakable() const { return _fromBreakable; }
    float BreakableIncrementValue() const { return _breakableIncrementValue; }
    // The experience each spilled pick-up carries.
    float ValuePerCollectable() const;
    // The level's transform at Init (spilled pick-ups go under it); none when no level was there.
    Engine::Transform* LevelTransform() const { return _levelTransform.Get(); }
    int Spilled() const { return _spilled; }

    Engine::Ref<Engine::Transform> spawnRoot;   // where spilled pick-ups start
    float distance = 1.5f;                      // radius at which they land
    int collectableCount = 5;
    std::shared_ptr<HandLevelSystem::HandLevelCollectableCatalog> handLevelCollectableCatalog;

private:
    Engine::Routine Spill(HandLevelSystem::CollectableList list);
    void SpillOne(const HandLevelSystem::CollectableList& list);

    bool _initialized = false;
    PlaneType _planeType = PlaneType::Tile;
    float _incrementValue = 0.0f;
    bool _fromBreakable = false;
    float _breakableIncrementValue = 0.0f;
    int _spilled = 0;
    Engine::Ref<Engine::Transform> _levelTransform;
    Engine::Ref<OrvaneGame::InGame::Level> _level;   // whose pool the pick-ups come from
};

}  // namespace Game::Scripts::InGame::Player
