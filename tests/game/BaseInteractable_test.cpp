// Things on the road as the runner meets them: speed zones that boost once, override zones that give the
// speed back on the way out, the mode switcher, and the listening rules every interactable shares.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/player/interactables/PlayerModeSwitcherInteractable.hpp"
#include "game/player/interactables/RampInteractable.hpp"
#include "game/player/interactables/SpeedOverrideZoneInteractable.hpp"
#include "game/player/interactables/SpeedZoneInteractable.hpp"
#include "tests/game/PlayerTestScene.hpp"

using namespace RunnerTest;
using namespace OrvaneGame::InGame::Interactable;
using Engine::Vector3;

namespace {

class InteractableTest : public ::testing::Test, public RunnerScene {
protected:
    void SetUp() override {
        player = MakePlayer();
        Step();
        SetState(GameState::InGame);
    }
    // A trigger slab across the road at `z`, 2 units deep, carrying T wired to its own detector.
    template <class T>
    T& MakeZone(float z) {
        auto& obj = scene().CreateGameObject("Zone");
        obj.transform().SetPosition(Vector3(0.0f, 1.0f, z));
        auto& detector = MakeTriggerBox(obj, Vector3(8.0f, 4.0f, 2.0f));
        // Wired before it starts listening, as content does.
        obj.SetActive(false);
        T& t = obj.AddComponent<T>();
        t.playerDetector.Reset(&detector);
        obj.SetActive(true);
        return t;
    }
    float Z() const { return player.unit.root().Position().z; }
    // Runs until the figure's root is at or beyond `z`.
    void RunTo(float z) {
        for (int i = 0; i < 2000 && Z() < z; ++i) Step();
    }
    void BackTo(float z) {
        player.unit.root().SetPosition(Vector3(0.0f, 0.0f, z));
        Step(2);
    }

    Player player;
};

TEST_F(InteractableTest, ASpeedZoneBoostsOnlyOnTheFirstEntry) {
    auto& zone = MakeZone<SpeedZoneInteractable>(10.0f);
    zone.power = 5.0f;
    zone.duration = 0.5f;
    RunTo(10.0f);
    Step(2);
    EXPECT_FLOAT_EQ(player.unit.loco->TargetSpeed(), 15.0f);
    EXPECT_TRUE(zone.StoppedListening());
    Step(64);
    EXPECT_FLOAT_EQ(player.unit.loco->TargetSpeed(), 10.0f);

    BackTo(0.0f);
    int boostedFrames = 0;
    for (int i = 0; i < 200; ++i) {
        Step();
        boostedFrames += player.unit.loco->ActiveBoostCount();
    }
    EXPECT_GT(Z(), 12.0f);
    EXPECT_EQ(boostedFrames, 0);
}

TEST_F(InteractableTest, AnOverrideZoneHoldsItsSpeedInsideAndGivesTheSpeedBackOnExit) {
    auto& zone = MakeZone<SpeedOverrideZoneInteractable>(10.0f);
    zone.speedValue = 4.0f;
    RunTo(10.0f);
    Step();
    EXPECT_TRUE(player.unit.loco->CanOverrideSpeed());
    EXPECT_FLOAT_EQ(player.manager->CurrentSpeed(), 4.0f);
    RunTo(12.5f);
    Step(2);
    EXPECT_FALSE(player.unit.loco->CanOverrideSpeed());
    EXPECT_FLOAT_EQ(player.manager->CurrentSpeed(), 10.0f);
    // It keeps working on every pass.
    BackTo(0.0f);
    RunTo(10.0f);
    Step();
    EXPECT_FLOAT_EQ(player.manager->CurrentSpeed(), 4.0f);
}

TEST_F(InteractableTest, TheModeSwitcherChangesTheGameState) {
    auto& zone = MakeZone<PlayerModeSwitcherInteractable>(5.0f);
    zone.targetGameState = GameState::Bonus;
    RunTo(5.0f);
    Step(2);
    EXPECT_EQ(handler->CurrentState(), GameState::Bonus);
    EXPECT_TRUE(player.manager->InBonusState());
}

TEST_F(InteractableTest, ARampOnlyStopsListening) {
    auto& ramp = MakeZone<RampInteractable>(5.0f);
    EXPECT_FLOAT_EQ(ramp.rampOffset, 3.0f);
    RunTo(5.0f);
    Step(2);
    EXPECT_TRUE(ramp.StoppedListening());
    EXPECT_FLOAT_EQ(player.unit.root().Position().y, 0.0f);
}

TEST_F(InteractableTest, AFinishedLevelEndsListeningForGood) {
    auto& zone = MakeZone<SpeedZoneInteractable>(10.0f);
    zone.power = 5.0f;
    zone.duration = 5.0f;
    SetState(GameState::Finished);
    EXPECT_TRUE(zone.StoppedListening());
    zone.SetEnabled(false);
    zone.SetEnabled(true);
    EXPECT_FALSE(zone.IsListening());
    player.unit.manager->OpenMovement();
    SetState(GameState::InGame);
    RunTo(12.0f);
    EXPECT_EQ(player.unit.loco->ActiveBoostCount(), 0);
}

// Switching an interactable off does not deafen it: an override zone switched off with the runner inside
// still gives the runner its speed back on the way out, and still works on the next pass.
TEST_F(InteractableTest, ADisabledInteractableStillHearsItsDetector) {
    auto& zone = MakeZone<SpeedOverrideZoneInteractable>(10.0f);
    zone.speedValue = 4.0f;
    RunTo(10.0f);
    Step();
    ASSERT_TRUE(player.unit.loco->CanOverrideSpeed());
    const size_t listening = handler->OnGameStateChanged.ListenerCount();
    zone.SetEnabled(false);
    EXPECT_EQ(handler->OnGameStateChanged.ListenerCount(), listening);
    RunTo(12.5f);
    Step(2);
    EXPECT_FALSE(player.unit.loco->CanOverrideSpeed());
    EXPECT_FLOAT_EQ(player.manager->CurrentSpeed(), 10.0f);

    BackTo(0.0f);
    RunTo(10.0f);
    Step();
    EXPECT_FLOAT_EQ(player.manager->CurrentSpeed(), 4.0f);
    // Enabling it again adds no second listener: one entry, one reaction.
    zone.SetEnabled(true);
    EXPECT_EQ(handler->OnGameStateChanged.ListenerCount(), listening);
    EXPECT_EQ(zone.playerDetector->TriggerEnter.ListenerCount(), 1u);
}

TEST_F(InteractableTest, ADestroyedInteractableLeavesNoListenerBehind) {
    auto& zone = MakeZone<SpeedOverrideZoneInteractable>(10.0f);
    BaseInteractable::PlayerDetector* detector = zone.playerDetector.Get();
    const size_t listening = handler->OnGameStateChanged.ListenerCount();
    Engine::Scene::Destroy(&zone);
    EXPECT_EQ(handler->OnGameStateChanged.ListenerCount(), listening - 1);
    EXPECT_FALSE(detector->TriggerEnter.HasListeners());
    EXPECT_FALSE(detector->TriggerExit.HasListeners());
    RunTo(12.0f);
    EXPECT_FALSE(player.unit.loco->CanOverrideSpeed());
}

}  // namespace
