/*
 * Checks how anchors, pivots, offsets and scales become rectangles, first in canvas units and then
 * in screen pixels. Canvas::Metrics supplies the scale and the area used on screen, RectTransform
 * places a widget in its parent's rectangle, and the tests compare both with figures worked out by
 * hand. Rectangles are asked for after a change without stepping the Runtime, so they must reflect
 * the current fields and screen size. Further tests cover content refused on loading, and the list
 * of root canvases, which is kept between changes and must notice them.
 */
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/Fields.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "support/TestContent.hpp"
#include "engine/ui/UiTestSupport.hpp"

using namespace Engine;
using namespace Engine::UI;
using UiTest::Child;
using UiTest::RectNear;

namespace {

// A portrait layout with the usual kinds of placement: a bar stretched across the top, a label anchored
// to the bar's left edge, a centred panel, a corner button, an inset full-screen panel, and a widget
// under a plain object that has no RectTransform of its own.
constexpr const char* kHud = R"({
  "name": "Hud", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "TopBar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
                                        "pivot": [0.5, 0], "sizeDelta": [0, 200]}],
     "children": [
       {"name": "Level", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
           "anchoredPosition": [40, 0], "sizeDelta": [300, 100]},
          {"type": "Text", "text": "Level 1", "fontSize": 48}]}]},
    {"name": "Center", "components": [{"type": "RectTransform", "sizeDelta": [400, 200],
                                        "anchoredPosition": [0, 100]}]},
    {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                        "pivot": [1, 1], "anchoredPosition": [-20, -20], "sizeDelta": [200, 100]}]},
    {"name": "Inset", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                       "sizeDelta": [-100, -100]}]},
    {"name": "Holder", "children": [
       {"name": "Half", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 0.5],
                                         "sizeDelta": [0, 0]}]}]}
  ]})";

// Where each widget lies on a 1080x1920 canvas, in reference pixels.
const std::vector<std::pair<std::string, Rect>> kCanvasRects = {
    {"TopBar", {0, 0, 1080, 200}},    {"TopBar/Level", {40, 50, 300, 100}}, {"Center", {340, 960, 400, 200}},
    {"Corner", {860, 1800, 200, 100}}, {"Inset", {50, 50, 980, 1820}},     {"Holder/Half", {0, 0, 540, 960}},
};

// The content is declared before the Runtime, so it outlives it. There is no screen size here: the
// tests that depend on one set their own.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { content.Write("templates/Hud.json", kHud); }
    TestSupport::TempContent content;
    Runtime rt;
};

// One screen with the metrics expected for it. The canvas is 1080 wide and at least 1920 high, so
// a screen narrower than that shape scales by width, and a wider one by height with bars at the
// sides.
struct ScreenCase {
    int width, height;
    float scale;     // screen pixels per reference pixel
    float offsetX;   // left side bar
    bool letterboxed;
};

TEST_F(LayoutTest, WidgetsLandOnTheScreenScaledByWidthAndLetterboxedWhenTheScreenIsTooWide) {
    const ScreenCase cases[] = {
        {1080, 1920, 1.0f, 0.0f, false},
        {540, 960, 0.5f, 0.0f, false},
        // Square: the portrait canvas keeps its height and sits between two bars of 236.25 pixels.
        {1080, 1080, 0.5625f, 236.25f, true},
    };
    // Created once for all the screens, so the same widgets have to give new rectangles as the
    // size changes.
    GameObject& hud = rt.GetScene().Instantiate("Hud");
    auto* canvas = hud.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    for (const ScreenCase& sc : cases) {
        SCOPED_TRACE(std::to_string(sc.width) + "x" + std::to_string(sc.height));
        // Lives for one pass of the loop, so a case sets its own size before anything is measured.
        UiTest::ScreenSize screen(sc.width, sc.height);
        CanvasMetrics m = canvas->Metrics();
        EXPECT_FLOAT_EQ(m.scaleFactor, sc.scale);
        EXPECT_EQ(m.letterboxed, sc.letterboxed);
        EXPECT_TRUE(RectNear(m.screenRect, {sc.offsetX, 0, 1080 * sc.scale, 1920 * sc.scale}));
        for (const auto& [path, r] : kCanvasRects) {
            SCOPED_TRACE(path);
            // Hides the fixture's Runtime of the same name inside this loop. Holder/Half works
            // although Holder has no RectTransform: it is laid out in the canvas rectangle, hence
            // 540x960.
            auto* rt = Child(hud, path).GetComponent<RectTransform>();
            ASSERT_NE(rt, nullptr);
            EXPECT_TRUE(RectNear(rt->CanvasRect(), r));
            // Canvas rectangles are the same on the three screens; the screen ones are scaled and
            // then moved past the left bar. Center on the square screen starts at 236.25 + 340 *
            // 0.5625 = 427.5.
            EXPECT_TRUE(RectNear(rt->ScreenRect(),
                                 {sc.offsetX + r.x * sc.scale, r.y * sc.scale, r.width * sc.scale, r.height * sc.scale}));
        }
        // Text is sized in pixels by the same factor, so 48 becomes 24 at half size and 27 on the
        // square screen.
        EXPECT_FLOAT_EQ(Child(hud, "TopBar/Level").GetComponent<Text>()->PixelFontSize(), 48 * sc.scale);
    }
}

// The width still gives the scale, and the additional height goes to the canvas instead of to
// bars. Corner, 100 high and 20 above the bottom edge, starts at 2400 - 20 - 100 = 2280, while
// Level keeps its distance from the top.
TEST_F(LayoutTest, ATallerScreenGivesATallerCanvasSoBottomWidgetsFollowTheBottomEdge) {
    UiTest::ScreenSize screen(1080, 2400);
    GameObject& hud = rt.GetScene().Instantiate("Hud");
    CanvasMetrics m = hud.GetComponent<Canvas>()->Metrics();
    EXPECT_FLOAT_EQ(m.scaleFactor, 1.0f);
    EXPECT_FLOAT_EQ(m.size.y, 2400.0f);
    EXPECT_FALSE(m.letterboxed);
    EXPECT_TRUE(RectNear(Child(hud, "Corner").GetComponent<RectTransform>()->ScreenRect(), {860, 2280, 200, 100}));
    EXPECT_TRUE(RectNear(Child(hud, "TopBar/Level").GetComponent<RectTransform>()->ScreenRect(), {40, 50, 300, 100}));
    // Stretched widgets grow with the canvas: a sizeDelta of -100 leaves 2400 - 100 = 2300, with
    // 50 at either end.
    EXPECT_TRUE(RectNear(Child(hud, "Inset").GetComponent<RectTransform>()->ScreenRect(), {50, 50, 980, 2300}));
}

TEST_F(LayoutTest, LayoutFollowsChangesMadeAfterLoadingAndTheScreenBeingResized) {
    GameObject& hud = rt.GetScene().Instantiate("Hud");
    auto* corner = Child(hud, "Corner").GetComponent<RectTransform>();
    {
        // The inner block ends this size before the next one is set, so the two never overlap.
        UiTest::ScreenSize screen(1080, 1920);
        // With the pivot at its bottom right corner the widget ends at (1040, 1860), and its
        // 200x100 size puts the top left at (840, 1760). The smaller screen below halves these
        // figures.
        corner->anchoredPosition = {-40, -60};
        EXPECT_TRUE(RectNear(corner->ScreenRect(), {840, 1760, 200, 100}));
    }
    UiTest::ScreenSize screen(540, 960);
    EXPECT_TRUE(RectNear(corner->ScreenRect(), {420, 880, 100, 50}));
}

// Anchors and sizes are worked out in the parent's unscaled rectangle, and the scales are applied
// afterwards from the widget outwards. Scaling first would count the parent's scale twice in a
// stretched child.
TEST_F(LayoutTest, TransformScaleScalesAWidgetAndItsChildrenAboutItsPivot) {
    UiTest::ScreenSize screen(1080, 1920);
    content.Write("templates/Scaled.json", R"({
      "name": "Ui", "components": [{"type": "Canvas"}],
      "children": [{"name": "Panel", "transform": {"scale": [2, 2, 1]},
                    "components": [{"type": "RectTransform", "sizeDelta": [400, 200], "anchoredPosition": [0, 100]}],
                    "children": [
                      {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                        "sizeDelta": [0, 0]}]},
                      {"name": "Badge", "transform": {"scale": [0.5, 0.5, 1]},
                       "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                       "pivot": [0, 0], "sizeDelta": [100, 100]}]}]}]})");
    GameObject& ui = rt.GetScene().Instantiate("Scaled");
    // Panel: 400x200 at (340, 960) with its pivot at (540, 1060); doubled about that pivot.
    EXPECT_TRUE(RectNear(Child(ui, "Panel").GetComponent<RectTransform>()->CanvasRect(), {140, 860, 800, 400}));
    // Fill matches Panel's 400x200 before scaling, so it must still match it at 800x400.
    EXPECT_TRUE(RectNear(Child(ui, "Panel/Fill").GetComponent<RectTransform>()->CanvasRect(), {140, 860, 800, 400}));
    // Badge: halved about its own top-left pivot, then doubled with the panel.
    EXPECT_TRUE(RectNear(Child(ui, "Panel/Badge").GetComponent<RectTransform>()->CanvasRect(), {140, 860, 100, 100}));

    // A mirrored widget stays a rectangle of positive size.
    Child(ui, "Panel").transform().SetLocalScale({-1, 1, 1});
    EXPECT_TRUE(RectNear(Child(ui, "Panel").GetComponent<RectTransform>()->CanvasRect(), {340, 960, 400, 200}));
}

// Compute is called directly, without a canvas or a scene. A screen with no usable width or height
// gives scale 0 and an empty rectangle. A reference size that is zero, negative or NaN in either
// part is replaced as a whole, so 540 wide gives 540 / 1080 = 0.5.
TEST_F(LayoutTest, CanvasMetricsStayFiniteForEmptyScreensAndUnusableReferenceSizes) {
    struct Case {
        Vector2 reference;
        int width, height;
        float scale;
        Rect screenRect;
    };
    const Case cases[] = {
        {{1080, 1920}, 0, 0, 0.0f, {0, 0, 0, 0}},
        {{1080, 1920}, 540, 0, 0.0f, {0, 0, 0, 0}},
        {{1080, 1920}, -5, 960, 0.0f, {0, 0, 0, 0}},
        {{0, 0}, 540, 960, 0.5f, {0, 0, 540, 960}},           // falls back to 1080x1920
        {{1080, -1}, 1080, 1920, 1.0f, {0, 0, 1080, 1920}},
        {{NAN, 1920}, 1080, 1920, 1.0f, {0, 0, 1080, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        CanvasMetrics m = CanvasMetrics::Compute(c.reference, c.width, c.height);
        EXPECT_FLOAT_EQ(m.scaleFactor, c.scale);
        EXPECT_TRUE(RectNear(m.screenRect, c.screenRect));
        EXPECT_TRUE(std::isfinite(m.size.x) && std::isfinite(m.size.y));
        // The way back divides by the scale, and with a scale of 0 a plain division of 100 would
        // be infinite. Pointer positions pass through such a conversion, so it has to stay finite.
        Vector2 back = m.ScreenToCanvas({100, 100});
        EXPECT_TRUE(std::isfinite(back.x) && std::isfinite(back.y));
    }
}

// Loading throws instead of laying out a widget with a reversed or incomplete rectangle. In the
// second case 0.8 lies beyond 0.2 on x, although y is in order.
TEST_F(LayoutTest, ContentWithUnusableLayoutValuesIsRefusedWithItsPath) {
    struct Case {
        const char* components;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"type": "Canvas", "referenceResolution": [0, 1920]}])", "referenceResolution must be at least [1, 1]"},
        {R"([{"type": "RectTransform", "anchorMin": [0.8, 0], "anchorMax": [0.2, 1]}])",
         "anchorMin must not be beyond anchorMax"},
        {R"([{"type": "RectTransform", "pivot": [0.5]}])", "[x, y]"},
    };
    // The same file is rewritten for each case, so the content must be read anew after a refusal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        content.Write("templates/Bad.json", std::string(R"({"name": "Bad", "components": )") + c.components + "}");
        try {
            rt.GetScene().Instantiate("Bad");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            ASSERT_FALSE(e.Errors().empty());
            // The error must name the file as well as the problem, or an author could not tell
            // which template to open.
            EXPECT_NE(e.Errors()[0].find("Bad.json"), std::string::npos) << e.Errors()[0];
            EXPECT_NE(e.Errors()[0].find(c.message), std::string::npos) << e.Errors()[0];
        }
    }
}

// Such a widget has no root canvas but still gets the usual 1080x1920 reference. Anchored and
// pivoted at the bottom right it lies at (880, 1820) in canvas units, and the scale of 0.5 gives
// (440, 910).
TEST_F(LayoutTest, AWidgetOutsideAnyCanvasIsLaidOutOnADefaultCanvasOfTheScreen) {
    UiTest::ScreenSize screen(540, 960);
    GameObject& loose = rt.GetScene().CreateGameObject("Loose");
    auto& r = loose.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {1, 1};
    r.pivot = {1, 1};
    r.sizeDelta = {200, 100};
    EXPECT_EQ(r.RootCanvas(), nullptr);
    EXPECT_TRUE(RectNear(r.ScreenRect(), {440, 910, 100, 50}));
}

// Inner fills the lower half of the outer canvas, 960..1920, which is 480..960 on this screen. It
// applies no scale of its own.
TEST_F(LayoutTest, ANestedCanvasIsLaidOutAsAWidgetOfTheOuterOne) {
    UiTest::ScreenSize screen(540, 960);
    content.Write("templates/Nested.json", R"({
      "name": "Outer", "components": [{"type": "Canvas", "sortOrder": 1}],
      "children": [{"name": "Inner", "components": [
          {"type": "Canvas", "sortOrder": 50},
          {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]})");
    GameObject& outer = rt.GetScene().Instantiate("Nested");
    auto* inner = Child(outer, "Inner").GetComponent<Canvas>();
    EXPECT_FALSE(inner->IsRootCanvas());
    EXPECT_EQ(Canvas::RootCanvasOf(inner->gameObject()), outer.GetComponent<Canvas>());
    EXPECT_TRUE(RectNear(RectTransform::ScreenRectOf(inner->gameObject()), {0, 480, 540, 480}));
    // A nested canvas is left out of the list, however high its sortOrder.
    auto roots = Canvas::ActiveRootCanvases();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0], outer.GetComponent<Canvas>());
}

// The root canvases are asked several times a frame and kept between changes: every change that moves a
// canvas in or out of the list, or reorders it, is seen at the next question.
TEST_F(LayoutTest, TheRootCanvasesFollowEveryChangeOfTheirOrderAndNesting) {
    content.Write("templates/Nested.json", R"({
      "name": "Outer", "components": [{"type": "Canvas", "sortOrder": 1}],
      "children": [{"name": "Inner", "components": [{"type": "Canvas", "sortOrder": 50}]}]})");
    content.Write("templates/Other.json", R"({"name": "Other", "components": [{"type": "Canvas", "sortOrder": 5}]})");
    struct Case {
        const char* name;
        std::function<void(GameObject& outer, GameObject& other)> change;
        std::vector<std::string> roots;   // back to front afterwards
    };
    // Roots are sorted by sortOrder, lowest first: Outer has 1, Other 5 and Inner 50. Inner counts
    // only once it is free of Outer, and then it goes to the front. Raising Outer to 9 moves it
    // past Other.
    const std::vector<Case> cases = {
        {"nothing", [](GameObject&, GameObject&) {}, {"Outer", "Other"}},
        {"a sort order raised", [](GameObject& o, GameObject&) { o.GetComponent<Canvas>()->sortOrder = 9; }, {"Other", "Outer"}},
        {"a canvas hidden", [](GameObject&, GameObject& x) { x.SetActive(false); }, {"Outer"}},
        {"a canvas moved out of another", [](GameObject& o, GameObject&) { Child(o, "Inner").transform().SetParent(nullptr); },
         {"Outer", "Other", "Inner"}},
        {"a canvas moved into another", [](GameObject& o, GameObject& x) { x.transform().SetParent(&o.transform()); }, {"Outer"}},
        {"a disabled outer canvas destroyed", [](GameObject& o, GameObject&) {
             // A disabled canvas leaves the list but still holds the canvases nested in it, so
             // only Other remains at this point.
             o.GetComponent<Canvas>()->SetEnabled(false);
             // Asking here also makes the list be stored again. The removal that follows concerns
             // a canvas no longer in it, yet it must be noticed, because it turns Inner into a
             // root.
             EXPECT_TRUE(Canvas::ActiveRootCanvases().size() == 1u);
             // Removes the Canvas component alone; the object and its child Inner live on.
             Scene::DestroyPartOf(o, o.GetComponent<Canvas>());
         }, {"Other", "Inner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& outer = rt.GetScene().Instantiate("Nested");
        GameObject& other = rt.GetScene().Instantiate("Other");
        rt.Step(1.0f / 60);
        // The result is dropped on purpose: the call fills the stored list before the change.
        // Without it the next call could build the list afresh, and a change that went unnoticed
        // would still pass.
        Canvas::ActiveRootCanvases();
        c.change(outer, other);
        std::vector<std::string> names;
        for (const Canvas* canvas : Canvas::ActiveRootCanvases()) names.push_back(canvas->gameObject().Name());
        EXPECT_EQ(names, c.roots);
        Scene::Destroy(&outer);
        // In the case that moves Other under Outer, it was already destroyed along with its
        // parent. The reference is still good because the step that frees memory comes after both
        // calls.
        Scene::Destroy(&other);
        // An Inner moved to the top level is no longer destroyed with Outer. Left alive, it would
        // show up as an extra root in the next case.
        if (GameObject* moved = rt.GetScene().FindGameObject("Inner")) Scene::Destroy(moved);
        rt.Step(1.0f / 60);
    }
}

}  // namespace
