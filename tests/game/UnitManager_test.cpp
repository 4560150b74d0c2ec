// The unit manager runs the unit by the game state: which states move it, a finished level that stops it
// for good until movement is opened again, and listeners that end with the component.
#include <gtest/gtest.h>

#include "engine/services/Log.hpp"
#include "tests/game/PlayerTestScene.hpp"

using namespace RunnerTest;

namespace {

// Each test starts with a new unit that MakeUnit builds in the shared runner scene, and drives it
// through SetState and Step.
class UnitManagerTest : public ::testing::Test, public RunnerScene {
protected:
    void SetUp() override { unit = MakeUnit(); }
    float Z() const { return unit.root().Position().z; }
    // Asking the question runs the scene two frames on, so a moving unit ends up further along.
    // The z values are compared exactly, so the slightest drift counts as moving.
    bool Moves() {
        const float z = Z();
        Step(2);
        return Z() != z;
    }
    Unit unit;
};

TEST_F(UnitManagerTest, GameStatesThatMoveTheUnit) {
    const struct {
        GameState state;
        bool moves;
    } cases[] = {
        {GameState::InGame, true},      {GameState::Bonus, true},  {GameState::SimulationInGame, true},
        {GameState::Paused, false},     {GameState::Init, false},  {GameState::Store, false},
        {GameState::GameStarted, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Every case enters its state from Init, a state that does not move the unit, so no
        // movement carries over from the case before.
        SetState(GameState::Init);
        SetState(c.state);
        EXPECT_EQ(Moves(), c.moves);
    }
}

TEST_F(UnitManagerTest, FinishedStopsForGoodUntilMovementIsOpened) {
    SetState(GameState::InGame);
    SetState(GameState::Finished);
    // InGame would move a fresh unit, so standing still here shows that the stop from Finished
    // outlasts the change of state.
    SetState(GameState::InGame);
    EXPECT_FALSE(Moves());
    EXPECT_TRUE(unit.manager->IsStopped());
    unit.manager->OpenMovement();
    EXPECT_TRUE(Moves()) << "opened in InGame, it runs again";

    unit.manager->StopAllMovement();
    EXPECT_FALSE(Moves());
    // Bonus is a moving state too, and it does not lift an explicit stop either.
    SetState(GameState::Bonus);
    EXPECT_FALSE(Moves());
}

TEST_F(UnitManagerTest, ReportsDistanceAndSpeedOfTheLastStep) {
    unit.root().SetPosition(Engine::Vector3(0.0f, 0.0f, 7.0f));
    SetState(GameState::InGame);
    Step(64);
    // The unit starts at z 7 and gains 10 in the 64 steps. 17 therefore means that the distance is
    // the z position, not the path covered since the start.
    EXPECT_NEAR(unit.manager->CurrentDistance(), 17.0f, 1e-4f);
    EXPECT_FLOAT_EQ(unit.manager->CurrentSpeed(), 10.0f);
}

TEST_F(UnitManagerTest, DisabledItHearsNoGameStateAndRegistersAgainWhenEnabled) {
    using OrvaneCore::Helpers::OrvaneObjectHelper;
    unit.manager->SetEnabled(false);
    UnitManager* found = nullptr;
    EXPECT_FALSE(OrvaneObjectHelper::TryToGetObj<UnitManager>(unit.object->GetInstanceID(), found));
    EXPECT_EQ(handler->OnGameStateChanged.ListenerCount(), 0u);
    SetState(GameState::InGame);
    unit.manager->SetEnabled(true);
    EXPECT_TRUE(OrvaneObjectHelper::TryToGetObj<UnitManager>(unit.object->GetInstanceID(), found));
    EXPECT_EQ(found, unit.manager);
    // The InGame set while the manager was disabled went unheard, so Paused comes in between to
    // make the next InGame a change of state that it does hear.
    SetState(GameState::Paused);
    SetState(GameState::InGame);
    EXPECT_TRUE(Moves());
}

TEST_F(UnitManagerTest, MissingSettingsRunOnTheDefaultTable) {
    Engine::LogCapture log;
    Unit u = MakeUnit("Bare", nullptr, false);
    // The settings are dropped before Initialize runs, so that Initialize is what meets the null
    // and logs it.
    u.manager->unitSettings.reset();
    u.manager->Initialize();
    EXPECT_TRUE(log.Contains("Unit settings is null"));
    SetState(GameState::InGame);
    Step(64);
    // The default table gives the same 10 units in 64 steps as the unit in the distance test
    // covers.
    EXPECT_NEAR(u.root().Position().z, 10.0f, 1e-4f);
}

}  // namespace
