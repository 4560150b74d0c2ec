// The distance checks of the level-end detector: each fires once, only when switched on, and measures the
// player that is live when it checks, not the one that existed when it was initialised.
#include <gtest/gtest.h>

#include "game/player/detectors/LevelEndPlayerDetector.hpp"
#include "tests/game/PlayerTestScene.hpp"

using namespace RunnerTest;
using Engine::Vector3;
using OrvaneGame::LevelEnd::LevelEndPlayerDetector;

namespace {

class LevelEndPlayerDetectorTest : public ::testing::Test, public RunnerScene {
protected:
    void SetUp() override {
        auto& obj = scene().CreateGameObject("Detector");
        obj.transform().SetPosition(Vector3(0.0f, 0.0f, 20.0f));
        detector = &obj.AddComponent<LevelEndPlayerDetector>();
        detector->checkBeforeInteraction = true;
        detector->distanceToEnableBeforeInteraction = 5.0f;
        detector->checkFarAwayInteraction = true;
        detector->distanceToEnableFarAwayInteraction = 5.0f;
        before = detector->OnBeforeInteraction.Add([this] { ++befores; });
        farAway = detector->OnFarAwayInteraction.Add([this] { ++farAways; });
    }
    Player RunningPlayer() {
        Player p = MakePlayer();
        Step();
        SetState(GameState::InGame);
        return p;
    }
    LevelEndPlayerDetector* detector = nullptr;
    int befores = 0, farAways = 0;
    Engine::Connection before, farAway;
};

TEST_F(LevelEndPlayerDetectorTest, EachCheckFiresOnceAtItsDistance) {
    detector->Initialize();
    detector->Initialize();   // asking twice starts nothing twice
    Player p = RunningPlayer();
    Step(64);   // z = 10: still 10 short
    EXPECT_EQ(befores, 0);
    Step(64 + 8);   // z ≈ 21: within 5 before it, then past
    EXPECT_EQ(befores, 1);
    EXPECT_EQ(farAways, 0);
    Step(64);   // z ≈ 31: more than 5 past
    EXPECT_EQ(farAways, 1);
    p.unit.root().SetPosition(Vector3(0.0f));
    Step(4 * 64);
    EXPECT_EQ(befores, 1);
    EXPECT_EQ(farAways, 1);
}

// Without checks a detector sleeps; asking for them later wakes it.
TEST_F(LevelEndPlayerDetectorTest, ChecksAskedForAfterFramesWithoutThemStillFire) {
    RunningPlayer();
    Step(8);
    EXPECT_TRUE(detector->UpdatesAsleep());
    detector->Initialize();
    Step(64 * 2 + 8);   // z ≈ 21
    EXPECT_EQ(befores, 1);
    Step(64);
    EXPECT_EQ(farAways, 1);
}

TEST_F(LevelEndPlayerDetectorTest, ChecksStaySilentUntilInitializedOrWhenSwitchedOff) {
    RunningPlayer();
    Step(4 * 64);
    EXPECT_EQ(befores + farAways, 0);

    RunnerScene s;
    auto& obj = s.scene().CreateGameObject("Detector");
    obj.transform().SetPosition(Vector3(0.0f, 0.0f, 20.0f));
    auto& off = obj.AddComponent<LevelEndPlayerDetector>();
    int heard = 0;
    auto a = off.OnBeforeInteraction.Add([&] { ++heard; });
    auto b = off.OnFarAwayInteraction.Add([&] { ++heard; });
    off.Initialize();
    s.MakePlayer();
    s.Step();
    s.SetState(GameState::InGame);
    s.Step(4 * 64);
    EXPECT_EQ(heard, 0);
}

TEST_F(LevelEndPlayerDetectorTest, MeasuresThePlayerLiveWhenItChecks) {
    // Initialised before any player exists, then a first player is replaced by a second one.
    detector->checkBeforeInteraction = false;
    detector->Initialize();
    Step(10);
    Player first = MakePlayer(Vector3(0.0f, 0.0f, 100.0f));
    Step();
    Engine::Scene::Destroy(first.unit.object);
    Step();
    EXPECT_EQ(farAways, 0) << "the first player never ran, so its distance never passed the detector";
    RunningPlayer();
    Step(64 * 2 + 8);
    EXPECT_EQ(farAways, 0);
    Step(64);
    EXPECT_EQ(farAways, 1);
}

}  // namespace
