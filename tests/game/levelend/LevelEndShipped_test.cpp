// The shipped levels and the bonus section: every level's road leads into it, and the first level played
// without steering breaks several walls before a standing column ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Input.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/presentation/camera/StateDrivenCameraManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "game/levelend/LevelEndFinish.hpp"
#include "game/levelend/LevelEndStarter.hpp"
#include "game/levelend/LevelEndTypeDefault.hpp"
#include "game/player/EmptyRoad.hpp"
#include "support/TestContent.hpp"
#include "tests/game/levelend/LevelEndTestScene.hpp"

using OrvaneGame::LevelEnd::LevelEndTypeDefault;

namespace {

// Every shipped level ends its road in the level-end starter, and the gap that fails a run lies beyond the
// section's finish and podium.
TEST(ShippedLevelEnds, EveryLevelsRoadLeadsIntoTheSectionAndTheGapLiesBeyondItsPodium) {
    LevelEndTest::LevelEndScene s;
    TestSupport::ShippedContent shipped;
    for (const std::string& name : Engine::Content::TemplateNames()) {
        if (!name.starts_with("levels/")) continue;
        SCOPED_TRACE(name);
        auto& level = s.scene().Instantiate(name);
        s.Step();
        float roadEnd = 0.0f;
        for (Engine::Transform* t : {level.transform().Find("Road")})
            for (size_t i = 0; t && i < t->ChildCount(); ++i)
                if (t->GetChild(i)->gameObject().Name().starts_with("Piece"))
                    roadEnd = std::max(roadEnd, t->GetChild(i)->Position().z + 5.0f);   // pieces are 10 long
        const auto* starter = level.GetComponentInChildren<OrvaneGame::LevelEnd::LevelEndManager>();
        ASSERT_NE(starter, nullptr);
        EXPECT_FLOAT_EQ(starter->transform().Position().z, roadEnd);
        const LevelEndTypeDefault* section = starter->Section();
        ASSERT_NE(section, nullptr);
        const float podiumFar = section->bonusEnd->transform().Position().z + 5.0f;   // the podium's far rim
        const auto* gap = level.GetComponentInChildren<OrvaneGame::InGame::EmptyRoad>();
        ASSERT_NE(gap, nullptr);
        EXPECT_GT(gap->transform().Position().z, podiumFar);
        EXPECT_LT(gap->transform().Position().z, podiumFar + 5.0f);
        Engine::Scene::Destroy(&level);
        s.Step();
    }
}


// The first level as shipped, played without steering: the figure runs off the road into the section, the
// camera takes its bonus view, the first level's hands break several walls (they pay), and a standing column
// then stops the figure and wins the level.
TEST(ShippedLevelEnds, TheFirstLevelsHandsBreakSeveralWallsBeforeAStandingColumnWinsIt) {
    TestSupport::TempDataFolder folder;
    TestSupport::ShippedContent shipped;
    LevelEndTest::RemoteSwitches remote;
    Engine::Runtime rt;
    rt.GetScene().LoadSceneNow("GameScene");
    TestSupport::StepFrames(rt, 2);
    auto gm = OrvaneCore::Managers::Singleton::Get<OrvaneGame::Managers::GameManager>();
    auto camera = OrvaneCore::Managers::Singleton::Get<OrvaneCore::Managers::StateDrivenCameraManager>();
    ASSERT_TRUE(gm && camera);
    int wins = 0;
    auto won = gm->OnLevelWinStarted.Add([&] { ++wins; });
    auto* handler = OrvaneCore::Managers::GameStateHandler::Instance();
    Engine::Input::FingerDown(0, {270, 600});
    TestSupport::StepFrames(rt, 1);
    Engine::Input::FingerUp(0, {270, 600});
    for (int i = 0; i < 60 * 70 && handler->CurrentState() != OrvaneCore::Managers::GameState::Bonus; ++i)
        TestSupport::StepFrames(rt, 1);
    ASSERT_EQ(handler->CurrentState(), OrvaneCore::Managers::GameState::Bonus);
    EXPECT_EQ(camera->CurrentState(), OrvaneCore::Managers::OrvaneCameraState::Bonus);
    for (int i = 0; i < 60 * 30 && handler->CurrentState() == OrvaneCore::Managers::GameState::Bonus; ++i)
        TestSupport::StepFrames(rt, 1);
    EXPECT_EQ(handler->CurrentState(), OrvaneCore::Managers::GameState::Finished);
    EXPECT_GT(gm->CoreSaveData().HighDistance, 30.0f) << "past three walls at least";
    EXPECT_LT(gm->CoreSaveData().HighDistance, 255.0f) << "stopped by a column, not at the finish";
    auto score = OrvaneCore::Managers::Singleton::Get<OrvaneGame::Managers::ScoreManager>();
    ASSERT_TRUE(score);
    EXPECT_GE(score->LevelScore()->Value(), 10.0f + 12.0f + 14.0f) << "every broken column paid";
    TestSupport::StepFrames(rt, 70);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(gm->CoreSaveData().LevelNumber, 1);
}

}  // namespace
