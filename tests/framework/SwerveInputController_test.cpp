#include "framework/input/HorizontalSwerveInputController.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentError.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/services/Input.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/PublisherService.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiTestSupport.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/CartesianGetter.hpp"
#include "framework/input/HorizontalSwerveSettings.hpp"
#include "framework/input/InputManager.hpp"
#include "framework/presentation/loading/LoadingStateHandler.hpp"
#include "support/TestContent.hpp"

using Engine::Input;
using Engine::Vector2;
using Engine::Vector3;
using OrvaneCore::InputSystemHandler::HorizontalSwerveInputController;
using OrvaneCore::InputSystemHandler::HorizontalSwerveSettings;
using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneCore::Managers::InputManager;
using OrvaneCore::Managers::Singleton;
using OrvaneCore::Utility::UpdateType;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kDistanceKey = "IS_min_distance_to_move";
constexpr const char* kDeltaKey = "IS_min_swerve_delta";

// Remote configuration as the publisher would serve it. Remote reads are kept for the whole process, so
// every test of this file sees the same two values: a dead zone of 10 pixels and 0.01 world units per pixel
// (on a 1080-pixel-wide screen). The settings asset authors other values, which must never show.
class RemoteSteering final : public Engine::IPublisherService {
public:
    std::map<std::string, float, std::less<>> values{{kDistanceKey, 0.01f}, {kDeltaKey, 10.0f}};
    std::vector<std::string> asked;

    float GetRemoteFloat(std::string_view key, float defaultValue) override {
        asked.emplace_back(key);
        auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
    std::string GetRemoteString(std::string_view, std::string_view d) override { return std::string(d); }
    int GetRemoteInt(std::string_view, int d) override { return d; }
    bool GetRemoteBool(std::string_view, bool d) override { return d; }
    std::int64_t GetRemoteLong(std::string_view, std::int64_t d) override { return d; }
    void LevelStarted(int) override {}
    void LevelCompleted(int) override {}
    void LevelFailed(int) override {}
};

constexpr const char* kSettings = R"({"type": "HorizontalSwerveSettings", "minDistanceToMove": 7, "minSwerveDelta": 99})";
// y = 0: the target sits on the x axis, unrolled (the tangent's first pole is far beyond every bound used).
constexpr const char* kFlat = R"({"type": "CartesianGetter", "resolution": 1000, "divisionFactor": 1000,
                                  "multiplierFactor": 0, "offsetY": 0, "betweenOffset": 0})";
// y = 1.5 tan(x² / 20) + 0.5, the target 0.1 off it along the normal.
constexpr const char* kBowl = R"({"type": "CartesianGetter", "resolution": 1000, "divisionFactor": 20,
                                  "multiplierFactor": 1.5, "offsetY": 0.5, "betweenOffset": 0.1})";
// A button in the middle of a 1080x1920 screen: x 340..740, y 860..1060; and a hidden panel over the
// whole screen, as the result panels are.
constexpr const char* kHud = R"({
  "name": "Hud", "components": [{"type": "Canvas"}],
  "children": [{"name": "Play", "components": [
     {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"}, {"type": "Button"}]},
   {"name": "Panel", "active": false, "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     {"type": "Image", "raycastTarget": true}]}]})";

std::string PlayerTemplate(const std::string& fields, const std::string& curve = "curves/Flat") {
    return R"({"name": "Player", "components": [{"type": "HorizontalSwerveInputController",
        "swerveSettings": {"asset": "swerve/Settings"}, "cartesianGetter": {"asset": ")" +
           curve + R"("}, "targetTransform": {"path": "Figure", "component": "Transform"}, "xBound": 2)" +
           (fields.empty() ? "" : ", " + fields) + R"(}], "children": [{"name": "Figure"}]})";
}

class SwerveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PublisherService::SetActive(remote);
        Engine::UI::EventSystem::Cancel();
        content.Write("assets/swerve/Settings.json", kSettings);
        content.Write("assets/curves/Flat.json", kFlat);
        content.Write("assets/curves/Bowl.json", kBowl);
        content.Write("templates/Hud.json", kHud);
        content.Write("templates/Input.json", R"({"name": "Input", "components": [{"type": "InputManager"}]})");
        states = &rt.GetScene().CreateGameObject("State").AddComponent<GameStateHandler>();
    }
    void TearDown() override {
        Engine::UI::EventSystem::Cancel();
        OrvaneCore::LoadingScreenSystems::LoadingStateHandler::SetInLoadingScreen(false);
        Singleton::Remove<InputManager>();
        Engine::PublisherService::SetActive(nullptr);
    }

    HorizontalSwerveInputController& Make(const std::string& fields = "", const std::string& curve = "curves/Flat") {
        content.Write("templates/Player.json", PlayerTemplate(fields, curve));
        swerve = rt.GetScene().Instantiate("Player").GetComponent<HorizontalSwerveInputController>();
        figure = swerve->TargetTransform();
        ends = swerve->OnEndedTouch.Add([this] { ++endCount; });
        firsts = swerve->OnFirstTouch.Add([this] { ++firstCount; });
        holds = swerve->OnHoldingAndNotSwerving.Add([this] { ++holdCount; });
        rt.Step(kDt);   // its first frame
        return *swerve;
    }

    // The press's first frame anchors; from the next frame on every frame steers.
    void Press(Vector2 at) {
        finger = at;
        Input::FingerDown(0, at);
        rt.Step(kDt);
    }
    void Drag(Vector2 perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            finger += perFrame;
            Input::FingerMove(0, finger);
            rt.Step(kDt);
        }
    }
    void Hold(int frames) { TestSupport::StepFrames(rt, frames, kDt); }
    void Lift() {
        Input::FingerUp(0, finger);
        rt.Step(kDt);
    }
    float X() const { return swerve->CurrentPos().x; }
    float Lean() const { return Engine::Math::DeltaAngle(0.0f, figure->LocalEulerAngles().y); }

    std::shared_ptr<RemoteSteering> remote = std::make_shared<RemoteSteering>();
    UiTest::ScreenSize screen{1080, 1920};
    TestSupport::TempContent content;
    Engine::Runtime rt;
    GameStateHandler* states = nullptr;
    HorizontalSwerveInputController* swerve = nullptr;
    Engine::Transform* figure = nullptr;
    Vector2 finger{0.0f};
    Engine::Connection ends, firsts, holds;
    int endCount = 0, firstCount = 0, holdCount = 0;
};

// ---- travel ----

// The whole two-dimensional travel counts, in the direction of its horizontal part; a step inside the dead
// zone leaves the anchor where it was, so creeping adds up; a purely vertical step re-anchors.
TEST_F(SwerveTest, TravelIsMeasuredFromTheAnchorAndTheDeadZoneAccumulates) {
    struct Case {
        const char* name;
        std::vector<Vector2> steps;
        float expectedX;
        int expectedHolds;
    };
    const Case cases[] = {
        {"3 px a frame: three frames in the dead zone, then 12 px at once", {{3, 0}, {3, 0}, {3, 0}, {3, 0}}, 0.12f, 3},
        {"three frames only: nothing yet", {{3, 0}, {3, 0}, {3, 0}}, 0.0f, 3},
        {"a diagonal (6, 8) travels 10 px to the right", {{6, 8}}, 0.10f, 0},
        {"a diagonal (-6, -8) travels 10 px to the left", {{-6, -8}}, -0.10f, 0},
        {"a vertical step re-anchors: the next 6 px stay in the dead zone", {{0, 12}, {6, 0}}, 0.0f, 1},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        swerve->SetCurrentPos(Vector3(0.0f));
        holdCount = 0;
        Press({300, 500});
        for (const Vector2& s : c.steps) Drag(s, 1);
        EXPECT_NEAR(X(), c.expectedX, 1e-5f);
        EXPECT_EQ(holdCount, c.expectedHolds);
        Lift();
    }
}

TEST_F(SwerveTest, TheSameShareOfTheScreenTravelsTheSameOnEveryScreenWidth) {
    struct Case {
        int width;
        int frames;        // 12 px a frame
        float expectedX;
    };
    const Case cases[] = {
        {1080, 18, 2.16f},   // 216 px: a fifth of the screen
        {540, 9, 2.16f},     // 108 px: a fifth of this screen
        {540, 18, 4.32f},    // the same 216 px on half the width: twice as far
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        UiTest::ScreenSize size(c.width, c.width * 16 / 9);
        Engine::Runtime local;
        Engine::PublisherService::SetActive(remote);
        content.Write("templates/Player.json", PlayerTemplate("\"xBound\": 10"));
        auto* s = local.GetScene().Instantiate("Player").GetComponent<HorizontalSwerveInputController>();
        local.Step(kDt);
        EXPECT_FLOAT_EQ(s->CurrentScreenWidth(), static_cast<float>(c.width));
        Input::FingerDown(0, {50, 300});
        local.Step(kDt);
        for (int i = 1; i <= c.frames; ++i) {
            Input::FingerMove(0, {50.0f + 12.0f * static_cast<float>(i), 300});
            local.Step(kDt);
        }
        EXPECT_NEAR(s->CurrentPos().x, c.expectedX, 1e-4f);
        EXPECT_NEAR(s->TargetTransform()->LocalPosition().x, c.expectedX, 0.0201f);   // one curve column: 20 / 1000
    }
}

TEST_F(SwerveTest, BoundsHoldTheLogicalPositionAndTheClampHoldsTheTarget) {
    struct Case {
        const char* name;
        std::string fields;
        float dragPerFrame;
        float expectedX, expectedTargetX;
    };
    const Case cases[] = {
        {"right bound", "", 20, 2.0f, 2.0f},
        {"left bound", "", -20, -2.0f, -2.0f},
        {"left bound overridden", R"("changeLeftBound": true, "leftBoundOverride": -0.5)", -20, -0.5f, -0.5f},
        {"right bound overridden", R"("changeRightBound": true, "rightBoundOverride": 1.25)", 20, 1.25f, 1.25f},
        {"clamped target", R"("canClamp": true, "clampBound": 0.5)", 20, 2.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.fields);
        Press({540, 400});
        Drag({c.dragPerFrame, 0}, 30);   // 6 world units of travel
        EXPECT_FLOAT_EQ(X(), c.expectedX);
        EXPECT_NEAR(figure->LocalPosition().x, c.expectedTargetX, 1e-4f);
        Lift();
        Engine::Scene::Destroy(&swerve->gameObject());
    }
    // Back from the bound by 50 px.
    Make();
    Press({540, 400});
    Drag({20, 0}, 30);
    Drag({-25, 0}, 2);
    EXPECT_NEAR(X(), 1.5f, 1e-5f);
}

// ---- the curve ----

// Along y = m tan(x² / d) + c the target stands on the curve's normal, betweenOffset away from the curve,
// rolled so that its up axis is that normal; its lean is left alone.
TEST_F(SwerveTest, TheTargetStandsOnTheCurveNormalAndRollsWithTheSlope) {
    Make("", "curves/Bowl");
    const auto curve = Engine::Content::LoadAsset<OrvaneGame::Utility::CartesianGetter>("curves/Bowl");
    for (float x : {1.5f, -1.5f, 0.6f, 0.0f, 1.99f}) {
        SCOPED_TRACE(x);
        figure->SetLocalRotation(Engine::Math::Euler(0, 20, 0));
        swerve->SetCurrentPos({x, 0, 0});
        swerve->SetCartesianAfterChange();

        const float slope = 1.5f * (2.0f * x / 20.0f) / std::pow(std::cos(x * x / 20.0f), 2.0f);
        const Vector2 normal = Vector2(-slope, 1.0f) / std::sqrt(1.0f + slope * slope);
        const Vector2 expected = Vector2(x, curve->CurveY(x)) + 0.1f * normal;
        EXPECT_NEAR(figure->LocalPosition().x, expected.x, 0.006f);
        EXPECT_NEAR(figure->LocalPosition().y, expected.y, 0.006f);
        EXPECT_EQ(figure->LocalPosition().z, 0.0f);

        // The lean is applied last, about the vertical: undo it to read the roll alone.
        const Engine::Quaternion roll = Engine::Math::Euler(0, -20, 0) * figure->LocalRotation();
        const Vector3 up = roll * Vector3(0, 1, 0);
        EXPECT_NEAR(up.x, normal.x, 0.01f);
        EXPECT_NEAR(up.y, normal.y, 0.01f);
        EXPECT_NEAR(figure->LocalEulerAngles().y, 20.0f, 1e-3f);
    }
}

TEST_F(SwerveTest, ANewCurvePlacesTheTargetOnIt) {
    Make();
    swerve->SetCurrentPos({1.0f, 0, 0});
    swerve->SetCartesianAfterChange();
    EXPECT_NEAR(figure->LocalPosition().y, 0.0f, 1e-6f);
    swerve->SetCartesian(Engine::Content::LoadAsset<OrvaneGame::Utility::CartesianGetter>("curves/Bowl"));
    swerve->SetCartesianAfterChange();
    EXPECT_GT(figure->LocalPosition().y, 0.5f);
}

// ---- lean and return to straight ----

TEST_F(SwerveTest, TheTargetLeansTowardTheDragAndComesBackExactlyStraight) {
    Make(R"("rotateObject": true, "rotateAngle": 0, "xBound": 10)");
    EXPECT_FLOAT_EQ(swerve->RotateAngle(), 30.0f);   // the default lean

    Press({100, 400});
    Drag({20, 0}, 10);
    Hold(1);   // a pause in the drag starts a return to straight ...
    Drag({20, 0}, 30);
    // ... which the lean ends: the lean eases toward the full angle, not half-way.
    EXPECT_GT(Lean(), 25.0f);
    EXPECT_LE(Lean(), 30.0f);
    EXPECT_GT(swerve->TouchDelta(), 0.0f);

    Lift();
    EXPECT_EQ(swerve->TouchDelta(), 0.0f);
    Hold(120);
    EXPECT_NEAR(Lean(), 0.0f, 1e-4f);
    EXPECT_EQ(rt.GetScene().RunningRoutineCount(), 0u);   // the routine ended, it does not ease for good

    Press({900, 400});
    Drag({-20, 0}, 30);
    EXPECT_LT(Lean(), -25.0f);
    EXPECT_LT(swerve->TouchDelta(), 0.0f);
}

TEST_F(SwerveTest, NoLeanWithoutRotateObject) {
    Make(R"("xBound": 10)");
    Press({100, 400});
    Drag({20, 0}, 20);
    EXPECT_EQ(Lean(), 0.0f);
    Lift();
    EXPECT_EQ(rt.GetScene().RunningRoutineCount(), 0u);
}

// ---- what blocks steering ----

TEST_F(SwerveTest, TheStoreBlocksSteeringAndLeavingItNeverUndoesTheOwnersBlock) {
    Make(R"("xBound": 10)");
    states->ChangeGameState(GameState::InGame);

    Press({100, 400});
    Drag({20, 0}, 5);
    const int endsBefore = endCount;
    states->ChangeGameState(GameState::Store);
    EXPECT_EQ(endCount, endsBefore + 1);
    EXPECT_TRUE(swerve->DisableInput());
    const float held = X();
    Drag({20, 0}, 5);
    EXPECT_EQ(X(), held);
    EXPECT_EQ(endCount, endsBefore + 1);   // one end for the one touch, not one a frame
    Lift();

    states->ChangeGameState(GameState::InGame);   // leaving the store steers again
    Press({100, 400});
    Drag({20, 0}, 5);
    EXPECT_GT(X(), held);
    Lift();

    // The run stopped: no state change lets the figure steer again.
    swerve->SetDisableInput(true);
    const float stopped = X();
    for (GameState s : {GameState::Paused, GameState::InGame, GameState::Store, GameState::Bonus}) {
        SCOPED_TRACE(static_cast<int>(s));
        states->ChangeGameState(s);
        Press({100, 400});
        Drag({20, 0}, 5);
        Lift();
        EXPECT_EQ(X(), stopped);
        EXPECT_TRUE(swerve->DisableInput());
    }
    swerve->EnableInputWithEventRegister({0.5f, 0, 0});
    EXPECT_EQ(X(), 0.5f);
    Press({100, 400});
    Drag({20, 0}, 5);
    EXPECT_GT(X(), 0.5f);
}

TEST_F(SwerveTest, DisablingTheControllerRemovesItsGameStateListener) {
    const size_t before = states->OnGameStateChanged.ListenerCount();
    Make();
    EXPECT_EQ(states->OnGameStateChanged.ListenerCount(), before + 1);
    swerve->SetEnabled(false);
    EXPECT_EQ(states->OnGameStateChanged.ListenerCount(), before);
    states->ChangeGameState(GameState::Store);
    EXPECT_FALSE(swerve->BlockedByGameState());
    swerve->SetEnabled(true);
    EXPECT_EQ(states->OnGameStateChanged.ListenerCount(), before + 1);

    // The handler may go first; the controller outlives it harmlessly.
    Engine::Scene::Destroy(&states->gameObject());
    rt.Step(kDt);
    swerve->SetEnabled(false);
    Engine::Scene::Destroy(&swerve->gameObject());
    rt.Step(kDt);
}

// A press that began on the interface never steers. One that began off it ends where the finger meets a
// widget, travels nothing across it, and picks up afresh where the finger comes off it.
TEST_F(SwerveTest, TheFingerIsCheckedAgainstTheInterfaceEveryFrame) {
    rt.GetScene().Instantiate("Hud");
    Make(R"("xBound": 10)");

    Press({540, 960});            // on the button
    Drag({-20, 0}, 15);           // off it, onto the play area
    Lift();
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(firstCount, 0);
    EXPECT_EQ(endCount, 0);

    Press({110, 960});            // beside the button, at its height
    Drag({20, 0}, 11);            // to x = 330, just short of it
    EXPECT_NEAR(X(), 220 * 0.01f, 1e-4f);
    EXPECT_EQ(firstCount, 1);
    Drag({20, 0}, 1);             // x = 350: on the button
    EXPECT_EQ(endCount, 1);
    Drag({20, 0}, 19);            // across it, to x = 730
    EXPECT_NEAR(X(), 220 * 0.01f, 1e-4f);
    EXPECT_EQ(swerve->TouchDelta(), 0.0f);
    Drag({20, 0}, 1);             // x = 750: off it, the new anchor
    Drag({20, 0}, 8);             // to x = 910
    EXPECT_NEAR(X(), (220 + 160) * 0.01f, 1e-4f);
    Lift();
    EXPECT_EQ(endCount, 2);

    // The finger rests: the pointer left over the button raises nothing frame after frame.
    Input::FingerDown(0, {540, 960});
    rt.Step(kDt);
    Input::FingerUp(0, {540, 960});
    Hold(10);
    EXPECT_EQ(endCount, 2);
}

// A panel that appears under a steering finger (the fail panel) ends the drag; the finger dragging on over
// it moves nothing.
TEST_F(SwerveTest, APanelShownUnderASteeringFingerEndsTheDrag) {
    Engine::GameObject& hud = rt.GetScene().Instantiate("Hud");
    Make(R"("xBound": 10)");
    Press({100, 400});
    Drag({20, 0}, 5);
    const float before = X();
    EXPECT_GT(before, 0.0f);
    hud.transform().Find("Panel")->gameObject().SetActive(true);
    Drag({20, 0}, 20);
    EXPECT_EQ(X(), before);
    EXPECT_EQ(endCount, 1);
    EXPECT_EQ(swerve->TouchDelta(), 0.0f);
}

// Once the level is won or lost the run is over: a drag begun before goes no further, a pause over the
// result panel does not bring steering back, and the next run (from Init) steers again.
TEST_F(SwerveTest, AnEndedRunSteersNoMoreUntilTheNextRunBegins) {
    Make(R"("xBound": 10)");
    states->ChangeGameState(GameState::InGame);
    Press({100, 400});
    Drag({20, 0}, 5);
    states->ChangeGameState(GameState::Finished);
    const float ended = X();
    EXPECT_TRUE(swerve->BlockedByGameState());
    EXPECT_EQ(endCount, 1);
    Drag({20, 0}, 5);
    EXPECT_EQ(X(), ended);
    Lift();
    for (GameState s : {GameState::Paused, GameState::Finished, GameState::Paused}) {
        SCOPED_TRACE(static_cast<int>(s));
        states->ChangeGameState(s);
        Press({100, 400});
        Drag({20, 0}, 5);
        Lift();
        EXPECT_EQ(X(), ended);
    }
    states->ChangeGameState(GameState::Init);
    EXPECT_FALSE(swerve->DisableInput());
    states->ChangeGameState(GameState::InGame);
    Press({100, 400});
    Drag({20, 0}, 5);
    EXPECT_GT(X(), ended);
}

TEST_F(SwerveTest, TheOwnersBlockEndsTheTouchOnceAndNothingSteersWhileTheLoadingScreenShows) {
    Make(R"("xBound": 10)");
    Press({100, 400});
    Drag({20, 0}, 3);
    swerve->DisableInputWithEventRegister();
    Hold(10);
    EXPECT_EQ(endCount, 1);
    EXPECT_EQ(swerve->TouchDelta(), 0.0f);
    Lift();
    swerve->SetDisableInput(false);

    OrvaneCore::LoadingScreenSystems::LoadingStateHandler::SetInLoadingScreen(true);
    const float before = X();
    Press({100, 400});
    Drag({20, 0}, 5);
    Lift();
    EXPECT_EQ(X(), before);
}

// ---- other drivers ----

TEST_F(SwerveTest, TheTouchManagersEventsCanDriveTheControllerInsteadOfThePointer) {
    rt.GetScene().Instantiate("Hud");
    auto* input = rt.GetScene().Instantiate("Input").GetComponent<InputManager>();
    input->Construct();
    Make(R"("xBound": 10, "usingTouchInput": true)");

    Press({540, 960});   // on the button: the manager raises nothing
    Drag({-20, 0}, 10);
    Lift();
    EXPECT_EQ(X(), 0.0f);

    Press({110, 960});
    Drag({20, 0}, 11);   // to x = 330, beside the button
    EXPECT_NEAR(X(), 2.2f, 1e-4f);
    Drag({20, 0}, 29);   // across the button: the touch ends on it, and none starts before the finger lifts
    EXPECT_NEAR(X(), 2.2f, 1e-4f);
    EXPECT_EQ(endCount, 1);
    Lift();
    EXPECT_EQ(swerve->TouchDelta(), 0.0f);

    Press({100, 400});
    Drag({20, 0}, 10);
    EXPECT_NEAR(X(), 4.2f, 1e-4f);
}

TEST_F(SwerveTest, InTheFixedLoopTheControllerSteersInPhysicsSteps) {
    auto* input = rt.GetScene().Instantiate("Input").GetComponent<InputManager>();
    input->Construct();
    Make(R"("xBound": 10, "updateType": "Fixed")");
    EXPECT_EQ(input->UpdateType(), UpdateType::Fixed);
    Press({100, 400});
    Drag({20, 0}, 30);
    Hold(2);
    EXPECT_NEAR(X(), 600 * 0.01f, 1e-4f);
    Lift();
    Hold(2);
    EXPECT_EQ(endCount, 1);
}

TEST_F(SwerveTest, ManualInitialisationWaitsForInit) {
    Make(R"("initOn": "Manually", "xBound": 10)");
    Press({100, 400});
    Drag({20, 0}, 5);
    Lift();
    EXPECT_EQ(X(), 0.0f);
    swerve->Init();
    Press({100, 400});
    Drag({20, 0}, 5);
    EXPECT_NEAR(X(), 1.0f, 1e-5f);
}

// ---- remote configuration ----

TEST_F(SwerveTest, RemoteValuesWinOverTheAuthoredOnes) {
    Make();
    EXPECT_FLOAT_EQ(swerve->MinSwerveDelta(), 10.0f);
    EXPECT_FLOAT_EQ(swerve->MinDistanceToMove(), 0.01f);
}

// Remote reads are kept for the life of the process, so the authored values can only be seen in a process
// that has read neither key: the check runs in a fresh one.
bool AuthoredValuesHoldWithoutGoodRemoteValues() {
    TestSupport::TempContent content;
    content.Write("assets/swerve/Settings.json", kSettings);
    auto remote = std::make_shared<RemoteSteering>();
    remote->values = {{kDistanceKey, std::nanf("")}};   // configured, but not a number; no dead zone at all
    Engine::PublisherService::SetActive(remote);
    Engine::LogCapture log;
    auto settings = Engine::Content::LoadAsset<HorizontalSwerveSettings>("swerve/Settings");
    return settings->MinSwerveDelta() == 99.0f && settings->MinDistanceToMove() == 7.0f &&
           remote->asked == std::vector<std::string>{kDeltaKey, kDistanceKey} && log.Contains(kDistanceKey);
}

TEST(SwerveSettingsTest, WithoutRemoteValuesTheAuthoredOnesHoldAndBadRemoteValuesAreRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(AuthoredValuesHoldWithoutGoodRemoteValues() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// ---- content ----

TEST_F(SwerveTest, BadSteeringContentIsAContentError) {
    content.Write("assets/curves/Steep.json",
                  R"({"type": "CartesianGetter", "resolution": 100, "divisionFactor": 1, "multiplierFactor": 1})");
    struct Case {
        std::string fields;
        std::string curve;
        std::string message;
    };
    const Case cases[] = {
        {R"("xBound": 0)", "curves/Flat", "bounds are equal"},
        {R"("changeLeftBound": true, "leftBoundOverride": 2)", "curves/Flat", "bounds are equal"},
        {R"("changeLeftBound": true, "leftBoundOverride": 3)", "curves/Flat", "lies right of the right bound"},
        {R"("xBound": -1)", "curves/Flat", "lies right of the right bound"},
        {"", "curves/Steep", "pole"},
        {R"("cartesianGetter": null)", "curves/Flat", "cartesianGetter is required"},
        {R"("swerveSettings": null)", "curves/Flat", "swerveSettings is required"},
        {R"("targetTransform": null)", "curves/Flat", "targetTransform is required"},
        {R"("rotateBackToZeroSpeed": 0)", "curves/Flat", "rotateBackToZeroSpeed"},
        {R"("canClamp": true, "clampBound": -1)", "curves/Flat", "clampBound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields + " " + c.curve);
        content.Write("templates/Bad.json", PlayerTemplate(c.fields, c.curve));
        try {
            rt.GetScene().Instantiate("Bad");
            ADD_FAILURE() << "no content error";
        } catch (const Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    content.Write("assets/curves/Coarse.json", R"({"type": "CartesianGetter", "resolution": 0})");
    content.Write("templates/Bad.json", PlayerTemplate("", "curves/Coarse"));
    EXPECT_THROW(rt.GetScene().Instantiate("Bad"), Engine::ContentError);
}

}  // namespace
