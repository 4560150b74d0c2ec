/*
 * Spreads a hole's experience over pooled pick-ups thrown onto a circle around it. Init stores
 * what the hole is worth and, when a level, a catalog and a filled list are there, starts the
 * Spill routine. Spill calls SpillOne on a fixed time grid, and SpillOne draws a random template,
 * places the pulled pick-up and sends it off with its share of the value.
 */
#include "game/arms/VoxHole.hpp"

#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Random.hpp"
#include "framework/helpers/ListExtensions.hpp"
#include "game/doors/HandLevelCollectable.hpp"
#include "game/doors/HandLevelCollectableCatalog.hpp"
#include "game/player/Level.hpp"

namespace Game::Scripts::InGame::Player {

using HandLevelSystem::CollectableList;
using HandLevelSystem::HandLevelCollectable;

ORVANE_REGISTER_COMPONENT(VoxHole)

void VoxHole::Fields(Engine::FieldVisitor& v) {
    v.Field("spawnRoot", &VoxHole::spawnRoot);
    v.Field("distance", &VoxHole::distance);
    v.Field("collectableCount", &VoxHole::collectableCount);
    v.Field("handLevelCollectableCatalog", &VoxHole::handLevelCollectableCatalog);
}

void VoxHole::Init(PlaneType planeType, float incrementValue, bool fromBreakable, float breakableIncrementValue) {
    // The values are stored before the early returns, so the getters answer even when nothing
    // spills.
    _initialized = true;
    _planeType = planeType;
    _incrementValue = incrementValue;
    _fromBreakable = fromBreakable;
    _breakableIncrementValue = breakableIncrementValue;
    auto* level = OrvaneGame::InGame::Level::Current();
    _level.Reset(level);
    _levelTransform.Reset(level ? &level->transform() : nullptr);
    if (!level || !handLevelCollectableCatalog || collectableCount <= 0) return;
    const CollectableList* list = fromBreakable ? handLevelCollectableCatalog->GetSpecialCollectableList(collectableCount)
                                                : handLevelCollectableCatalog->GetCollectableList(collectableCount);
    // An empty list spills nothing rather than picking from nothing.
    if (!list || list->handLevelCollectables.empty()) return;
    // Spill takes the list by value because the routine runs on over later frames and needs its
    // own copy.
    StartRoutine(Spill(*list));
}

// With a count of 5, a ground hole worth 10 gives 2 to each pick-up. The catalog's value is
// already per pick-up, so it is not divided.
float VoxHole::ValuePerCollectable() const {
    if (collectableCount <= 0) return 0.0f;
    const float count = static_cast<float>(collectableCount);
    if (!_fromBreakable) return _incrementValue / count;
    if (_breakableIncrementValue != 0.0f) return _breakableIncrementValue / count;
    return handLevelCollectableCatalog ? handLevelCollectableCatalog->GetCollectableXP(_planeType) : 0.0f;
}

Engine::Routine VoxHole::Spill(CollectableList list) {
    // Each pick-up keeps its slot on the 0.05 s grid from the first, so frame lengths do not add up to drift.
    const double start = Engine::Time::CurrentTime();
    for (int i = 0; i < collectableCount; ++i) {
        // The first pick-up is due at once and the fifth 0.2 s after the start. After one long
        // frame, every pick-up already overdue spills in the same frame.
        const double due = start + SpillInterval * i;
        while (Engine::Time::CurrentTime() < due) co_await Engine::NextFrame{};
        SpillOne(list);
    }
}

void VoxHole::SpillOne(const CollectableList& list) {
    OrvaneGame::InGame::Level* level = _level.Get();
    const auto pick = OvRandomItem(list.handLevelCollectables);
    // The level is looked up again for each pick-up because the routine spans frames. A skipped
    // slot is not retried, does not count in _spilled, and its share is not passed on to the
    // others.
    if (!level || !pick || pick->IsEmpty()) return;
    HandLevelCollectable* collectable = &level->Pools().Pull<HandLevelCollectable>(pick->name);
    Engine::Transform& made = collectable->transform();
    // The template's own rotation, in the world, at the spawn point.
    const Engine::Quaternion rotation = made.LocalRotation();
    const Engine::Transform* root = spawnRoot.Get();
    // Without a spawnRoot the pick-up starts at the hole itself.
    made.SetPosition(root ? root->Position() : transform().Position());
    made.SetRotation(rotation);
    ++_spilled;
    // The offset follows world axes whatever the hole's rotation: 90 degrees at distance 1.5 lands
    // at x + 1.5, z + 0. The random height adds to the hole's own Y.
    const float angle = Engine::Random::Range(0.0f, 360.0f) * Engine::Math::Deg2Rad;
    const Engine::Vector3 target = transform().Position() +
                                   Engine::Vector3(std::sin(angle) * distance,
                                                   Engine::Random::Range(MinLandingHeight, MaxLandingHeight),
                                                   std::cos(angle) * distance);
    collectable->Init(target, ValuePerCollectable());
}

}  // namespace Game::Scripts::InGame::Player
