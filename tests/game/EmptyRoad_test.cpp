// The gap beyond the road: a runner that falls in fails the level once, only while the run is on, and
// never once the level-end detector has seen the runner go far past it.
#include <gtest/gtest.h>

#include "game/flow/GameManager.hpp"
#include "game/player/EmptyRoad.hpp"
#include "game/player/Level.hpp"
#include "game/player/detectors/LevelEndPlayerDetector.hpp"
#include "tests/game/PlayerTestScene.hpp"

using namespace RunnerTest;
using Engine::Vector3;
using OrvaneGame::InGame::EmptyRoad;
using OrvaneGame::LevelEnd::LevelEndPlayerDetector;

namespace {

class EmptyRoadTest : public ::testing::Test, public RunnerScene {
protected:
    void SetUp() override {
        // A level with a road end at z = 20, the gap beyond it, and the game manager that hears the fail.
        auto& gm = scene().CreateGameObject("GameManager").AddComponent<OrvaneGame::Managers::GameManager>();
        failConnection = gm.OnLevelFailStarted.Add([this] { ++fails; });
        auto& level = scene().CreateGameObject("Level");
        level.AddComponent<OrvaneGame::InGame::Level>();
        auto& gap = scene().CreateGameObject("EmptyRoad", &level.transform());
        gap.transform().SetPosition(Vector3(0.0f, 0.0f, 30.0f));
        gap.SetActive(false);
        auto& detector = MakeTriggerBox(gap, Vector3(20.0f, 4.0f, 20.0f));
        auto& far = scene().CreateGameObject("LevelEndDetector", &level.transform());
        far.transform().SetPosition(Vector3(0.0f, 0.0f, 10.0f));
        levelEnd = &far.AddComponent<LevelEndPlayerDetector>();
        road = &gap.AddComponent<EmptyRoad>();
        road->playerDetector.Reset(&detector);
        road->myCollider.Reset(gap.GetComponent<Engine::BoxCollider>());
        road->levelEndPlayerDetector.Reset(levelEnd);
        player = MakePlayer();
        Step();
    }
    void Enter() {
        player.unit.root().SetPosition(Vector3(0.0f, 0.0f, 30.0f));
        Step(2);
    }
    void Leave() {
        player.unit.root().SetPosition(Vector3(0.0f, 0.0f, 0.0f));
        Step(2);
    }

    int fails = 0;
    Engine::Connection failConnection;
    EmptyRoad* road = nullptr;
    LevelEndPlayerDetector* levelEnd = nullptr;
    Player player;
};

TEST_F(EmptyRoadTest, RunningIntoTheGapFailsTheLevelOnce) {
    road->gameObject().SetActive(true);
    SetState(GameState::InGame);
    Enter();
    EXPECT_EQ(handler->CurrentState(), GameState::Finished);
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(road->HasFailedLevel());
    // Out and in again, even in play: the level is lost already.
    Leave();
    SetState(GameState::InGame);
    Enter();
    EXPECT_EQ(fails, 1);
}

TEST_F(EmptyRoadTest, OnlyARunInPlayOrInTheBonusCanFail) {
    const struct {
        GameState state;
        bool fails;
    } cases[] = {{GameState::InGame, true},  {GameState::Bonus, true},  {GameState::Init, false},
                 {GameState::Paused, false}, {GameState::Finished, false}, {GameState::Store, false},
                 {GameState::SimulationInGame, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        RunnerScene s;
        int failed = 0;
        auto& gm = s.scene().CreateGameObject("GameManager").AddComponent<OrvaneGame::Managers::GameManager>();
        auto conn = gm.OnLevelFailStarted.Add([&] { ++failed; });
        auto& level = s.scene().CreateGameObject("Level");
        level.AddComponent<OrvaneGame::InGame::Level>();
        auto& gap = s.scene().CreateGameObject("EmptyRoad", &level.transform());
        gap.transform().SetPosition(Vector3(0.0f, 0.0f, 30.0f));
        gap.SetActive(false);
        auto& detector = s.MakeTriggerBox(gap, Vector3(20.0f, 4.0f, 20.0f));
        auto& gapRoad = gap.AddComponent<EmptyRoad>();
        gapRoad.playerDetector.Reset(&detector);
        gap.SetActive(true);
        Player p = s.MakePlayer();
        s.Step();
        s.SetState(c.state);
        p.unit.root().SetPosition(Vector3(0.0f, 0.0f, 30.0f));
        s.Step(2);
        EXPECT_EQ(failed, c.fails ? 1 : 0);
        EXPECT_EQ(gapRoad.HasFailedLevel(), c.fails);
    }
}

TEST_F(EmptyRoadTest, FarPastTheLevelEndDetectorTheGapSwitchesOff) {
    levelEnd->checkFarAwayInteraction = true;
    levelEnd->distanceToEnableFarAwayInteraction = 5.0f;
    road->gameObject().SetActive(true);   // enabling initialises the detector
    SetState(GameState::InGame);
    Step(64);   // z = 10: beside the detector
    EXPECT_TRUE(road->myCollider->Enabled());
    Step(64);   // z = 20: far past it
    EXPECT_TRUE(levelEnd->IsFarAwayInteractionCompleted());
    EXPECT_FALSE(road->myCollider->Enabled());
    Enter();
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(handler->CurrentState(), GameState::InGame);
}

TEST_F(EmptyRoadTest, RegistersWhileEnabled) {
    using OrvaneCore::Helpers::OrvaneObjectHelper;
    road->gameObject().SetActive(true);
    EmptyRoad* found = nullptr;
    EXPECT_TRUE(OrvaneObjectHelper::TryToGetObj<EmptyRoad>(road->gameObject().GetInstanceID(), found));
    road->SetEnabled(false);
    EXPECT_FALSE(OrvaneObjectHelper::TryToGetObj<EmptyRoad>(road->gameObject().GetInstanceID(), found));
    SetState(GameState::InGame);
    Enter();
    EXPECT_EQ(fails, 0) << "a disabled gap does not listen";
}

}  // namespace
