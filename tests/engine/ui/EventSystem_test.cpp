/*
 * Drives the pointer entry points, PointerDown, PointerMove and PointerUp, against a real panel
 * and checks which button clicks, what the slider does and whether the interface keeps the touch
 * from the game. A press picks a widget under the finger, EventSystem remembers it, and the
 * release decides whether it counts. That memory is shared by the whole process, so the fixture
 * cancels it before and after a test. Click listeners feed counters in the fixture, and the points
 * used are screen pixels at 1080x1920, where the canvas scale is 1.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Events.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "support/TestContent.hpp"
#include "engine/ui/UiTestSupport.hpp"

using namespace Engine;
using namespace Engine::UI;
using UiTest::Child;

namespace {

// A win panel with two buttons side by side over a full-screen backdrop, and a settings slider.
// On a 1080x1920 screen: Next spans x 140..540, Restart x 540..940, both y 860..1060.
constexpr const char* kWin = R"({
  "name": "Win", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Backdrop", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Image", "color": "#00000080"}]},
    {"name": "Buttons", "components": [{"type": "RectTransform", "sizeDelta": [800, 200]}, {"type": "CanvasGroup"}],
     "children": [
       {"name": "Next", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "sprite": "rounded"}, {"type": "Button"}],
        "children": [{"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "NEXT"}]}]},
       {"name": "Restart", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image"}, {"type": "Button"}]}]},
    {"name": "Volume", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "anchoredPosition": [40, -100], "sizeDelta": [1000, 100]},
       {"type": "Image"},
       {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 4, "wholeNumbers": true,
        "fillRect": {"path": "Volume/Fill", "component": "RectTransform"},
        "handleRect": {"path": "Volume/Handle", "component": "RectTransform"}}],
     "children": [
       {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [0, 0]}, {"type": "Image", "raycastTarget": false}]},
       {"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [60, 120]},
                                           {"type": "Image", "sprite": "circle"}]}]}
  ]})";

// Next and Restart are hit near the middle of their halves of the panel. The backdrop point, at y
// 300, lies above both the buttons and the slider, which starts at y 1720.
const Vector2 kNext{300, 960};
const Vector2 kRestart{700, 960};
const Vector2 kBackdrop{540, 300};

// The connections and the counters are declared after the Runtime, so the connections are
// destroyed while it still exists. The widget pointers are owned by the scene and go stale once
// their panel is destroyed and a Step has run.
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A press left over from an earlier test would otherwise be held when this one begins.
        EventSystem::Cancel();
        content.Write("templates/Win.json", kWin);
        win = &rt.GetScene().Instantiate("Win");
        next = Child(*win, "Buttons/Next").GetComponent<Button>();
        restart = Child(*win, "Buttons/Restart").GetComponent<Button>();
        nextClicks = next->onClick.Add([this] { ++nextCount; });
        restartClicks = restart->onClick.Add([this] { ++restartCount; });
    }
    void TearDown() override { EventSystem::Cancel(); }

    // Passes on the answer of the release: true when the interface took the touch, false when it
    // belongs to the game.
    static bool Tap(const Vector2& p) {
        PointerDown(p);
        return PointerUp(p);
    }

    UiTest::ScreenSize screen{1080, 1920};
    TestSupport::TempContent content;
    Runtime rt;
    GameObject* win = nullptr;
    Button* next = nullptr;
    Button* restart = nullptr;
    int nextCount = 0;
    int restartCount = 0;
    Connection nextClicks, restartClicks;
};

// Label stretches over the whole of Next, so kNext lands on the text. The press must be handed up
// from there to the button that holds it.
TEST_F(EventSystemTest, ATapOnAButtonOrItsLabelClicksThatButtonOnce) {
    EXPECT_TRUE(PointerDown(kNext));
    EXPECT_TRUE(next->IsPressed());
    EXPECT_EQ(EventSystem::Pressed(), next);
    EXPECT_EQ(nextCount, 0);   // nothing until the finger comes up
    EXPECT_TRUE(PointerUp(kNext));
    EXPECT_EQ(nextCount, 1);
    EXPECT_FALSE(next->IsPressed());
    EXPECT_EQ(EventSystem::Pressed(), nullptr);

    PointerUp(kNext);   // a release without a press clicks nothing
    EXPECT_EQ(nextCount, 1);

    Tap(kRestart);
    EXPECT_EQ(restartCount, 1);
    EXPECT_EQ(nextCount, 1);

    // The backdrop is interface too: the tap is kept from the game, but clicks nothing.
    EXPECT_TRUE(Tap(kBackdrop));
    // One click on Next and one on Restart from above; the backdrop added none.
    EXPECT_EQ(nextCount + restartCount, 2);
    EXPECT_EQ(EventSystem::SelectableAt(kBackdrop), nullptr);
    EXPECT_EQ(EventSystem::SelectableAt(kNext), next);
}

// Touch blocking and clicking are separate answers: the button's image still covers the spot and
// takes the tap, yet no selectable is found there and Click() itself refuses.
TEST_F(EventSystemTest, AButtonThatDoesNotRespondSwallowsTheTapWithoutClicking) {
    struct Case {
        const char* name;
        void (*change)(GameObject& win);
    };
    const Case cases[] = {
        {"not interactable", [](GameObject& w) { Child(w, "Buttons/Next").GetComponent<Button>()->interactable = false; }},
        {"group not interactable",
         [](GameObject& w) { Child(w, "Buttons").GetComponent<CanvasGroup>()->interactable = false; }},
        {"button component disabled",
         [](GameObject& w) { Child(w, "Buttons/Next").GetComponent<Button>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh panel per case keeps one case's change from reaching the next. After the first
        // round next and restart point into a destroyed panel, so this test must not use them.
        GameObject& other = rt.GetScene().Instantiate("Win");
        auto* button = Child(other, "Buttons/Next").GetComponent<Button>();
        int clicks = 0;
        Connection conn = button->onClick.Add([&] { ++clicks; });
        // Both panels cover the same spot, so the old one has to go or it could take the tap.
        Scene::Destroy(win);   // only `other` on screen
        c.change(other);
        EXPECT_TRUE(Tap(kNext));
        EXPECT_FALSE(button->Click());
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(EventSystem::SelectableAt(kNext), nullptr);
        Scene::Destroy(&other);
        // The step finishes the destruction before a new panel is made; the next round needs win
        // to be valid, since it destroys it first.
        rt.Step(1.0f / 60);
        win = &rt.GetScene().Instantiate("Win");
    }
    EXPECT_EQ(nextCount, 0);
}

// A click needs the press and the release on one button, and the moves between do not matter. The
// counters run on through the test, so later values include the earlier clicks.
TEST_F(EventSystemTest, PressAndReleaseMustBeOnTheSameButton) {
    PointerDown(kNext);
    PointerMove(kRestart);
    PointerUp(kRestart);
    EXPECT_EQ(nextCount, 0);
    EXPECT_EQ(restartCount, 0);

    // Sliding off and back before letting go still counts.
    PointerDown(kNext);
    PointerMove(kBackdrop);
    PointerMove(kNext);
    PointerUp(kNext);
    EXPECT_EQ(nextCount, 1);

    // A second press before any release replaces the first.
    PointerDown(kRestart);
    PointerDown(kNext);
    EXPECT_FALSE(restart->IsPressed());
    // The finger now belongs to Next, so letting go over Restart clicks neither of them. The count
    // of 1 checked at the end covers Next as well.
    PointerUp(kRestart);
    EXPECT_EQ(restartCount, 0);

    PointerDown(kNext);
    // Cancel forgets the held button, which makes the release that follows one without a press.
    EventSystem::Cancel();
    PointerUp(kNext);
    EXPECT_EQ(nextCount, 1);
}

// The state is judged at release, not just at the press: a button that was fine when touched can
// still lose its click.
TEST_F(EventSystemTest, AButtonTurnedOffOrDestroyedWhileHeldDoesNotClick) {
    PointerDown(kNext);
    next->interactable = false;
    PointerUp(kNext);
    EXPECT_EQ(nextCount, 0);
    next->interactable = true;

    PointerDown(kNext);
    // The held button must be forgotten at once, before its memory goes. The first release below
    // comes while the object awaits deletion, the second after it is gone; neither may reach it.
    // From the step on, next is dangling.
    Scene::Destroy(&next->gameObject());
    EXPECT_EQ(EventSystem::Pressed(), nullptr);
    PointerUp(kNext);
    rt.Step(1.0f / 60);   // memory released
    PointerUp(kNext);
    EXPECT_EQ(nextCount, 0);
}

// Three listeners run in the order they were added: the fixture's counter, the one that destroys
// the panel, and a second counter. The destruction in the middle must not stop the third, hence 2.
TEST_F(EventSystemTest, AClickListenerMayTearTheInterfaceDownOrPressAgain) {
    Connection destroyer = next->onClick.Add([this] { Scene::Destroy(win); });
    Connection second = next->onClick.Add([this] { ++nextCount; });
    EXPECT_TRUE(Tap(kNext));
    EXPECT_EQ(nextCount, 2);   // both listeners of the snapshot heard it
    // The destroyed panel stops taking touches at once, even before the step that frees it, so the
    // tap goes to the game.
    EXPECT_FALSE(Tap(kNext));
    rt.Step(1.0f / 60);
    EXPECT_FALSE(Tap(kNext));
    EXPECT_EQ(nextCount, 2);
}

// The value becomes a fraction of the range, and that fraction is written to the anchors of the
// fill and the handle. With 0..10 and a value of 4 the fill's right anchor is 0.4.
TEST_F(EventSystemTest, ASliderFollowsTheFingerAndKeepsItsFillAndHandleInStep) {
    auto* slider = Child(*win, "Volume").GetComponent<Slider>();
    auto* fill = Child(*win, "Volume/Fill").GetComponent<RectTransform>();
    auto* handle = Child(*win, "Volume/Handle").GetComponent<RectTransform>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.4f);
    std::vector<float> heard;
    Connection c = slider->onValueChanged.Add([&](float v) { heard.push_back(v); });

    // The slider spans x 40..1040, y 1720..1820.
    EXPECT_TRUE(PointerDown({265, 1770}));   // 2.25 rounds to 2
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    // (790 - 40) / 1000 is 0.75 of the range, 7.5, which whole numbers round up to 8. Only x
    // counts, so y 100 far above the slider makes no difference.
    PointerMove({790, 100});                 // dragging keeps working off the widget
    EXPECT_FLOAT_EQ(slider->Value(), 8.0f);
    // Beyond the right end the value stays at the maximum of 10.
    PointerMove({5000, 100});
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    PointerUp({5000, 100});
    PointerMove({40, 1770});                 // released: no longer follows
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    // One entry per change of value: neither the release nor the move after it adds another.
    EXPECT_EQ(heard, (std::vector<float>{2.0f, 8.0f, 10.0f}));
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 1.0f);
    EXPECT_FLOAT_EQ(handle->anchorMax.x, 1.0f);

    // The capture has to exist before the bad value is set, or the message would be missed. NaN is
    // refused and the last good value stays.
    LogCapture log;
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    EXPECT_TRUE(log.Contains("not a number"));

    slider->SetDirection(SliderDirection::RightToLeft);
    // From right to left the fill is fixed at the right end: 2 of 10 is 0.2, so its left anchor is
    // 1 - 0.2 = 0.8. The anchors follow even when listeners are not told.
    slider->SetValueWithoutNotify(2.0f);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.8f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
    slider->SetRange(5.0f, 7.0f);   // re-clamps and tells
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
    EXPECT_EQ(heard.back(), 5.0f);

    slider->interactable = false;
    PointerDown({1000, 1770});
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
}

}  // namespace
