// Obstacles as the runner meets them: a bump hops it once and stays inert, a block knocks it back on every
// entry, a wall knocks it back while any piece stands and clears away two seconds after it was reached.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/player/interactables/BumpObstacle.hpp"
#include "game/player/interactables/DefaultObstacle.hpp"
#include "game/player/interactables/WallObstacle.hpp"
#include "game/player/interactables/WallObstaclePiece.hpp"
#include "tests/game/PlayerTestScene.hpp"

using namespace RunnerTest;
using namespace OrvaneGame::InGame::Interactable;
using Engine::Vector3;

namespace {

class ObstacleTest : public ::testing::Test, public RunnerScene {
protected:
    void SetUp() override {
        player = MakePlayer();
        Step();
        SetState(GameState::InGame);
    }
    template <class T>
    T& MakeObstacle(float z, const std::string& name = "Obstacle") {
        auto& obj = scene().CreateGameObject(name);
        obj.transform().SetPosition(Vector3(0.0f, 1.0f, z));
        auto& detector = MakeTriggerBox(obj, Vector3(8.0f, 2.0f, 1.0f));
        obj.SetActive(false);
        T& t = obj.AddComponent<T>();
        t.playerDetector.Reset(&detector);
        obj.SetActive(true);
        return t;
    }
    // A wall at `z` with `pieces` pieces side by side, each a kinematic body with a trigger box.
    WallObstacle& MakeWall(float z, int pieces) {
        WallObstacle& wall = MakeObstacle<WallObstacle>(z, "Wall");
        for (int i = 0; i < pieces; ++i) {
            auto& p = scene().CreateGameObject("Piece", &wall.transform());
            p.transform().SetLocalPosition(Vector3(-2.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f));
            auto& body = p.AddComponent<Engine::Rigidbody>();
            body.isKinematic = true;
            auto& box = p.AddComponent<Engine::BoxCollider>();
            box.isTrigger = true;
            auto& piece = p.AddComponent<WallObstaclePiece>();
            piece.rigidbody.Reset(&body);
            piece.boxCollider.Reset(&box);
            piece.wallObstacle.Reset(&wall);
            wall.wallObstaclePieceList.emplace_back(&piece);
        }
        return wall;
    }
    float Z() const { return player.unit.root().Position().z; }
    // Runs until the root reaches `z`; the lowest speed seen on the way.
    float RunTo(float z) {
        float lowest = player.unit.loco->CurrentSpeed();
        for (int i = 0; i < 2000 && Z() < z; ++i) {
            Step();
            lowest = std::min(lowest, player.unit.loco->CurrentSpeed());
        }
        return lowest;
    }
    void BackTo(float z) {
        player.unit.root().SetPosition(Vector3(0.0f, 0.0f, z));
        Step(2);
    }

    Player player;
};

TEST_F(ObstacleTest, ABumpHopsTheRunnerOnceAndStaysOnTheRoadInert) {
    MakeObstacle<BumpObstacle>(5.0f, "Bump");
    Engine::GameObject* bump = scene().FindGameObject("Bump");
    float top = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Step();
        top = std::max(top, player.unit.root().Position().y);
        EXPECT_GE(player.unit.loco->CurrentSpeed(), 10.0f - 1e-4f) << "no knock-back";
    }
    EXPECT_GT(Z(), 6.0f);
    EXPECT_GT(top, 0.3f);
    EXPECT_FLOAT_EQ(player.unit.root().Position().y, 0.0f);
    ASSERT_NE(bump, nullptr);
    EXPECT_TRUE(bump->IsAlive());
    EXPECT_EQ(bump->GetComponent<BumpObstacle>(), nullptr);

    BackTo(0.0f);
    top = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Step();
        top = std::max(top, player.unit.root().Position().y);
    }
    EXPECT_GT(Z(), 6.0f);
    EXPECT_FLOAT_EQ(top, 0.0f);
}

TEST_F(ObstacleTest, ABlockKnocksBackOnEveryEntry) {
    // Across the whole road it cannot be passed: each time the runner comes back it is thrown back again.
    MakeObstacle<DefaultObstacle>(5.0f);
    int knocks = 0;
    float furthest = 0.0f;
    bool wasBack = false;
    for (int i = 0; i < 6 * 64; ++i) {
        Step();
        const bool back = player.unit.loco->CurrentSpeed() < 0.0f;
        if (back && !wasBack) ++knocks;
        wasBack = back;
        furthest = std::max(furthest, Z());
    }
    EXPECT_GE(knocks, 2);
    EXPECT_LT(furthest, 4.6f);
}

TEST_F(ObstacleTest, AWallWithAPieceLeftKnocksBackAndClearsAwayTwoSecondsLater) {
    WallObstacle& wall = MakeWall(5.0f, 3);
    Engine::Ref<Engine::GameObject> wallObject(&wall.gameObject());
    WallObstaclePiece* first = wall.wallObstaclePieceList[0].Get();
    first->KnockOut();
    first->KnockOut();   // a second hand changes nothing
    EXPECT_EQ(wall.PieceCount(), 2);
    int frames = 0;
    while (player.unit.loco->CurrentSpeed() >= 0.0f && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_LT(player.unit.loco->CurrentSpeed(), 0.0f) << "knocked back";
    EXPECT_LT(Z(), 5.0f);
    Step(64 * 2 - 8);
    EXPECT_TRUE(wallObject);
    Step(16);
    EXPECT_FALSE(wallObject);
    // The wall is gone: the runner gets through.
    RunTo(7.0f);
    EXPECT_GE(Z(), 7.0f);
}

TEST_F(ObstacleTest, AWallWithAllPiecesKnockedOutLetsTheRunnerPassUnharmed) {
    WallObstacle& wall = MakeWall(8.0f, 3);
    Engine::Ref<Engine::GameObject> wallObject(&wall.gameObject());
    std::vector<Engine::Ref<Engine::GameObject>> pieces;
    for (auto& piece : wall.wallObstaclePieceList) pieces.emplace_back(&piece->gameObject());
    // What three hands do.
    while (!wall.wallObstaclePieceList.empty()) wall.wallObstaclePieceList.front()->KnockOut();
    EXPECT_EQ(wall.PieceCount(), 0);
    Step(3);
    auto* flung = pieces[1]->GetComponent<Engine::Rigidbody>();
    EXPECT_FALSE(flung->isKinematic);
    EXPECT_GT(flung->Velocity().z, 0.0f) << "flung forward";
    EXPECT_FALSE(pieces[1]->GetComponent<Engine::BoxCollider>()->isTrigger);

    EXPECT_GE(RunTo(9.0f), 10.0f - 1e-4f) << "no knock-back";
    EXPECT_TRUE(wallObject) << "cleared two seconds after the runner reached it, not before";
    Step(64 * 2 + 8);
    EXPECT_FALSE(wallObject);
    for (auto& p : pieces) EXPECT_FALSE(p);
}

}  // namespace
