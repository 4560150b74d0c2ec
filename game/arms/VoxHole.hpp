// A hole dug into the ground by a slap. It stays in the level as a dark mark on the road; it knows what dug
// it (the kind of ground, the experience it is worth) so that it can spill that experience as pick-ups.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/arms/PlaneType.hpp"

namespace Engine {
class FieldVisitor;
class Transform;
}  // namespace Engine

namespace Game::Scripts::InGame::Player {

class VoxHole final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // spawnRoot, distance, collectableCount

    // Called right after the hole is made. The pick-ups it spills need the hand-level collectables, which
    // the game does not have yet, so for now the hole spills nothing and only remembers what it was given.
    void Init(PlaneType planeType, float incrementValue, bool fromBreakable, float breakableIncrementValue);

    bool Initialized() const { return _initialized; }
    PlaneType GetPlaneType() const { return _planeType; }
    float IncrementValue() const { return _incrementValue; }
    bool FromBreakable() const { return _fromBreakable; }
    float BreakableIncrementValue() const { return _breakableIncrementValue; }
    // The level's transform at Init (spilled pick-ups go under it); none when no level was there.
    Engine::Transform* LevelTransform() const { return _levelTransform.Get(); }

    Engine::Ref<Engine::Transform> spawnRoot;   // where spilled pick-ups start
    float distance = 1.5f;                      // radius at which they land
    int collectableCount = 5;

private:
    bool _initialized = false;
    PlaneType _planeType = PlaneType::Tile;
    float _incrementValue = 0.0f;
    bool _fromBreakable = false;
    float _breakableIncrementValue = 0.0f;
    Engine::Ref<Engine::Transform> _levelTransform;
};

}  // namespace Game::Scripts::InGame::Player
