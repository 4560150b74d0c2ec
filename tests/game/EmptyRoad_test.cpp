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

// A level with its gap at z = 30 (20 deep), a level-end detector at z = 10, and the game manager that
// hears the fail; the gap starts inactive so that a test can wire it first.
struct GapLevel {
    explicit GapLevel(RunnerScene& s) {
        auto& gm = s.scene().CreateGameObject("GameManager").AddComponent<OrvaneGame::Managers::GameManager>();
        failConnection = gm.OnLevelFailStarted.Add([this] { ++fails; });
        auto& root = s.scene().CreateGameObject("Level");
        level = &root.AddComponent<OrvaneGame::InGame::Level>();
        auto& gap = s.scene().CreateGameObject("EmptyRoad", &root.transform());
        gap.transform().SetPosition(Vector3(0.0f, 0.0f, 30.0f));
        gap.SetActive(false);
        auto& detector = s.MakeTriggerBox(gap, Vector3(20.0f, 4.0f, 20.0f));
        auto& far = s.scene().CreateGameObject("LevelEndDetector", &root.transform());
        far.transform().SetPosition(Vector3(0.0f, 0.0f, 10.0f));
        levelEnd = &far.AddComponent<LevelEndPlayerDetector>();
        road = &gap.AddComponent<EmptyRoad>();
        road->playerDetector.Reset(&detector);
        road->myCollider.Reset(gap.GetComponent<Engine::BoxCollider>());
        road->levelEndPlayerDetector.Reset(levelEnd);
    }

    int fails = 0;
    Engine::Connection failConnection;
    OrvaneGame::InGame::Level* level = nullptr;
    EmptyRoad* road = nullptr;
    LevelEndPlayerDetector* levelEnd = nullptr;
};

class EmptyRoadTest : public ::testing::Test, public RunnerScene {
protected:
    void SetUp() override {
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

    GapLevel gap{*this};
    int& fails = gap.fails;
    EmptyRoad* road = gap.road;
    LevelEndPlayerDetector* levelEnd = gap.levelEnd;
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

// The gap fails a runner in every state in which the runner moves, and in no other.
TEST_F(EmptyRoadTest, EveryStateInWhichTheRunnerMovesCanFail) {
    const struct {
        GameState state;
        bool fails;
    } cases[] = {{GameState::InGame, true},  {GameState::Bonus, true},  {GameState::SimulationInGame, true},
                 {GameState::Init, false},   {GameState::Paused, false}, {GameState::Finished, false},
                 {GameState::Store, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        RunnerScene s;
        GapLevel level(s);
        level.road->gameObject().SetActive(true);
        Player p = s.MakePlayer();
        s.Step();
        s.SetState(c.state);
        if (c.fails) {
            // The runner gets there on its own.
            for (int i = 0; i < 600 && level.fails == 0; ++i) s.Step();
            EXPECT_GT(p.unit.root().Position().z, 19.0f);   // at the gap, which begins at z = 20
        } else {
            p.unit.root().SetPosition(Vector3(0.0f, 0.0f, 30.0f));
            s.Step(2);
        }
        EXPECT_EQ(level.fails, c.fails ? 1 : 0);
        EXPECT_EQ(level.road->HasFailedLevel(), c.fails);
    }
}

// A level already won or lost (by whatever reported it) is not failed again by the runner that is still
// on its way to the gap.
TEST_F(EmptyRoadTest, ALevelThatHasEndedIsNeverFailedByTheGap) {
    const struct {
        const char* name;
        void (OrvaneGame::Managers::LevelMono::*end)();
        int failsBefore;
    } cases[] = {{"won", &OrvaneGame::Managers::LevelMono::FireLevelWinStartedCase, 0},
                 {"lost", &OrvaneGame::Managers::LevelMono::FireLevelFailStartedCase, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunnerScene s;
        GapLevel level(s);
        level.road->gameObject().SetActive(true);
        Player p = s.MakePlayer();
        s.Step();
        s.SetState(GameState::InGame);
        (level.level->*c.end)();
        EXPECT_TRUE(level.level->HasEnded());
        EXPECT_EQ(level.fails, c.failsBefore);
        p.unit.root().SetPosition(Vector3(0.0f, 0.0f, 30.0f));
        s.Step(2);
        EXPECT_EQ(level.fails, c.failsBefore);
        EXPECT_EQ(s.handler->CurrentState(), GameState::InGame);
        EXPECT_FALSE(level.road->HasFailedLevel());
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
