/*
 * Checks the shipped camera manager template end to end: its cameras, where they put the main
 * camera, and how changes of state blend. The fixture instantiates the template in a live runtime,
 * runs the constructor's hooks in order and keeps the manager, its rig and a follower that plays
 * the runner. A test then sets an ease time, changes the state and steps frames, and reads the
 * main camera's position only after a step. The ease time has to be set before the change it is
 * meant for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/camera/CameraSystem.hpp"
#include "engine/camera/CameraTestSupport.hpp"
#include "engine/camera/StateDrivenCamera.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/presentation/CameraConstructor.hpp"
#include "framework/presentation/camera/StateDrivenCameraManager.hpp"
#include "support/TestContent.hpp"

using namespace OrvaneCore::Managers;
using CameraTest::ExpectNear;
using Engine::Vector3;
using State = OrvaneCore::Managers::OrvaneCameraState;

namespace {

constexpr float Dt = 1.0f / 60.0f;

// The camera manager as the bootstrap makes it: the constructor from its manager template, then its hooks.
class ShippedCameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A manager left registered by an earlier test could otherwise be what Get hands back
        // below.
        Singleton::ResetAll();
        auto& constructor = *rt.GetScene().Instantiate("managers/CameraManager").GetComponent<CameraConstructor>();
        constructor.Construct();
        constructor.StartInitialization();
        constructor.EndInitialization();
        manager = Singleton::Get<StateDrivenCameraManager>().Get();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(constructor.CameraManager(), manager);
        rig = manager->StateDriven();
        ASSERT_NE(rig, nullptr);
        follower = &rt.GetScene().CreateGameObject("CameraFollower").transform();
        follower->SetPosition({0, 1, 0});
    }
    // Runs while rt is still alive, since the fixture's members are destroyed only after TearDown.
    void TearDown() override { Singleton::ResetAll(); }

    // What the player root does on its first frame.
    void BindToRunner() {
        for (State s : {State::Preparing, State::Game, State::Special2, State::Bonus}) {
            manager->ChangeCameraFollow(s, follower);
            manager->ChangeCameraLookAt(s, follower);
        }
        // With a time of 0 the change to Preparing is a cut; the half second is then put back for
        // the switches that follow.
        manager->ChangeEaseInOutTime(0);
        manager->ChangeCameraState(State::Preparing);
        manager->ChangeEaseInOutTime(0.5f);
        rt.Step(Dt);
    }
    Engine::Transform& Main() const { return manager->MainCamera()->transform(); }

    CameraTest::PortraitScreen screen;
    TestSupport::ShippedContent shipped;
    Engine::Runtime rt;
    StateDrivenCameraManager* manager = nullptr;
    Engine::StateDrivenCamera* rig = nullptr;
    Engine::Transform* follower = nullptr;
};

TEST_F(ShippedCameraRigTest, BringsOneCameraPerStateInStateOrderAndItsOwnMainCamera) {
    ASSERT_EQ(manager->VirtualCameraList().size(), 9u);
    // The index is cast straight to a State, so list order, enum order, object names and the rig's
    // lookup by name have to agree for all nine.
    for (int i = 0; i < 9; ++i) {
        const char* name = Engine::EnumToString(static_cast<State>(i));
        EXPECT_EQ(manager->VirtualCameraList()[i]->gameObject().Name(), name);
        EXPECT_EQ(rig->CameraForState(name), manager->GetCameraByState(static_cast<State>(i)));
    }
    Engine::Camera* main = manager->MainCamera();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main, Engine::Camera::Main());
    EXPECT_TRUE(main->isMain);
    EXPECT_EQ(manager->CurrentState(), State::Preparing);
    EXPECT_EQ(manager->transform().Parent(), nullptr) << "the rig lives at the scene root";
    rt.Step(Dt);
    EXPECT_EQ(Engine::CameraSystem::Current()->DrivingRig(), rig);
}

TEST_F(ShippedCameraRigTest, TheRunnersCamerasSitBehindAndAboveItLookingDownTheRoad) {
    BindToRunner();
    for (State s : {State::Preparing, State::Game, State::Bonus}) {
        SCOPED_TRACE(Engine::EnumToString(s));
        manager->ChangeEaseInOutTime(0);
        manager->ChangeCameraState(s);
        rt.Step(Dt);
        const Vector3 eye = Main().Position();
        EXPECT_GT(eye.y, follower->Position().y + 4) << "above";
        EXPECT_LT(eye.z, follower->Position().z - 4) << "behind";
        EXPECT_NEAR(eye.x, follower->Position().x, 1e-4f);
        EXPECT_GT(Main().Forward().z, 0.5f) << "down the road";
        EXPECT_LT(Main().Forward().y, -0.2f) << "and down onto it";
        // It keeps up with the runner.
        follower->SetPosition(follower->Position() + Vector3(1.5f, 0, 20));
        // One step must carry the whole move, so these cameras may not lag behind the follower.
        rt.Step(Dt);
        ExpectNear(Main().Position(), eye + Vector3(1.5f, 0, 20));
    }
    // The bonus view is wider than the run's; the success view looks back at the runner from the front.
    EXPECT_GT(manager->GetCameraByState(State::Bonus)->fieldOfView, manager->GetCameraByState(State::Game)->fieldOfView);
    manager->ChangeCameraState(State::Special2);   // from the bonus: the rig's own one-second swing
    // One frame more than the 60 that make up the second, so rounding in the summed frame times
    // cannot leave the blend unfinished. The ease time is still 0 here, which shows that this pair
    // of states does not use it.
    TestSupport::StepFrames(rt, 61);
    EXPECT_GT(Main().Position().z, follower->Position().z);
    EXPECT_LT(Main().Forward().z, 0.0f);
}

TEST_F(ShippedCameraRigTest, SwitchesBlendOverTheSetTimeAndTheSuccessViewTakesItsOwnSecond) {
    BindToRunner();
    struct Case {
        const char* what;
        State from, to;
        // Frames to the middle of the blend: 15 are half of the 0.5 s set below, 30 are half of
        // the one second that Bonus to Special2 takes.
        int halfFrames;
    } cases[] = {{"into the run", State::Preparing, State::Game, 15},
                 {"into the bonus", State::Game, State::Bonus, 15},
                 {"from the bonus to the podium", State::Bonus, State::Special2, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager->ChangeEaseInOutTime(0);
        manager->ChangeCameraState(c.from);
        rt.Step(Dt);
        const Vector3 from = Main().Position();
        const Vector3 to = follower->Position() + manager->GetCameraByState(c.to)->followOffset;
        manager->ChangeEaseInOutTime(0.5f);
        manager->ChangeCameraState(c.to);
        TestSupport::StepFrames(rt, c.halfFrames);
        // For the podium case this is already 0.5 s in, when the set time would have ended the
        // blend.
        EXPECT_TRUE(rig->IsBlending());
        ExpectNear(Main().Position(), (from + to) * 0.5f);   // an ease in and out is half-way at half time
        TestSupport::StepFrames(rt, c.halfFrames);
        EXPECT_FALSE(rig->IsBlending());
        ExpectNear(Main().Position(), to);
    }
}

TEST_F(ShippedCameraRigTest, TheRunAndBonusCamerasAreLaidOutForTheScreensShape) {
    BindToRunner();
    struct Case {
        int width, height;
        Vector3 game, bonus;
    } cases[] = {{540, 960, {0, 10, -12}, {0, 15, -16}},
                 {1080, 1920, {0, 10, -12}, {0, 15, -16}},
                 {1080, 2340, {0, 10.5f, -13}, {0, 15.5f, -17}},
                 {1080, 1080, {0, 9, -10}, {0, 13.5f, -14}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The size goes in before the layout calls, which pick the offsets for it. The first two
        // sizes are both 9:16 and share their offsets, so the shape counts and not the pixels; the
        // taller 1080x2340 moves the cameras up and back, the square brings them in.
        Engine::Screen::SetSize(c.width, c.height);
        manager->ChangeCameraStateWithAutoAspectRatio(State::Game);
        manager->ChangeCameraStateWithAutoAspectRatio(State::Bonus);
        ExpectNear(manager->GetCameraByState(State::Game)->followOffset, c.game);
        ExpectNear(manager->GetCameraByState(State::Bonus)->followOffset, c.bonus);
        manager->ChangeEaseInOutTime(0);
        // The calls above ended on Bonus, so this cuts back to Game before the main camera is
        // read. On 9:16 it lands at (0, 1, 0) + (0, 10, -12) = (0, 11, -12).
        manager->ChangeCameraState(State::Game);
        rt.Step(Dt);
        ExpectNear(Main().Position(), follower->Position() + c.game);
    }
}

TEST(ShippedCameraContentTest, TheCameraTemplatesValidate) {
    TestSupport::ShippedContent shipped;
    std::vector<std::string> mine;
    // Only errors that mention the camera files are kept, so a fault in other content does not
    // fail this test.
    for (const std::string& e : Engine::Content::ValidateAll())
        if (e.find("cameras/") != std::string::npos || e.find("managers/CameraManager") != std::string::npos) mine.push_back(e);
    EXPECT_TRUE(mine.empty()) << ::testing::PrintToString(mine);
}

}  // namespace
