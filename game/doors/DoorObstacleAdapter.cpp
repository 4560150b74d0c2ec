/*
 * Turns hits on the shield into falling pieces. Each hit lowers the health, the share of hits
 * taken is mapped to the number of pieces that should be down, and the difference to the earlier
 * number falls, picked at random. The totals come from Gather, so PopObstacle calls it first in
 * case a hit arrives before Start.
 */
#include "game/doors/DoorObstacleAdapter.hpp"

#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "framework/helpers/ListExtensions.hpp"
#include "framework/helpers/Mathc.hpp"
#include "game/doors/DoorObstaclePiece.hpp"
#include "game/doors/UpgradeDoor.hpp"

namespace OrvaneGame::InGame::Interactable::DoorSystem {

ORVANE_REGISTER_COMPONENT(DoorObstacleAdapter)

void DoorObstacleAdapter::Fields(Engine::FieldVisitor& v) {
    v.Field("door", &DoorObstacleAdapter::door);
    v.Field("obstaclePieceList", &DoorObstacleAdapter::obstaclePieceList);
    v.Field("obstacleParent", &DoorObstacleAdapter::obstacleParent);
}

void DoorObstacleAdapter::Start() { Gather(); }

void DoorObstacleAdapter::Gather() {
    if (_gathered) return;
    // Set before the door is looked at, so a missing or unshielded door is not asked again later.
    _gathered = true;
    const UpgradeDoor* owner = door.Get();
    if (!owner || !owner->HaveObstacle()) return;
    // The pieces found below this object replace the ones loaded from the fields.
    obstaclePieceList.clear();
    for (DoorObstaclePiece* piece : gameObject().GetComponentsInChildren<DoorObstaclePiece>(false))
        obstaclePieceList.emplace_back(piece);
    _totalPieceCount = static_cast<float>(obstaclePieceList.size());
    _currentHealth = _totalHealth = owner->ObstacleHitCount();
}

bool DoorObstacleAdapter::PopObstacle() {
    Gather();
    if (obstaclePieceList.empty()) return false;
    _currentHealth -= 1.0f;
    // How many pieces should be down after the hits taken so far.
    const float down = static_cast<float>(OrvaneCore::Helpers::Mathc::ClampedMap(
        _totalHealth - _currentHealth, 0.0, _totalHealth, 0.0, _totalPieceCount));
    // Only whole pieces fall. With 10 pieces and 4 hits, down goes 2.5, 5, 7.5, 10, so 2, 3, 2 and
    // 3 pieces drop.
    if (down >= 1.0f && std::floor(down) > std::floor(_currentDemolishedCount)) {
        int falling = static_cast<int>(std::floor(down) - std::floor(_currentDemolishedCount));
        for (; falling > 0 && !obstaclePieceList.empty(); --falling)
            if (auto piece = ::OvRandomItemRemove(obstaclePieceList))
                if (DoorObstaclePiece* p = piece->Get()) p->Fall();
        _currentDemolishedCount = down;
    }
    // Already false on the hit that drops the last piece.
    return !obstaclePieceList.empty();
}

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
