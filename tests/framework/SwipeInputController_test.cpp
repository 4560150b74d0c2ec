/*
 * Drives the swipe classifier with made-up touches through a real runtime and checks which
 * direction it ends up holding. The fixture creates the input manager first and the controller
 * second, then steps one frame so that the controller can subscribe to the manager's touch events.
 * A test presses, moves and lifts fingers through Input, steps frames and reads Swipe(). The
 * result outlives a flick, so a refused flick shows only as an unchanged earlier value. One more
 * test uses the same rig for a component that places its object under the finger.
 */
#include "framework/input/SwipeInputController.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/services/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/UiTestSupport.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/input/InputManager.hpp"
#include "framework/input/TestInput.hpp"
#include "support/TestContent.hpp"

using Engine::Input;
using Engine::Vector2;
using OrvaneCore::InputSystemHandler::SwipeInputController;
using OrvaneCore::Managers::InputManager;
using OrvaneCore::Managers::Singleton;
using Swipe = SwipeInputController::SwipeType;

namespace {

constexpr float kDt = 0.02f;

class SwipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.Write("templates/Input.json", R"({"name": "Input", "components": [{"type": "InputManager"}]})");
        content.Write("templates/Swipe.json", R"({"name": "Swipe", "components": [{"type": "SwipeInputController"}]})");
        input = rt.GetScene().Instantiate("Input").GetComponent<InputManager>();
        input->Construct();
        swipe = rt.GetScene().Instantiate("Swipe").GetComponent<SwipeInputController>();
        rt.Step(kDt);   // its first frame: it subscribes
    }
    void TearDown() override {
        // The time scale and the singleton are process-wide, so a value left behind would reach
        // the next test.
        Engine::Time::SetTimeScale(1.0f);
        Singleton::Remove<InputManager>();
    }

    // Down, then `frames` frames later up at `from + travel`, moving evenly in between.
    void Flick(Vector2 from, Vector2 travel, int frames) {
        Input::FingerDown(0, from);
        rt.Step(kDt);
        // With frames = 4 the moves reach 1/4, 2/4 and 3/4 of the travel, and four steps lie
        // between press and release: 4 * 0.02 = 0.08 s.
        for (int i = 1; i < frames; ++i) {
            Input::FingerMove(0, from + travel * (static_cast<float>(i) / static_cast<float>(frames)));
            rt.Step(kDt);
        }
        Input::FingerUp(0, from + travel);
        rt.Step(kDt);
        TestSupport::StepFrames(rt, 3, kDt);
    }

    // Members are built in this order and destroyed in reverse, so the screen size and the
    // templates are there for the runtime's whole life.
    UiTest::ScreenSize screen{1080, 1920};
    TestSupport::TempContent content;
    Engine::Runtime rt;
    InputManager* input = nullptr;
    SwipeInputController* swipe = nullptr;
};

// Screen y grows downwards: a flick toward the top of the screen has a negative y.
TEST_F(SwipeTest, AQuickFlickNearAnAxisIsClassifiedAndAnythingElseLeavesTheLastResult) {
    // Sine gives the sideways part and cosine the upward part, so the flick stays 50 px long: 20
    // degrees gives about (17.1, -47.0).
    const float s20 = 50.0f * std::sin(20.0f * Engine::Math::Deg2Rad), c20 = 50.0f * std::cos(20.0f * Engine::Math::Deg2Rad);
    const float s30 = 50.0f * std::sin(30.0f * Engine::Math::Deg2Rad), c30 = 50.0f * std::cos(30.0f * Engine::Math::Deg2Rad);
    struct Case {
        const char* name;
        Vector2 travel;
        int frames;   // 0.02 s each
        Swipe before, after;
    };
    // The rows sit on both sides of each limit: 0.08 s passes and 0.12 s does not, 20 degrees
    // passes and 30 does not, 0.25 px passes and 0.1 px does not.
    const Case cases[] = {
        {"50 px up in 0.08 s", {0, -50}, 4, Swipe::Down, Swipe::Up},
        {"50 px up in 0.12 s: too slow", {0, -50}, 6, Swipe::Down, Swipe::Down},
        {"right", {50, 0}, 4, Swipe::Left, Swipe::Right},
        {"left", {-50, 0}, 4, Swipe::Right, Swipe::Left},
        {"down", {0, 50}, 4, Swipe::Up, Swipe::Down},
        {"20 degrees off up", {s20, -c20}, 4, Swipe::Left, Swipe::Up},
        {"30 degrees off up: no axis", {s30, -c30}, 4, Swipe::Left, Swipe::Left},
        {"45 degrees: no axis", {35, -35}, 4, Swipe::Down, Swipe::Down},
        {"a tenth of a pixel: no swipe", {0.1f, 0}, 2, Swipe::Left, Swipe::Left},
        {"a fifth of a pixel is enough", {0.25f, 0}, 2, Swipe::Left, Swipe::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Planted so that an accepted flick must change the value and a refused one must keep it;
        // the result of the previous row cannot leak in.
        swipe->SetSwipe(c.before);
        Flick({500, 800}, c.travel, c.frames);
        EXPECT_EQ(swipe->Swipe(), c.after);
        EXPECT_FALSE(swipe->TouchStarted());
    }
}

TEST_F(SwipeTest, TheFlickIsTimedOnTheRealClockWhateverTheGameSpeed) {
    Engine::Time::SetTimeScale(0.0f);   // paused: a slow flick still takes its real time
    Flick({500, 800}, {50, 0}, 6);
    // Left is what the controller holds before any swipe. On the scaled clock the flick would have
    // taken no time at all and counted as Right.
    EXPECT_EQ(swipe->Swipe(), Swipe::Left);
    Engine::Time::SetTimeScale(4.0f);
    // On the scaled clock these 0.08 s would be 0.32 s, far too slow to count.
    Flick({500, 800}, {50, 0}, 4);
    EXPECT_EQ(swipe->Swipe(), Swipe::Right);
}

TEST_F(SwipeTest, DisabledInputASecondFingerAndADisabledControllerChangeNothing) {
    swipe->SetDisableInput(true);
    Flick({500, 800}, {50, 0}, 3);
    EXPECT_EQ(swipe->Swipe(), Swipe::Left);
    swipe->SetDisableInput(false);

    // A second finger's flick while the first one rests.
    Input::FingerDown(0, {100, 100});
    rt.Step(kDt);
    Input::FingerDown(1, {500, 800});
    rt.Step(kDt);
    // Quick and long enough to be a swipe to the right, had it been the first finger's.
    Input::FingerUp(1, {550, 800});
    rt.Step(kDt);
    EXPECT_EQ(swipe->Swipe(), Swipe::Left);
    Input::FingerUp(0, {100, 100});
    rt.Step(kDt);

    // Compared with a count taken just before, so other listeners on the event do not matter.
    const size_t listening = input->OnEndTouch.ListenerCount();
    swipe->SetEnabled(false);
    EXPECT_EQ(input->OnEndTouch.ListenerCount(), listening - 1);
    Flick({500, 800}, {50, 0}, 3);
    EXPECT_EQ(swipe->Swipe(), Swipe::Left);
    swipe->SetEnabled(true);
    Flick({500, 800}, {50, 0}, 3);
    EXPECT_EQ(swipe->Swipe(), Swipe::Right);
}

TEST(SwipeWithoutManagerTest, WithoutAnInputManagerTheControllerJustWaits) {
    TestSupport::TempContent content;
    content.Write("templates/Swipe.json", R"({"name": "Swipe", "components": [{"type": "SwipeInputController"}]})");
    // Clears the process-wide registration, so that the controller finds no manager.
    Singleton::Remove<InputManager>();
    Engine::Runtime rt;
    auto* swipe = rt.GetScene().Instantiate("Swipe").GetComponent<SwipeInputController>();
    Input::FingerDown(0, {500, 800});
    rt.Step(kDt);
    Input::FingerUp(0, {550, 800});
    rt.Step(kDt);
    EXPECT_EQ(swipe->Swipe(), Swipe::Left);
}

TEST_F(SwipeTest, TheTestComponentFollowsTheFingerAtItsOwnDepth) {
    content.Write("templates/Eye.json", R"({"name": "Eye", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "isMain": true}]})");
    content.Write("templates/Cursor.json", R"({"name": "Cursor", "transform": {"position": [3, 3, 5]},
        "components": [{"type": "TestInput"}]})");
    auto& eye = rt.GetScene().Instantiate("Eye");
    auto& cursor = rt.GetScene().Instantiate("Cursor");
    Input::FingerDown(0, {540, 960});
    rt.Step(kDt);
    EXPECT_EQ(cursor.transform().Position(), Engine::Vector3(3, 3, 5));   // only moves follow
    // The middle of the 1080 x 1920 screen, straight ahead of a camera at x = y = 0. A move to the
    // same spot still counts as a move.
    Input::FingerMove(0, {540, 960});
    rt.Step(kDt);
    EXPECT_NEAR(cursor.transform().Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(cursor.transform().Position().y, 0.0f, 1e-4f);
    Input::FingerMove(0, {1080, 0});
    rt.Step(kDt);
    const Engine::Vector3 corner = eye.GetComponent<Engine::Camera>()->ScreenToWorldPoint({1080, 0, 10});
    // Shows that the corner is really off centre, since a comparison of two zeros would prove
    // nothing.
    EXPECT_GT(cursor.transform().Position().x, 0.0f);
    EXPECT_NEAR(cursor.transform().Position().x, corner.x, 1e-4f);
    EXPECT_NEAR(cursor.transform().Position().y, corner.y, 1e-4f);
    EXPECT_EQ(cursor.transform().Position().z, 5.0f);
    Input::FingerUp(0, {1080, 0});
    rt.Step(kDt);

    Engine::Scene::Destroy(&cursor);
    rt.Step(kDt);
    Input::FingerDown(0, {10, 10});
    Input::FingerMove(0, {20, 10});
    rt.Step(kDt);   // the destroyed cursor heard nothing
}

}  // namespace
