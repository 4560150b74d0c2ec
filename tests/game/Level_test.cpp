// The shipped levels as a player with no hands on the screen meets them: one tap starts the run, the figure
// runs the road by itself through its zones and obstacles into the bonus section, where its hands break
// walls until a standing column stops it and wins the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/Input.hpp"
#include "engine/services/PublisherService.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Storage.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/levelend/LevelEndStarter.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/UnitLocomotion.hpp"
#include "game/player/UnitManager.hpp"
#include "support/TestContent.hpp"

using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneCore::Managers::Singleton;
using OrvaneGame::Player::PlayerManager;

namespace {

struct ShippedLevel {
    const char* name;
    bool random;
    int index;
    // What the run meets on the way: a wall that throws it back, a speed zone, an override (slow) zone.
    bool knockedBack, boosted, slowed;
};

class ShippedLevelRunTest : public ::testing::TestWithParam<ShippedLevel> {
protected:
    void SetUp() override {
        data = TestSupport::MakeTempDir("level-run");
        Engine::Storage::SetPersistentDataPath(data.string());
        rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        TestSupport::StepFrames(*rt, 2);
        lm = Singleton::Get<OrvaneGame::Managers::LevelManager>().Get();
        auto* gm = Singleton::Get<OrvaneGame::Managers::GameManager>().Get();
        ASSERT_TRUE(lm && gm);
        core = &gm->CoreSaveData();
        fails = gm->OnLevelFailStarted.Add([this] { ++failCount; });
        wins = gm->OnLevelWinStarted.Add([this] { ++winCount; });
    }
    void TearDown() override {
        fails.Disconnect();
        wins.Disconnect();
        rt.reset();
        Engine::Storage::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    GameState State() { return GameStateHandler::Instance()->CurrentState(); }

    std::filesystem::path data;
    std::unique_ptr<Engine::Runtime> rt;
    OrvaneGame::Managers::LevelManager* lm = nullptr;
    OrvaneCore::SaveSystem::CoreSaveData* core = nullptr;
    Engine::Connection fails, wins;
    int failCount = 0, winCount = 0;
};

TEST_P(ShippedLevelRunTest, WithNoInputAfterTheFirstTapTheFigureRunsIntoTheBonusSectionWhereAStandingColumnWinsTheLevel) {
    const ShippedLevel& level = GetParam();
    // The load takes its index from the core record, as after a win.
    lm->SetIsRandom(level.random);
    core->LevelIndex = level.index;
    lm->LoadLevel(level.index);
    TestSupport::StepFrames(*rt, 2);
    ASSERT_EQ(State(), GameState::Init);
    ASSERT_EQ(lm->CurrentLevel()->gameObject().Name(), level.name);

    PlayerManager* player = PlayerManager::Instance();
    ASSERT_NE(player, nullptr);
    auto* levelEnd = rt->GetScene().FindFirstObjectOfType<OrvaneGame::LevelEnd::LevelEndManager>();
    ASSERT_NE(levelEnd, nullptr);
    const float roadEnd = levelEnd->transform().Position().z;
    EXPECT_GE(roadEnd, 250.0f);
    EXPECT_LE(roadEnd, 600.0f);
    TestSupport::StepFrames(*rt, 30);
    EXPECT_FLOAT_EQ(PlayerManager::LiveFigurePosition()->z, 0.0f) << "nothing moves before the tap";

    Engine::Input::FingerDown(0, {270, 600});
    TestSupport::StepFrames(*rt, 1);
    Engine::Input::FingerUp(0, {270, 600});
    ASSERT_EQ(State(), GameState::InGame);

    float furthest = 0.0f, lowest = 10.0f, highest = 10.0f;
    bool slowed = false;
    for (int frame = 0; frame < 60 * 90 && State() == GameState::InGame; ++frame) {
        TestSupport::StepFrames(*rt, 1);
        if (auto p = PlayerManager::LiveFigurePosition()) furthest = std::max(furthest, p->z);
        if (State() != GameState::InGame) break;   // into the bonus, whose speed ramp is not the road's
        const float speed = player->CurrentSpeed();
        lowest = std::min(lowest, speed);
        highest = std::max(highest, speed);
        slowed |= player->Unit()->Locomotion()->CanOverrideSpeed();
    }
    EXPECT_EQ(lowest < 0.0f, level.knockedBack);
    EXPECT_EQ(highest > 10.5f, level.boosted);
    EXPECT_EQ(slowed, level.slowed);
    ASSERT_EQ(State(), GameState::Bonus) << "the road leads into the bonus section";
    EXPECT_NEAR(PlayerManager::LiveFigurePosition()->z, roadEnd, 2.0f);
    for (int frame = 0; frame < 60 * 30 && State() == GameState::Bonus; ++frame) {
        TestSupport::StepFrames(*rt, 1);
        if (auto p = PlayerManager::LiveFigurePosition()) furthest = std::max(furthest, p->z);
    }
    EXPECT_EQ(State(), GameState::Finished);
    EXPECT_GT(furthest, roadEnd + 10.0f) << "the hands broke the first wall, 10 into the section";
    EXPECT_LT(furthest, roadEnd + 250.0f) << "a standing column, not the finish, stopped the figure";
    TestSupport::StepFrames(*rt, 70);   // the win is reported a second after the column
    EXPECT_EQ(winCount, 1);
    EXPECT_EQ(failCount, 0);
    const auto at = PlayerManager::LiveFigurePosition();
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->z, furthest - 4.0f, 0.3f) << "bounced back from the column";
    EXPECT_NEAR(at->x, 0.0f, 1e-4f) << "nobody steered";
    // A finished level holds the figure where it landed.
    TestSupport::StepFrames(*rt, 120);
    EXPECT_FLOAT_EQ(PlayerManager::LiveFigurePosition()->z, at->z);
    EXPECT_EQ(winCount, 1);
}

// The same fixture, for runs on the first shipped level with a finger on the screen.
using ShippedLevelSteeringTest = ShippedLevelRunTest;

// A finger that keeps dragging from before the road's end until after it steers the figure on the road and
// in the bonus section, and not a bit once a column has ended the run.
TEST_F(ShippedLevelSteeringTest, ADragBegunBeforeTheRunEndsMovesTheFigureNoFurther) {
    Engine::Input::FingerDown(0, {270, 600});
    TestSupport::StepFrames(*rt, 1);
    Engine::Input::FingerUp(0, {270, 600});
    ASSERT_EQ(State(), GameState::InGame);

    // Back and forth across the middle of the road, 6 px a frame, until a standing column of the bonus section
    // stops the figure. It keeps left of the block on the right of the road, which would knock it back every
    // time it met it.
    Engine::Vector2 finger(270, 600);
    Engine::Input::FingerDown(0, finger);
    float widest = 0.0f;
    for (int frame = 0; frame < 60 * 120 && (State() == GameState::InGame || State() == GameState::Bonus); ++frame) {
        finger.x += (frame / 10) % 2 == 0 ? -6.0f : 6.0f;
        Engine::Input::FingerMove(0, finger);
        TestSupport::StepFrames(*rt, 1);
        widest = std::max(widest, std::abs(PlayerManager::LiveFigurePosition()->x));
    }
    ASSERT_EQ(State(), GameState::Finished);
    EXPECT_EQ(failCount, 0);
    EXPECT_GT(widest, 0.1f) << "the drag steered during the run";

    const float stoppedAt = PlayerManager::LiveFigurePosition()->x;
    for (int frame = 0; frame < 30; ++frame) {
        finger.x += 6.0f;
        Engine::Input::FingerMove(0, finger);
        TestSupport::StepFrames(*rt, 1);
    }
    Engine::Input::FingerUp(0, finger);
    TestSupport::StepFrames(*rt, 1);
    EXPECT_EQ(PlayerManager::LiveFigurePosition()->x, stoppedAt);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelRunTest,
                         ::testing::Values(ShippedLevel{"Level1", false, 0, false, true, false},
                                           ShippedLevel{"Level2", false, 1, true, false, false},
                                           ShippedLevel{"Level3", false, 2, true, false, false},
                                           ShippedLevel{"Random1", true, 0, true, false, false},
                                           ShippedLevel{"Random2", true, 1, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
