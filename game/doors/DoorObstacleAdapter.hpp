// The shield in front of a door: loose pieces that hits knock off. It takes as many hits as the door says
// and lets its pieces fall in step with the hits taken, so the last one falls with the last hit.
#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
class GameObject;
}  // namespace Engine

namespace OrvaneGame::InGame::Interactable::DoorSystem {

class DoorObstaclePiece;
class UpgradeDoor;

class DoorObstacleAdapter final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // door, obstaclePieceList, obstacleParent

    void Start() override;

    // Takes one hit; true while pieces remain.
    bool PopObstacle();

    Engine::GameObject* ObstacleParent() const { return obstacleParent.Get(); }
    int PiecesLeft() const { return static_cast<int>(obstaclePieceList.size()); }

    Engine::Ref<UpgradeDoor> door;
    std::vector<Engine::Ref<DoorObstaclePiece>> obstaclePieceList;
    Engine::Ref<Engine::GameObject> obstacleParent;

private:
    // Gathers the pieces once: on the first frame, or at the first hit when that comes sooner.
    void Gather();

    bool _gathered = false;
    float _currentHealth = 0.0f;
    float _totalHealth = 0.0f;
    float _totalPieceCount = 0.0f;
    float _currentDemolishedCount = 0.0f;
};

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
