// The bonus section as the shipped level end builds it: where its walls, road and finish lie, the wall
// table and podium it picks, the best-distance sign, and the two ways a run through it ends (each once).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/services/Log.hpp"
#include "framework/analytics/DefaultValueKeys.hpp"
#include "framework/analytics/RemoteKeys.hpp"
#include "framework/save/LocalDiskSaveManager.hpp"
#include "framework/save/SavePathHelper.hpp"
#include "game/levelend/BonusWallValues.hpp"
#include "game/levelend/LevelEndBreakableColumn.hpp"
#include "game/levelend/LevelEndFinish.hpp"
#include "game/levelend/LevelEndHighScore.hpp"
#include "game/levelend/LevelEndPodium.hpp"
#include "game/levelend/LevelEndRoad.hpp"
#include "game/levelend/LevelEndStarter.hpp"
#include "game/levelend/LevelEndTypeDefault.hpp"
#include "game/levelend/LevelEndWallDefault.hpp"
#include "game/player/Level.hpp"
#include "support/TestContent.hpp"
#include "tests/game/levelend/LevelEndTestScene.hpp"

using Engine::Vector3;
using OrvaneGame::LevelEnd::BonusWallValues;
using OrvaneGame::LevelEnd::LevelEndBreakableColumn;
using OrvaneGame::LevelEnd::LevelEndFinish;
using OrvaneGame::LevelEnd::LevelEndRoad;
using OrvaneGame::LevelEnd::LevelEndStarter;
using OrvaneGame::LevelEnd::LevelEndTypeDefault;
using OrvaneGame::LevelEnd::LevelEndWallBase;
using RunnerTest::GameState;

namespace {

constexpr float Start = 100.0f;   // where the road ends and the section begins

struct SectionScene : LevelEndTest::LevelEndScene {
    // A level whose road ends at z = 100 with the shipped level-end starter there; it builds on its first
    // frame, from the core record as it stands.
    LevelEndTypeDefault* Build() {
        levelRoot = &scene().CreateGameObject("Level");
        level = &levelRoot->AddComponent<OrvaneGame::InGame::Level>();
        auto& starter = scene().Instantiate("levelend/LevelEnd", &levelRoot->transform());
        starter.transform().SetPosition(Vector3(0.0f, 0.0f, Start));
        Step();
        return section = starter.GetComponent<LevelEndStarter>()->Section();
    }
    std::vector<LevelEndWallBase*> Walls() const {
        std::vector<LevelEndWallBase*> out;
        for (const auto& w : section->BonusWallList) out.push_back(w.Get());
        return out;
    }
    LevelEndBreakableColumn& ColumnOf(const LevelEndWallBase& wall, size_t i) const {
        return *static_cast<LevelEndBreakableColumn*>(wall.BonusCubeList().at(i).Get());
    }
    OrvaneCore::SaveSystem::CoreSaveData& Core() { return gm->CoreSaveData(); }
    // The core record as its file holds it.
    static OrvaneCore::SaveSystem::CoreSaveData SavedCore() {
        OrvaneCore::SaveSystem::LocalDiskSaveManager file(OrvaneCore::SaveSystem::SavePathHelper::CorePath);
        return file.Load<OrvaneCore::SaveSystem::CoreSaveData>().value_or(OrvaneCore::SaveSystem::CoreSaveData{});
    }
    // A player standing still at `z` in the bonus run, its road distance taken there.
    RunnerTest::Player PlayerAt(float z, float x = 0.0f) {
        RunnerTest::Player p = MakePlayer(Vector3(x, 0.0f, z));
        Step();
        SetState(GameState::Bonus);
        p.manager->OverrideSpeed(0.0f, true);
        Step();
        return p;
    }

    TestSupport::ShippedContent content;
    LevelEndTest::RemoteSwitches remote;
    Engine::GameObject* levelRoot = nullptr;
    OrvaneGame::InGame::Level* level = nullptr;
    LevelEndTypeDefault* section = nullptr;
};

class SectionTest : public ::testing::Test, public SectionScene {};

TEST_F(SectionTest, WithTheDefaultsTwentyFiveWallsLeadToTheFinishAt264) {
    ASSERT_TRUE(Build());
    const auto walls = Walls();
    ASSERT_EQ(walls.size(), 25u);
    for (size_t i = 0; i < walls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(walls[i]->transform().Position().z, Start + 10.0f + 10.0f * static_cast<float>(i));
        EXPECT_EQ(walls[i]->WallOrder, static_cast<int>(i));
        EXPECT_EQ(walls[i]->MaxWallNumber, 25);
        EXPECT_EQ(walls[i]->BonusCubeList().size(), 3u);
        // Normal columns take the wall's colour: the gradient at i / 25.
        const Engine::Color wallColor = section->FinishGradient().Evaluate(static_cast<float>(i) / 25.0f);
        int coloured = 0;
        for (size_t c = 0; c < 3; ++c) coloured += ColumnOf(*walls[i], c).myRenderer->MainColor() == wallColor;
        EXPECT_EQ(coloured, 2);   // the third is the weak one
    }
    // A road piece under every wall, half the spacing long (its model is two units), and one under the finish.
    std::vector<float> roadAt;
    for (LevelEndRoad* road : scene().FindObjectsOfType<LevelEndRoad>()) {
        if (road == section->BonusEndRoadHolder.Get()) continue;
        roadAt.push_back(road->transform().Position().z);
        EXPECT_EQ(road->transform().LocalScale(), Vector3(1.0f, 1.0f, 5.0f));
    }
    ASSERT_EQ(roadAt.size(), 25u);
    EXPECT_FLOAT_EQ(roadAt.front(), Start + 10.0f);
    EXPECT_FLOAT_EQ(roadAt.back(), Start + 250.0f);
    const LevelEndFinish* finish = section->bonusEnd.Get();
    EXPECT_FLOAT_EQ(finish->transform().Position().z, Start + 264.0f);
    EXPECT_FLOAT_EQ(section->BonusEndRoadHolder->transform().Position().z, Start + 264.0f);
    EXPECT_EQ(section->BonusEndRoadHolder->transform().LocalScale(), Vector3(1.0f, 1.0f, 7.0f));
    EXPECT_FLOAT_EQ(section->highScoreObject->MaxDistance(), 254.0f);
    EXPECT_EQ(section->BonusEndRoadHolder->myRenderer->MainColor(), section->FinishGradient().Evaluate(1.0f));
}

TEST_F(SectionTest, WithTheRemoteSwitchOffNoSectionIsBuilt) {
    remote.publisher->bools[OrvaneCore::Analytics::RemoteKeys::BonusTypeSwitch] = false;
    EXPECT_EQ(Build(), nullptr);
    EXPECT_TRUE(scene().FindObjectsOfType<LevelEndWallBase>().empty());
    EXPECT_TRUE(scene().FindObjectsOfType<LevelEndFinish>().empty());
}

// The wall table and the podium look follow the completed sections; counts from a damaged save file still
// land on a table and a podium.
TEST_F(SectionTest, TheWallTableAndThePodiumFollowTheCompletionCount) {
    const struct {
        int completed;
        int table;    // of the six shipped tables
        int podium;   // of the three shipped looks
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {3, 3, 0}, {4, 4, 1}, {5, 5, 2}, {9, 5, 0}, {-1, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completed);
        Core().LevelEndCompleteCount = c.completed;
        ASSERT_TRUE(Build());
        const auto table = Engine::Content::LoadAsset<BonusWallValues>("levelend/BonusWalls" + std::to_string(c.table + 1));
        const auto walls = Walls();
        for (int i : {0, 1, 24}) {
            EXPECT_EQ(walls[i]->WallNumberVariable(), table->dataList[i].hardness) << i;
            EXPECT_EQ(walls[i]->Reward(), table->dataList[i].reward) << i;
        }
        const LevelEndFinish* finish = section->bonusEnd.Get();
        ASSERT_NE(finish->ActivePodium(), nullptr);
        EXPECT_EQ(finish->ActivePodium(), finish->alternativeObjectList.at(c.podium).Get());
        int shown = 0;
        for (const auto& p : finish->alternativeObjectList) shown += p->gameObject().ActiveSelf();
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(finish->defaultObject->ActiveSelf());
        Engine::Scene::Destroy(levelRoot);
        Step();
    }
}

TEST(BonusWallTable, WallsBeyondTheTableRepeatItsLastEntry) {
    BonusWallValues table;
    table.dataList = {{5, 10}, {8, 12}, {13, 20}};
    for (int i : {2, 3, 24}) EXPECT_EQ(table.GetValue(i).hardness, 13) << i;
    EXPECT_EQ(table.GetValue(1).reward, 12);
}

TEST_F(SectionTest, TheBestDistanceSignStandsAtTheLastBestWithinTheWalls) {
    const struct {
        float best;
        bool shown;
        float z;   // where it stands before the run
        bool set;
    } cases[] = {{0.0f, false, Start, true},
                 {-3.0f, false, Start, true},
                 {40.0f, true, Start + 40.0f, true},
                 {259.0f, true, Start + 259.0f, true},
                 {260.0f, true, Start, false}};   // beyond the walls: where it was authored
    for (const auto& c : cases) {
        SCOPED_TRACE(c.best);
        Core().HighDistance = c.best;
        ASSERT_TRUE(Build());
        const auto* sign = section->highScoreObject.Get();
        EXPECT_EQ(sign->gameObject().ActiveSelf(), c.shown);
        EXPECT_FLOAT_EQ(sign->transform().Position().z, c.z);
        EXPECT_EQ(section->HighScoreIsSet, c.set);
        Engine::Scene::Destroy(levelRoot);
        Step();
    }
}

TEST_F(SectionTest, EnteringSwitchesToTheBonusAndTheSignThenRunsAheadOfTheFigure) {
    Core().HighDistance = 40.0f;
    ASSERT_TRUE(Build());
    RunnerTest::Player p = MakePlayer(Vector3(0.0f, 0.0f, Start - 5.0f));
    Step();
    SetState(GameState::InGame);
    for (int i = 0; i < 128 && handler->CurrentState() == GameState::InGame; ++i) Step();
    EXPECT_EQ(handler->CurrentState(), GameState::Bonus);
    EXPECT_TRUE(p.manager->InBonusState());
    for (const LevelEndWallBase* wall : Walls()) EXPECT_TRUE(wall->IsWallActive);
    const auto* sign = section->highScoreObject.Get();
    EXPECT_FLOAT_EQ(sign->transform().Position().z, Start + 40.0f);   // not passed yet
    p.unit.root().SetPosition(Vector3(0.0f, 0.0f, Start + 45.0f));
    Step(2);
    EXPECT_TRUE(sign->IsFollowing());
    EXPECT_NEAR(sign->transform().Position().z, p.manager->CurrentDistance() + 3.0f, 1e-4f);
    // Past the walls it stays where it is.
    p.unit.root().SetPosition(Vector3(0.0f, 0.0f, Start + 256.0f));
    Step(2);
    const float stopped = sign->transform().Position().z;
    EXPECT_LT(stopped, Start + 256.0f + 3.0f);
    p.unit.root().SetPosition(Vector3(0.0f, 0.0f, Start + 258.0f));
    Step(2);
    EXPECT_EQ(sign->transform().Position().z, stopped);
}

// Running into a standing column: the run stops, the best distance is kept when beaten (capped 5 short of
// the walls' end past them), and the level is won a second later.
TEST(LevelEndSection, RunningIntoAColumnKeepsTheBestDistanceAndWinsASecondLater) {
    const struct {
        float best;
        float into;      // how far into the section the figure stands (between walls)
        float stored;
    } cases[] = {{40.0f, 73.0f, 73.0f}, {40.0f, 300.0f, 255.0f}, {40.0f, 35.0f, 40.0f}, {0.0f, 12.5f, 12.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.into);
        SectionScene s;
        s.Core().HighDistance = c.best;
        ASSERT_TRUE(s.Build());
        s.PlayerAt(Start + c.into);
        s.section->FireOnWallInteraction(*s.section->BonusWallList.at(3).Get(), false);
        EXPECT_EQ(s.handler->CurrentState(), GameState::Finished);
        EXPECT_FLOAT_EQ(s.Core().HighDistance, c.stored);
        // Written only when beaten.
        EXPECT_FLOAT_EQ(SectionScene::SavedCore().HighDistance, c.stored == c.best ? 0.0f : c.stored) << "the core file";
        s.Step(60);   // 0.94 s
        EXPECT_EQ(s.winCount, 0);
        s.Step(8);
        EXPECT_EQ(s.winCount, 1);
    }
}

// The figure's capsule touches two columns of the first wall in one physics step: one ending.
// A broken column leaves its wall's list in the wall's frame update, which walls get once the bonus run
// has begun; until then it waits in the queue.
TEST_F(SectionTest, ABrokenColumnLeavesItsWallOnTheFrameAfterTheBonusBegins) {
    ASSERT_TRUE(Build());
    LevelEndWallBase& wall = *Walls().at(1);
    const size_t standing = wall.BonusCubeList().size();
    ASSERT_GT(standing, 1u);
    wall.RemoveCubeOnList(ColumnOf(wall, 0));
    Step(2);
    EXPECT_EQ(wall.BonusCubeList().size(), standing) << "left the list before the bonus run";
    [[maybe_unused]] RunnerTest::Player p = MakePlayer(Vector3(0.0f, 0.0f, Start - 5.0f));
    Step();
    SetState(GameState::InGame);
    for (int i = 0; i < 128 && handler->CurrentState() == GameState::InGame; ++i) Step();
    ASSERT_EQ(handler->CurrentState(), GameState::Bonus);
    Step();
    EXPECT_EQ(wall.BonusCubeList().size(), standing - 1);
    wall.RemoveCubeOnList(ColumnOf(wall, 0));
    Step();
    EXPECT_EQ(wall.BonusCubeList().size(), standing - 2);
}

TEST_F(SectionTest, TwoColumnsRunIntoInOneStepEndTheRunOnce) {
    ASSERT_TRUE(Build());
    Engine::LogCapture log;
    // Between the first two columns (x = -4/3 and 0), so the figure's capsule meets both.
    MakePlayer(Vector3(-2.0f / 3.0f, 0.0f, Start + 5.0f));
    Step();
    SetState(GameState::InGame);
    int finishedChanges = 0;
    auto count = handler->OnGameStateChanged.Add([&](GameState s) { finishedChanges += s == GameState::Finished; });
    for (int i = 0; i < 256 && handler->CurrentState() != GameState::Finished; ++i) Step();
    ASSERT_EQ(handler->CurrentState(), GameState::Finished);
    const float best = Core().HighDistance;
    EXPECT_NEAR(best, 10.0f - 0.7f - 0.4f, 0.3f);   // the columns' front, less the capsule's radius
    Step(128);   // two seconds: the win came once
    EXPECT_EQ(winCount, 1);
    EXPECT_EQ(failCount, 0);
    EXPECT_EQ(Core().HighDistance, best);
    EXPECT_FALSE(log.Contains("already ended")) << "a second win was reported";
    EXPECT_EQ(finishedChanges, 1);
}

// Reaching the finish pays the podium reward for the completion count, moves the wall table on (until the
// last), forgets the best distance, and wins 2.5 s later; entering it again (the podium jump, a second
// collider) changes nothing.
TEST(LevelEndSection, TheFinishPaysThePodiumMovesTheTableOnAndEndsTheRunOnce) {
    const struct {
        int completed;
        size_t tables;
        int completedAfter;
        float pay;
    } cases[] = {{0, 5, 1, 1000.0f}, {3, 5, 4, 4000.0f}, {4, 5, 4, 4000.0f}, {1, 2, 1, 1000.0f}, {0, 1, 0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.completed << " of " << c.tables << " tables");
        SectionScene s;
        s.Core().LevelEndCompleteCount = c.completed;
        s.Core().HighDistance = 70.0f;
        ASSERT_TRUE(s.Build());
        s.section->bonusWallValuesList.resize(c.tables);
        RunnerTest::Player p = s.PlayerAt(Start + 264.0f);
        LevelEndFinish& finish = *s.section->bonusEnd.Get();
        finish.BonusEndEnter(*p.manager);
        EXPECT_FALSE(finish.ReachedEnd());
        finish.BonusEndEnter(*p.manager);   // the podium jump lands inside its trigger again
        EXPECT_EQ(s.Money(), c.pay);
        EXPECT_EQ(s.Core().LevelEndCompleteCount, c.completedAfter);
        EXPECT_EQ(s.Core().HighDistance, 0.0f);
        EXPECT_EQ(s.handler->CurrentState(), GameState::Finished);
        EXPECT_EQ(SectionScene::SavedCore().LevelEndCompleteCount, c.completedAfter);
        // A column touched after the finish changes nothing either.
        s.section->FireOnWallInteraction(*s.section->BonusWallList.back().Get(), false);
        s.Step(156);   // 2.44 s
        EXPECT_EQ(s.winCount, 0);
        s.Step(8);
        EXPECT_EQ(s.winCount, 1);
        finish.BonusEndEnter(*p.manager);
        s.Step(200);
        EXPECT_EQ(s.winCount, 1);
        EXPECT_EQ(s.Money(), c.pay);
    }
}

TEST_F(SectionTest, TheFigureRunsOverThePodiumsTriggerAndJumpsOntoThePodium) {
    ASSERT_TRUE(Build());
    RunnerTest::Player p = MakePlayer(Vector3(0.0f, 0.0f, Start + 258.0f));
    Step();
    SetState(GameState::Bonus);
    for (int i = 0; i < 128 && handler->CurrentState() != GameState::Finished; ++i) Step();
    ASSERT_EQ(handler->CurrentState(), GameState::Finished);
    EXPECT_EQ(Money(), 1000.0f);
    Step(64);   // the jump lands on the podium, inside the finish's reach again
    const auto* podium = section->bonusEnd->ActivePodium();
    EXPECT_NEAR(Engine::Math::Distance(p.unit.root().Position(), podium->PodiumInteractionTransform().Position()), 0.0f, 1e-3f);
    EXPECT_EQ(podium->myAnimator->CurrentStateName(), "Podium") << "the podium plays its landing";
    Step(128);
    EXPECT_EQ(winCount, 1);
    EXPECT_EQ(Money(), 1000.0f);
    EXPECT_EQ(Core().LevelEndCompleteCount, 1);
}

// The delays of the ending belong to the level: loading another level before the win is reported (which
// destroys this one) cancels them.
TEST_F(SectionTest, ALevelLoadBeforeTheDelayedWinCancelsIt) {
    for (bool byFinish : {false, true}) {
        SCOPED_TRACE(byFinish ? "finish" : "column");
        ASSERT_TRUE(Build());
        RunnerTest::Player p = PlayerAt(Start + 35.0f);
        if (byFinish) section->bonusEnd->BonusEndEnter(*p.manager);
        else section->FireOnWallInteraction(*section->BonusWallList.at(2).Get(), false);
        Step(30);
        Engine::Scene::Destroy(levelRoot);
        Engine::Scene::Destroy(&p.object());
        Step();
        auto& next = scene().CreateGameObject("NextLevel").AddComponent<OrvaneGame::InGame::Level>();
        Step(300);
        EXPECT_EQ(winCount, 0);
        EXPECT_FALSE(next.HasEnded());
        Engine::Scene::Destroy(&next.gameObject());
        Step();
    }
}

}  // namespace
