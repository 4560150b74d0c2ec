/*
 * Settles the runner's contact with the wall by the pieces still in its list, which shrinks as
 * knocked-out pieces report themselves through RemovePiece.
 */
#include "game/player/interactables/WallObstacle.hpp"

#include <algorithm>

#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/interactables/WallObstaclePiece.hpp"

namespace OrvaneGame::InGame::Interactable {

ORVANE_REGISTER_COMPONENT(WallObstacle)

void WallObstacle::Fields(Engine::FieldVisitor& v) {
    BaseObstacle::Fields(v);
    v.Field("wallObstaclePieceList", &WallObstacle::wallObstaclePieceList);
}

int WallObstacle::PieceCount() const {
    // A piece destroyed by other means no longer stands in the wall either.
    return static_cast<int>(std::count_if(wallObstaclePieceList.begin(), wallObstaclePieceList.end(),
                                          [](const Engine::Ref<WallObstaclePiece>& p) { return p.Get() != nullptr; }));
}

void WallObstacle::PlayerTriggerEnter(PlayerManager& player) {
    if (PieceCount() > 0) {
        BaseObstacle::PlayerTriggerEnter(player);
        player.TakeImpact(true, false);
    }
    // Outside the branch on purpose: a wall with no pieces left is detached and destroyed as well,
    // just without the impact.
    RemoveAllListener();
    Engine::Scene::Destroy(&gameObject(), 2.0f);
}

// Left empty because hands act on the single pieces, not on the wall.
void WallObstacle::HandTriggerEnter(Hand&) {}

void WallObstacle::RemovePiece(WallObstaclePiece& piece) {
    // Matches by address, so a piece that is not in the list changes nothing.
    std::erase_if(wallObstaclePieceList, [&piece](const Engine::Ref<WallObstaclePiece>& p) { return p.Get() == &piece; });
}

}  // namespace OrvaneGame::InGame::Interactable
