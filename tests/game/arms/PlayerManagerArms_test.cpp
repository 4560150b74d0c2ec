// The player manager's side of the wheel of arms: it builds the wheel when it is created, widens the arm
// holder for the arms the wheel makes, passes the doors on, and starts, pauses and stops the wheel with the
// game state.
#include <gtest/gtest.h>

#include "framework/core/GameStateHandler.hpp"
#include "game/player/PlayerManager.hpp"
#include "tests/game/arms/ArmTestScene.hpp"

using namespace ArmTest;
using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneGame::Player::PlayerManager;

namespace {

class PlayerManagerArmsTest : public ::testing::Test, public ArmScene {
protected:
    void SetUp() override {
        handler = &scene().CreateGameObject("GameStateHandler").AddComponent<GameStateHandler>();
        ring = &MakeRing(5, 2.0f, false);
        auto& obj = scene().CreateGameObject("Player");
        obj.SetActive(false);
        holder = &scene().CreateGameObject("ArmHolderGround", &obj.transform()).transform();
        player = &obj.AddComponent<PlayerManager>();
        player->playerArmManager.Reset(ring);
        player->armHolderGround.Reset(holder);
        obj.SetActive(true);
        Step();
    }
    GameStateHandler* handler = nullptr;
    PlayerArmManager* ring = nullptr;
    PlayerManager* player = nullptr;
    Engine::Transform* holder = nullptr;
};

TEST_F(PlayerManagerArmsTest, CreatingThePlayerBuildsTheWheelStandingStill) {
    EXPECT_EQ(ring->currentArms.size(), 5u);
    EXPECT_TRUE(ring->DisableMovement());
    EXPECT_EQ(player->CurrentMaxArmLevel(), 1);
}

TEST_F(PlayerManagerArmsTest, GameStatesStartPauseAndStopTheWheel) {
    const struct {
        GameState state;
        bool standing, bonus;
    } steps[] = {
        {GameState::InGame, false, false}, {GameState::Paused, true, false}, {GameState::InGame, false, false},
        {GameState::Bonus, false, true},   {GameState::Finished, true, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.state));
        handler->ChangeGameState(s.state);
        EXPECT_EQ(ring->DisableMovement(), s.standing);
        for (const auto& arm : ring->currentArms) EXPECT_EQ(arm->InBonus(), s.bonus);
    }
}

TEST_F(PlayerManagerArmsTest, DoorsReachTheWheelAndHigherArmsWidenTheHolder) {
    player->IncreaseFireRate(0.5f);
    player->IncreaseRange(2.0f);
    EXPECT_FLOAT_EQ(ring->RotateDuration(), 1.5f);
    handler->ChangeGameState(GameState::InGame);
    Step();
    EXPECT_FLOAT_EQ(ring->CurrentRange(), 7.0f);

    player->AddArm(1, 1);
    EXPECT_EQ(ring->currentArms.size(), 6u);
    EXPECT_FLOAT_EQ(holder->LocalScale().z, 1.0f);
    // A level-4 hand replaces its arm by a level-4 arm: the holder stretches.
    player->AddHand(4, 1);
    StepSeconds(1.2f);
    EXPECT_EQ(player->CurrentMaxArmLevel(), 4);
    EXPECT_FLOAT_EQ(holder->LocalScale().z, 1.1f);
}

}  // namespace
