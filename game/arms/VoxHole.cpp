#include "game/arms/VoxHole.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "game/player/Level.hpp"

namespace Game::Scripts::InGame::Player {

ORVANE_REGISTER_COMPONENT(VoxHole)

void VoxHole::Fields(Engine::FieldVisitor& v) {
    v.Field("spawnRoot", &VoxHole::spawnRoot);
    v.Field("distance", &VoxHole::distance);
    v.Field("collectableCount", &VoxHole::collectableCount);
}

void VoxHole::Init(PlaneType planeType, float incrementValue, bool fromBreakable, float breakableIncrementValue) {
    _initialized = true;
    _planeType = planeType;
    _incrementValue = incrementValue;
    _fromBreakable = fromBreakable;
    _breakableIncrementValue = breakableIncrementValue;
    auto* level = OrvaneGame::InGame::Level::Current();
    _levelTransform.Reset(level ? &level->transform() : nullptr);
    // The spill of hand-level pick-ups comes with their catalog; until then a hole holds its value.
}

}  // namespace Game::Scripts::InGame::Player
