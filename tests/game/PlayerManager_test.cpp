// The player root as level content and the camera see it: impacts, the arm-holder stretch, the bonus
// speed ramp, the camera binding and its state switches, and the live player.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/services/Input.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/camera/StateDrivenCamera.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "framework/presentation/CameraConstructor.hpp"
#include "framework/input/HorizontalSwerveInputController.hpp"
#include "framework/presentation/camera/StateDrivenCameraManager.hpp"
#include "game/arms/Arm.hpp"
#include "game/player/Level.hpp"
#include "tests/game/PlayerTestScene.hpp"

using namespace RunnerTest;
using Engine::Vector3;
using OrvaneCore::Managers::OrvaneCameraState;
using OrvaneCore::Managers::Singleton;
using OrvaneCore::Managers::StateDrivenCameraManager;

namespace {

class PlayerManagerTest : public ::testing::Test, public RunnerScene {
protected:
    void SetUp() override {
        player = MakePlayer();
        holder = &scene().CreateGameObject("ArmHolderGround", &player.unit.root()).transform();
        // The holder is assigned before the step, so it is in place when the player has its first
        // frame. That step also means the tests below start with a player that is ready to run.
        player.manager->armHolderGround.Reset(holder);
        Step();
    }
    Player player;
    Engine::Transform* holder = nullptr;
};

// A knocked-back player runs at -15, an untouched one keeps its normal 10. Of the four
// combinations, just going back without hiding the weapons changes the speed. Each row has its own
// scene, or the -15 of the first would carry over into the others.
TEST_F(PlayerManagerTest, OnlyAKnockBackThatKeepsTheWeaponsKnocksBack) {
    const struct {
        bool goBack, hideWeapons, knocked;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goBack << c.hideWeapons);
        RunnerScene s;
        Player p = s.MakePlayer();
        s.Step();
        p.manager->TakeImpact(c.goBack, c.hideWeapons);
        EXPECT_FLOAT_EQ(p.unit.loco->CurrentSpeed(), c.knocked ? -15.0f : 10.0f);
    }
}

TEST_F(PlayerManagerTest, TheArmHolderStretchesWithTheHighestArmLevel) {
    // The rows run in order on one player, so a lower level after a higher one must leave the
    // stretch alone: level 2 after 4 stays at 1.1. The expected values fit 1 + level / 40 from
    // level 4 on, for example 1 + 5 / 40 = 1.125, with no stretch at level 3 and a ceiling of 1.25
    // from level 10.
    const struct {
        int level;
        float scaleZ;
    } steps[] = {{3, 1.0f}, {4, 1.1f}, {2, 1.1f}, {5, 1.125f}, {8, 1.2f}, {7, 1.2f}, {10, 1.25f}, {11, 1.25f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.level);
        auto& arm = scene().CreateGameObject("Arm").AddComponent<Game::Scripts::InGame::ArmSystem::Arm>();
        arm.level = s.level;
        player.manager->CheckNewArmLevel(arm);
        EXPECT_FLOAT_EQ(holder->LocalScale().z, s.scaleZ);
        EXPECT_FLOAT_EQ(holder->LocalScale().x, 1.0f);
    }
    // The recorded maximum goes on to 11 although the stretch stopped growing at 10: the ceiling
    // holds for the scale, not for the level.
    EXPECT_EQ(player.manager->CurrentMaxArmLevel(), 11);
}

TEST_F(PlayerManagerTest, TheBonusRampClimbsATenthPerSecondUpToTen) {
    // 64 steps make a second, so five seconds add 0.5: 8.0 becomes 8.5, while 9.95 would reach
    // 10.45 and is held at 10.
    const struct {
        float from, after5s;
    } cases[] = {{8.0f, 8.5f}, {9.95f, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        RunnerScene s;
        Player p = s.MakePlayer();
        s.Step();
        s.SetState(GameState::InGame);
        p.manager->OverrideSpeed(c.from, true);
        // The override needs a frame to show in CurrentSpeed. Asserting it before the bonus starts
        // makes sure the ramp sets out from the row's value.
        s.Step();
        ASSERT_FLOAT_EQ(p.manager->CurrentSpeed(), c.from);
        s.SetState(GameState::Bonus);
        s.Step(5 * 64);
        // One frame of the ramp is 0.1 / 64, about 0.0016, so the tolerance forgives one frame
        // more or less.
        EXPECT_NEAR(p.manager->CurrentSpeed(), c.after5s, 2e-3f);
        // Any later state ends the ramp (the step it set last frame is still taken).
        s.SetState(GameState::InGame);
        s.Step();
        const float held = p.manager->CurrentSpeed();
        // A ramp still running would add 0.1 in this second. The row that starts at 8.0 is the one
        // that would show it, as the other is already at the ceiling.
        s.Step(64);
        EXPECT_FLOAT_EQ(p.manager->CurrentSpeed(), held);
    }
}

TEST_F(PlayerManagerTest, TheLivePlayerIsTheLastEnabledAndNoneOnceDestroyed) {
    EXPECT_EQ(PlayerManager::Instance(), player.manager);
    Player second = MakePlayer(Vector3(2.0f, 0.0f, 5.0f));
    EXPECT_EQ(PlayerManager::Instance(), second.manager);
    second.manager->SetEnabled(false);
    EXPECT_EQ(PlayerManager::Instance(), second.manager) << "a disabled player is still the live one";
    ASSERT_TRUE(PlayerManager::LiveFigurePosition().has_value());
    EXPECT_FLOAT_EQ(PlayerManager::LiveFigurePosition()->z, 5.0f);
    Engine::Scene::Destroy(second.unit.object);
    // The first player still exists and is enabled, yet it does not take over when the live one is
    // destroyed. It becomes live again by being enabled anew, which the last lines do. No step is
    // needed after Destroy for the live player to be gone.
    EXPECT_EQ(PlayerManager::Instance(), nullptr);
    EXPECT_FALSE(PlayerManager::LiveFigurePosition().has_value());
    player.manager->SetEnabled(false);
    player.manager->SetEnabled(true);
    EXPECT_EQ(PlayerManager::Instance(), player.manager);
}

// Counting listeners instead of raising a state shows that a player holds exactly one
// subscription, and that switching it off and on again neither loses nor doubles it.
TEST_F(PlayerManagerTest, DisabledItHearsNoGameState) {
    const size_t listening = handler->OnGameStateChanged.ListenerCount();
    player.manager->SetEnabled(false);
    EXPECT_EQ(handler->OnGameStateChanged.ListenerCount(), listening - 1);
    player.manager->SetEnabled(true);
    EXPECT_EQ(handler->OnGameStateChanged.ListenerCount(), listening);
}

TEST_F(PlayerManagerTest, TheFigureRunsOnlyOnceThePlayerHasHadItsFirstFrame) {
    SetState(GameState::InGame);
    Step(64);
    // The step in SetUp was the player's first frame, so all 64 steps here count: one second at
    // speed 10 is 10 units. The travelled distance has to agree with the position.
    EXPECT_NEAR(PlayerManager::LiveFigurePosition()->z, 10.0f, 1e-4f);
    EXPECT_NEAR(player.manager->CurrentDistance(), 10.0f, 1e-4f);
}

// The state changes within the call, before any step. The bounce takes time: from z = 10 the root
// goes back 4 and has come to rest at 6 after 100 steps.
TEST_F(PlayerManagerTest, HittingALevelEndColumnFinishesTheLevelAndBouncesBack) {
    SetState(GameState::InGame);
    Step(64);
    player.manager->HitLevelEndColumn();
    EXPECT_EQ(handler->CurrentState(), GameState::Finished);
    Step(100);
    EXPECT_NEAR(player.unit.root().Position().z, 10.0f - 4.0f, 1e-3f);
}

TEST_F(PlayerManagerTest, LevelEndSuccessFinishesAndLandsOnThePodium) {
    SetState(GameState::InGame);
    auto& podium = scene().CreateGameObject("Podium");
    podium.transform().SetPosition(Vector3(1.0f, 2.0f, 12.0f));
    int played = 0;
    // The callback must have run exactly once by the end of the second that follows, and the root
    // then hangs under the podium, so it would move along with it.
    player.manager->LevelEndSuccess(podium.transform(), [&] { ++played; });
    EXPECT_EQ(handler->CurrentState(), GameState::Finished);
    Step(64);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(player.unit.root().Parent(), &podium.transform());
}

// With the shipped camera manager in the registry, as the bootstrap makes it.
class PlayerCameraTest : public ::testing::Test, public RunnerScene {
protected:
    void SetUp() override {
        // The camera manager has to be built and registered before the player's first frame, since
        // that is when the player binds its cameras. The three calls are made in the order
        // construct, start, end.
        auto& constructor = *scene().Instantiate("managers/CameraManager").GetComponent<OrvaneCore::Managers::CameraConstructor>();
        constructor.Construct();
        constructor.StartInitialization();
        constructor.EndInitialization();
        cam = Singleton::Get<StateDrivenCameraManager>().Get();
        ASSERT_NE(cam, nullptr);
        player = MakePlayer();
        follower = &scene().CreateGameObject("CameraFollower", &player.unit.root()).transform();
        player.manager->cameraFollower.Reset(follower);
        // Starts from a state that is not Preparing, so that finding Preparing after the step
        // proves the player's first frame switched it.
        cam->ChangeCameraState(OrvaneCameraState::Finish);
        Step();
    }
    // The singleton registry is static and outlives the fixture. Without the reset, the next test
    // could find a camera manager whose scene is gone.
    void TearDown() override { Singleton::ResetAll(); }

    StateDrivenCameraManager* cam = nullptr;
    Player player;
    Engine::Transform* follower = nullptr;
};

TEST_F(PlayerCameraTest, TheFirstFrameBindsTheFourRunnerCamerasAndCutsToPreparing) {
    for (OrvaneCameraState s :
         {OrvaneCameraState::Preparing, OrvaneCameraState::Game, OrvaneCameraState::Special2, OrvaneCameraState::Bonus}) {
        SCOPED_TRACE(static_cast<int>(s));
        ASSERT_NE(cam->GetCameraByState(s), nullptr);
        EXPECT_EQ(cam->GetCameraByState(s)->follow.Get(), follower);
        EXPECT_EQ(cam->GetCameraByState(s)->lookAt.Get(), follower);
    }
    // The Start camera stands for those that are not the runner's: binding must leave its target
    // alone.
    EXPECT_NE(cam->GetCameraByState(OrvaneCameraState::Start)->follow.Get(), follower);
    EXPECT_EQ(cam->CurrentState(), OrvaneCameraState::Preparing);
    EXPECT_FLOAT_EQ(cam->StateDriven()->defaultBlendTime, 0.5f);
}

TEST_F(PlayerCameraTest, GameStatesSwitchTheCamera) {
    SetState(GameState::InGame);
    EXPECT_EQ(cam->CurrentState(), OrvaneCameraState::Game);
    SetState(GameState::Paused);
    // The 2.0 serves as a marker. A real switch to Game writes its own 0.5 over it, whereas a
    // request that is ignored leaves it standing, which is how the Special2 part below tells that
    // nothing was done.
    cam->ChangeEaseInOutTime(2.0f);
    cam->ChangeCameraState(OrvaneCameraState::Start);
    SetState(GameState::InGame);
    EXPECT_EQ(cam->CurrentState(), OrvaneCameraState::Game);
    EXPECT_FLOAT_EQ(cam->StateDriven()->defaultBlendTime, 0.5f);

    // Already in Special2: simulation changes nothing, not even the blend time.
    cam->ChangeCameraState(OrvaneCameraState::Special2);
    cam->ChangeEaseInOutTime(2.0f);
    SetState(GameState::SimulationInGame);
    EXPECT_EQ(cam->CurrentState(), OrvaneCameraState::Special2);
    EXPECT_FLOAT_EQ(cam->StateDriven()->defaultBlendTime, 2.0f);
}

}  // namespace

namespace {

// The shipped player template, steered with a finger: the arm holder leans with the drag, and a stopped
// or shut-down player no longer steers.
class PlayerSteeringTest : public ::testing::Test, public RunnerScene {
protected:
    void SetUp() override {
        level = &scene().CreateGameObject("Level");
        level->AddComponent<OrvaneGame::InGame::Level>();
        auto& holderObject = scene().CreateGameObject("PlayerHolder", &level->transform());
        // The holder is off the origin, so local and world positions along the road differ by 5,
        // and re-parenting something from here to the level shows whether its world position was
        // kept.
        holderObject.transform().SetPosition(Vector3(0.0f, 0.0f, 5.0f));
        root = &scene().Instantiate("player/Player", &holderObject.transform());
        player = root->GetComponent<PlayerManager>();
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(player->swerveInputController.size(), 2u);
        figure = player->swerveInputController[0]->TargetTransform();
        follower = player->cameraFollower.Get();
        ASSERT_TRUE(figure && follower && player->armHolderGround);
        // One frame before the game starts, because the figure does not run until the player has
        // had its first.
        Step();
        SetState(GameState::InGame);
    }
    // Input is static, and some tests end with the finger still down. Without the reset that
    // finger would reach into the next test.
    void TearDown() override { Engine::Input::Reset(); }
    // The press gets a frame of its own before the first move. The finger keeps its position
    // between calls: eight frames of 12 px take it from 270 to 366, and a following drag of -12
    // brings it back to 270. Lifting is left to the caller.
    void Drag(float dxPerFrame, int frames) {
        Engine::Input::FingerDown(0, finger);
        Step();
        for (int i = 0; i < frames; ++i) {
            finger.x += dxPerFrame;
            Engine::Input::FingerMove(0, finger);
            Step();
        }
    }
    void Lift() {
        Engine::Input::FingerUp(0, finger);
        Step();
    }
    // Euler angles may be reported as 0 to 360, where a lean of 2 degrees to the other side reads
    // 358. DeltaAngle turns that into -2, so leans can be compared by sign and size.
    float Lean() const { return Engine::Math::DeltaAngle(0.0f, player->armHolderGround->LocalEulerAngles().y); }

    Engine::GameObject* level = nullptr;
    Engine::GameObject* root = nullptr;
    PlayerManager* player = nullptr;
    Engine::Transform* figure = nullptr;
    Engine::Transform* follower = nullptr;
    Engine::Vector2 finger{270.0f, 600.0f};
};

TEST_F(PlayerSteeringTest, DraggingSteersTheFigureAndLeansTheArmHolderWhichComesBackSlowly) {
    Drag(12.0f, 8);
    EXPECT_GT(figure->LocalPosition().x, 0.1f);
    EXPECT_GT(PlayerManager::LiveFigurePosition()->x, 0.1f) << "the live position is the steered figure's";
    const float leaning = Lean();
    EXPECT_GT(leaning, 0.5f);
    EXPECT_LE(leaning, 4.5f);
    Drag(-12.0f, 8);
    EXPECT_LT(Lean(), leaning);
    Lift();
    // Taken as a size, because after the drag back the holder may lean to either side. The 16
    // steps that follow are a quarter of a second: the lean must have shrunk by then but not be
    // gone.
    const float released = std::fabs(Lean());
    Step(16);
    EXPECT_LT(std::fabs(Lean()), released);
    EXPECT_GT(std::fabs(Lean()), 0.0f) << "a quarter of a second is not enough to come back at 1 x frame time";
}

// The state is still InGame, so it is the stop that holds the figure: neither the drag nor the
// nine frames it takes may move it sideways or forward.
TEST_F(PlayerSteeringTest, AStoppedPlayerNoLongerSteers) {
    player->StopAllMovement();
    const float x = figure->LocalPosition().x;
    const float z = PlayerManager::LiveFigurePosition()->z;
    Drag(12.0f, 8);
    EXPECT_FLOAT_EQ(figure->LocalPosition().x, x);
    EXPECT_FLOAT_EQ(PlayerManager::LiveFigurePosition()->z, z);
}

TEST_F(PlayerSteeringTest, ShuttingTheInputDownLinesThePartsUpAndLeavesTheCameraFollowerInTheLevel) {
    // The drag comes first to bring the figure off centre, so that there is something to line up
    // when the input shuts down.
    Drag(12.0f, 8);
    Lift();
    const Vector3 followerAt = follower->Position();
    player->DisableInput();
    EXPECT_EQ(follower->Parent(), &level->transform());
    EXPECT_EQ(follower->Position(), followerAt) << "re-parented where it stood";
    // Read after DisableInput and not before, since lining the parts up may itself move the
    // figure. From here on the drag must change nothing.
    const float figureX = figure->LocalPosition().x;
    Drag(12.0f, 8);
    EXPECT_FLOAT_EQ(figure->LocalPosition().x, figureX);
    Step(64);
    EXPECT_EQ(follower->Position(), followerAt) << "the camera no longer follows the run";
}

TEST_F(PlayerSteeringTest, AFallShutsTheInputDownThroughTheUnit) {
    // The event is raised by hand instead of staging a fall, so the test covers the path from the
    // unit's locomotion to the player's shutdown. On the controller, DisableInput() is read as a
    // flag, while on the player the same name is the call that shuts the input down.
    player->Unit()->Locomotion()->OnFalling.Raise();
    EXPECT_EQ(follower->Parent(), &level->transform());
    EXPECT_TRUE(player->swerveInputController[0]->DisableInput());
}

}  // namespace
