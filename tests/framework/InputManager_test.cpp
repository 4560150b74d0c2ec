/*
 * Drives the input manager with scripted finger events and compares the touch events it raises
 * with expected lists. The fixture puts a button on a canvas, builds the manager and subscribes to
 * its start, move and end events; each script frame feeds its finger events to the static Input
 * and then steps the runtime once, and what comes out is kept as text with its time. The tests
 * cover touch ownership, switching input off, the first touch, disabling the component and the
 * action-based source. The last test works on the touch controls directly, without a manager.
 */
#include "framework/input/InputManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/services/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Raycast.hpp"
#include "engine/ui/UiTestSupport.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/input/TouchControls.hpp"
#include "support/TestContent.hpp"

using Engine::Input;
using Engine::Vector2;
using OrvaneCore::InputSystemHandler::InputActionType;
using OrvaneCore::InputSystemHandler::TouchEventArgs;
using OrvaneCore::Managers::InputManager;
using OrvaneCore::Managers::Singleton;

namespace {

// A button in the middle of a 1080x1920 screen: x 340..740, y 860..1060. Everything else is play area.
constexpr const char* kHud = R"({
  "name": "Hud", "components": [{"type": "Canvas"}],
  "children": [{"name": "Play", "components": [
     {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"}, {"type": "Button"}]}]})";

// Both points share x = 540, so a straight vertical drag leads from one to the other. The button's
// lower edge is at y = 860: a finger at (540,700) has left it, one at (540,900) is on it.
const Vector2 kOnButton{540, 960};
const Vector2 kBesideButton{540, 400};

// One frame of finger input: every event is applied, in order, at the start of the same frame.
struct Finger {
    // Cancel lets go of every finger at once, so its id and position are ignored.
    enum Kind { Down, Move, Up, Cancel } kind;
    int id;
    Vector2 at;
};
using Frame = std::vector<Finger>;

// Coordinates are cut to whole numbers, which loses nothing for the whole-pixel positions the
// scripts use.
std::string Show(const Vector2& p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")";
}

class InputManagerTest : public ::testing::Test {
protected:
    // The order matters: pointer state left in the static EventSystem is cleared first, the
    // templates must be written before they are instantiated, and listeners are added last, once
    // the manager is constructed.
    void SetUp() override {
        Engine::UI::EventSystem::Cancel();
        content.Write("templates/Hud.json", kHud);
        content.Write("templates/Input.json", R"({"name": "Input", "components": [{"type": "InputManager"}]})");
        rt.GetScene().Instantiate("Hud");
        input = rt.GetScene().Instantiate("Input").GetComponent<InputManager>();
        input->Construct();
        Listen();
    }
    // The event system and the singleton registry are reached through static calls and are not
    // members of the fixture, so both are cleaned here, while the runtime still exists.
    void TearDown() override {
        Engine::UI::EventSystem::Cancel();
        Singleton::Remove<InputManager>();
    }

    // Can be called again: the old connections are dropped first, so a second call does not make
    // each event heard twice.
    void Listen() {
        listeners.DisconnectAll();
        listeners += input->OnStartTouch.Add([this](const TouchEventArgs& a) { Heard("start", a); });
        listeners += input->OnPerformingTouch.Add([this](const TouchEventArgs& a) { Heard("move", a); });
        listeners += input->OnEndTouch.Add([this](const TouchEventArgs& a) { Heard("end", a); });
    }
    // Adds one entry to each list, so heard[i] and times[i] describe the same event. Tests that
    // clear only heard break that pairing and must not compare times afterwards.
    void Heard(const char* what, const TouchEventArgs& a) {
        heard.push_back(what + Show(a.Position()));
        times.push_back(a.Time());
    }

    // All events of a frame go in before its single step, so a press and a lift in one frame reach
    // the manager together. An empty frame steps with no new input, which is how a finger is held
    // still. Fingers left down stay down for the next call.
    void Play(const std::vector<Frame>& frames) {
        for (const Frame& frame : frames) {
            for (const Finger& f : frame) {
                switch (f.kind) {
                    case Finger::Down: Input::FingerDown(f.id, f.at); break;
                    case Finger::Move: Input::FingerMove(f.id, f.at); break;
                    case Finger::Up: Input::FingerUp(f.id, f.at); break;
                    case Finger::Cancel: Input::CancelAll(); break;
                }
            }
            rt.Step(1.0f / 60.0f);
        }
    }

    UiTest::ScreenSize screen{1080, 1920};
    TestSupport::TempContent content;
    Engine::Runtime rt;
    InputManager* input = nullptr;
    Engine::ConnectionList listeners;
    std::vector<std::string> heard;
    std::vector<float> times;
};

using F = Finger;

// Where a touch goes down decides for its whole life; a second finger never takes over and never hides the
// first one's lift.
TEST_F(InputManagerTest, ATouchBelongsToTheGameOrTheInterfaceFromWhereItBegan) {
    // The cases below rest on the layout: if the button did not cover one point and leave the
    // other free, their expected lists would mean nothing.
    ASSERT_TRUE(Engine::UI::IsPointerOverUI(kOnButton));
    ASSERT_FALSE(Engine::UI::IsPointerOverUI(kBesideButton));
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"down on the button, dragged off it and lifted on the play area: nothing at all",
         {{{F::Down, 0, kOnButton}}, {{F::Move, 0, {540, 700}}}, {{F::Move, 0, {540, 400}}}, {{F::Up, 0, {540, 400}}}},
         {}},
        {"down on the play area, dragged over the button and lifted on it: every event",
         {{{F::Down, 0, kBesideButton}}, {{F::Move, 0, {540, 900}}}, {{F::Move, 0, kOnButton}}, {{F::Up, 0, kOnButton}}},
         {"start(540,400)", "move(540,900)", "move(540,960)", "end(540,960)"}},
        {"a second finger: nothing moves while both are down, the first one's lift still ends the touch",
         {{{F::Down, 0, kBesideButton}},
          {{F::Down, 1, {100, 300}}, {F::Move, 0, {560, 400}}, {F::Move, 1, {120, 300}}},
          {{F::Up, 1, {120, 300}}, {F::Move, 0, {570, 400}}},
          {{F::Down, 1, {100, 300}}, {F::Move, 1, {110, 300}}},
          {{F::Up, 0, {580, 400}}},
          {{F::Move, 1, {150, 300}}, {F::Up, 1, {150, 300}}}},
         {"start(540,400)", "move(570,400)", "end(580,400)"}},
        {"the first finger began on the button: a second finger on the play area is not followed either",
         {{{F::Down, 0, kOnButton}}, {{F::Down, 1, kBesideButton}, {F::Move, 1, {600, 400}}},
          {{F::Up, 0, kOnButton}, {F::Move, 1, {650, 400}}}, {{F::Up, 1, {650, 400}}}},
         {}},
        {"focus lost mid-touch: the touch ends where the finger was",
         {{{F::Down, 0, kBesideButton}, {F::Move, 0, {600, 400}}}, {{F::Cancel, 0, {}}}},
         {"start(540,400)", "move(600,400)", "end(600,400)"}},
        {"a quick tap on the play area: start and end in one frame",
         {{{F::Down, 0, kBesideButton}, {F::Up, 0, kBesideButton}}},
         {"start(540,400)", "end(540,400)"}},
    };
    // The cases share one manager, so each script has to end with no finger down. The
    // FollowingTouch check catches a touch left open here, before it can disturb the case after
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        Play(c.frames);
        EXPECT_EQ(heard, c.expected);
        EXPECT_FALSE(input->FollowingTouch());
    }
}

TEST_F(InputManagerTest, AFingerHeldStillRepeatsTheLastMoveWithItsTime) {
    // The last two frames are empty, yet each repeats the move. The repeats keep the time of the
    // real move, so times[1], times[2] and times[3] are equal rather than growing with the frames.
    Play({{{F::Down, 0, kBesideButton}}, {{F::Move, 0, {600, 420}}}, {}, {}});
    ASSERT_EQ(heard, (std::vector<std::string>{"start(540,400)", "move(600,420)", "move(600,420)", "move(600,420)"}));
    EXPECT_LT(times[0], times[1]);
    EXPECT_EQ(times[1], times[2]);
    EXPECT_EQ(times[1], times[3]);
    EXPECT_EQ(input->TouchEventArgs().Position(), Vector2(600, 420));
}

TEST_F(InputManagerTest, DisableInputSwallowsEverythingAndATouchLiftedMeanwhileIsOver) {
    Play({{{F::Down, 0, kBesideButton}}});
    input->SetDisableInput(true);
    // The lift is not announced, but it still ends the touch inside the manager; otherwise the
    // next press would find it following a finger that is gone.
    Play({{{F::Move, 0, {600, 400}}}, {{F::Up, 0, {600, 400}}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"start(540,400)"}));
    EXPECT_FALSE(input->FollowingTouch());

    // A press that went down while input was off stays unheard after input comes back.
    Play({{{F::Down, 0, kBesideButton}}});
    // Input returns while the finger is still down. Its move and lift stay silent too, so
    // listeners get no move or end without a start.
    input->SetDisableInput(false);
    Play({{{F::Move, 0, {600, 400}}}, {{F::Up, 0, {600, 400}}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"start(540,400)"}));

    // The next touch is followed again.
    Play({{{F::Down, 0, {200, 300}}}, {{F::Up, 0, {210, 300}}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"start(540,400)", "start(200,300)", "end(210,300)"}));
}

TEST_F(InputManagerTest, FirstTouchFiresOnceOnTheFirstAcceptedStartBeforeItsListeners) {
    std::vector<std::string> order;
    auto first = input->OnFirstTouch.Add([&] { order.push_back("first"); });
    auto start = input->OnStartTouch.Add([&](const TouchEventArgs&) { order.push_back("start"); });

    Play({{{F::Down, 0, kOnButton}}, {{F::Up, 0, kOnButton}}});   // a tap on the interface is no first touch
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(input->FirstTouchEnabled());

    // Three full taps give three starts but a single "first", which comes ahead of the first
    // start.
    for (int i = 0; i < 3; ++i) Play({{{F::Down, 0, kBesideButton}}, {{F::Up, 0, kBesideButton}}});
    EXPECT_EQ(order, (std::vector<std::string>{"first", "start", "start", "start"}));
    EXPECT_TRUE(input->FirstTouchEnabled());

    // A level load turns it off: the next touch is a first touch again.
    input->SetFirstTouchEnabled(false);
    order.clear();
    Play({{{F::Down, 0, kBesideButton}}, {{F::Up, 0, kBesideButton}}});
    EXPECT_EQ(order, (std::vector<std::string>{"first", "start"}));
}

TEST_F(InputManagerTest, DisablingTheManagerEmptiesTheTouchListsAndEnablingItListensAgain) {
    int firstTouches = 0;
    auto first = input->OnFirstTouch.Add([&] { ++firstTouches; });
    Play({{{F::Down, 0, kBesideButton}}});
    // Only the three touch lists are emptied; OnFirstTouch keeps its listener, which is why the
    // counter below can reach 2 without subscribing again.
    input->SetEnabled(false);
    EXPECT_FALSE(input->OnStartTouch.HasListeners());
    EXPECT_FALSE(input->OnPerformingTouch.HasListeners());
    EXPECT_FALSE(input->OnEndTouch.HasListeners());
    EXPECT_TRUE(input->OnFirstTouch.HasListeners());
    EXPECT_FALSE(input->FollowingTouch());
    // Lifts the finger while the manager is off, so that the later script begins with no finger
    // down.
    Play({{{F::Up, 0, kBesideButton}}});

    input->SetEnabled(true);
    // The touch before the disabling already counted as the first one. Clearing the flag makes the
    // next accepted start count again, taking firstTouches from 1 to 2.
    input->SetFirstTouchEnabled(false);
    // Disabling threw away the fixture's subscriptions, so without this call nothing would be
    // heard.
    Listen();
    heard.clear();
    Play({{{F::Down, 0, {200, 300}}}, {{F::Up, 0, {200, 300}}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"start(200,300)", "end(200,300)"}));
    EXPECT_EQ(firstTouches, 2);
}

TEST_F(InputManagerTest, TheActionWrapperGivesTheSameEventsUnderTheSameRules) {
    // Swaps the event source: the enhanced touch route goes off before the action route comes on,
    // so one press is not reported by both.
    input->DisableEnhancedTouch();
    input->InitializeAndSubscribeInputActionEvents();

    Play({{{F::Down, 0, kOnButton}}, {{F::Move, 0, {540, 400}}}, {{F::Up, 0, {540, 400}}}});
    EXPECT_TRUE(heard.empty());

    // Frame by frame: the press gives a start and a move at (540,400), the drag a move to
    // (540,960), the second finger's own frame nothing, and the lift one more move at (540,960)
    // before the end.
    Play({{{F::Down, 0, kBesideButton}}, {{F::Move, 0, kOnButton}, {F::Down, 1, {100, 100}}},
          {{F::Move, 1, {120, 100}}, {F::Up, 1, {120, 100}}}, {{F::Up, 0, kOnButton}}});
    // The pass-through action reports every change of the first finger, its press and lift included.
    EXPECT_EQ(heard, (std::vector<std::string>{"start(540,400)", "move(540,400)", "move(540,960)", "move(540,960)",
                                               "end(540,960)"}));
    EXPECT_EQ(times.front(), times[1]);   // the start carries the press's own time

    // Enhanced touch is still off from the start of the test, so now neither source feeds the
    // manager.
    input->DisableInputAction();
    heard.clear();
    Play({{{F::Down, 0, kBesideButton}}, {{F::Up, 0, kBesideButton}}});
    EXPECT_TRUE(heard.empty());
}

TEST(TouchControlsTest, TheMapsBindThePrimaryTouchAndOnlyEnabledActionsReport) {
    Engine::Runtime rt;
    OrvaneCore::InputSystemHandler::TouchControls controls;
    // An action is found by "map/action" or by its bare name; a real action name under the wrong
    // map gives null, as "Touch/TouchDelta" shows below.
    auto* delta = controls.FindAction("Swipe/TouchDelta");
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->Type(), InputActionType::PassThrough);
    EXPECT_EQ(delta->Binding(), "<Touchscreen>/delta");
    EXPECT_EQ(controls.FindAction("TouchPress"), &controls.Touch().TouchPress());
    EXPECT_EQ(controls.Touch().TouchPress().Interactions(), "Press(behavior=2)");
    EXPECT_EQ(controls.FindAction("Touch/TouchDelta"), nullptr);
    EXPECT_EQ(controls.FindBinding("<Touchscreen>/primaryTouch/position"), 2);

    std::vector<Vector2> deltas;
    int presses = 0;
    auto d = delta->performed.Add([&](const auto& c) { deltas.push_back(c.ReadValue()); });
    auto p = controls.Touch().TouchPress().started.Add([&](const auto&) { ++presses; });
    controls.Swipe().Enable();   // the "Touch" map stays off
    Input::FingerDown(0, {100, 100});
    Input::FingerDown(1, {500, 500});
    rt.Step(1.0f / 60.0f);
    Input::FingerMove(0, {130, 90});
    Input::FingerMove(1, {600, 500});
    rt.Step(1.0f / 60.0f);
    // Finger 0 went from (100,100) to (130,90), hence (30,-10). The 100 pixels moved by finger 1
    // are not reported, and the frame of the presses adds no zero delta.
    EXPECT_EQ(deltas, (std::vector<Vector2>{{30, -10}}));
    // TouchPress belongs to the map left disabled, so two fingers going down start nothing.
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(controls.Swipe().enabled());
    EXPECT_FALSE(controls.Touch().enabled());

    // After Dispose a further move of 10 pixels adds no delta, although the subscription d is
    // still held.
    controls.Dispose();
    Input::FingerMove(0, {140, 90});
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(deltas.size(), 1u);
}

}  // namespace
