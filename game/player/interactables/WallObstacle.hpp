// A wall of loose pieces across the road. Hands knock pieces out; a runner that reaches the wall while any
// piece is left is knocked back. Either way the wall clears away two seconds after the runner reached it.
#pragma once
#include <vector>

#include "engine/core/Ref.hpp"
#include "game/player/interactables/BaseObstacle.hpp"

namespace OrvaneGame::InGame::Interactable {

class WallObstaclePiece;

class WallObstacle final : public BaseObstacle {
public:
    static void Fields(Engine::FieldVisitor& v);   // playerDetector, wallObstaclePieceList

    void PlayerTriggerEnter(PlayerManager& player) override;
    void HandTriggerEnter(Hand& hand) override;
    void RemovePiece(WallObstaclePiece& piece);
    // Pieces still standing in the wall.
    int PieceCount() const;

    std::vector<Engine::Ref<WallObstaclePiece>> wallObstaclePieceList;
};

}  // namespace OrvaneGame::InGame::Interactable
