/*
 * Checks what BuildDrawList produces from the live scene: which graphics are listed, in what
 * order, and with what final colour, rectangle and scale. A test writes JSON templates,
 * instantiates one into the Runtime's scene, changes components directly and builds the list
 * again, because a built list holds copied colours while its graphic pointers lead to the live
 * components. Names and Find make a list easy to compare. The fixture's 540x960 screen is half the
 * 1080x1920 canvas, so canvas measurements are halved on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/Fields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/DrawList.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "support/TestContent.hpp"
#include "engine/ui/UiTestSupport.hpp"

using namespace Engine;
using namespace Engine::UI;
using UiTest::Child;
using UiTest::RectNear;

namespace {

// A fader over a panel of nested groups, the way the game's overlay is put together.
constexpr const char* kOverlay = R"({
  "name": "Overlay", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [800, 400]},
                                     {"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image", "color": "#FFFFFFCC"}],
     "children": [
       {"name": "Inner", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                          "sizeDelta": [0, 0]}, {"type": "CanvasGroup", "alpha": 0.5}],
        "children": [{"name": "Bar", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": [1, 0, 0, 0.8], "fillAmount": 0.25}]}]},
       {"name": "Ignored", "components": [{"type": "CanvasGroup", "alpha": 0.1, "enabled": false},
                                          {"type": "Text", "text": "hi", "color": "#00FF00"}]}]},
    {"name": "Fader", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Image", "color": "#000000", "enabled": false}, {"type": "CanvasGroup", "alpha": 0}]}
  ]})";

// Keeps the order of the list, so comparing the result checks drawing order as well as membership.
std::vector<std::string> Names(const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    for (const DrawItem& i : items) out.push_back(i.graphic->gameObject().Name());
    return out;
}

// Gives the first item with that name, or null when there is none; callers that dereference at
// once rely on the name being listed. The pointer leads into the vector passed in, so it dies when
// that vector is reassigned or, for a temporary list, at the end of the full expression.
const DrawItem* Find(const std::vector<DrawItem>& items, const std::string& name) {
    for (const DrawItem& i : items)
        if (i.graphic->gameObject().Name() == name) return &i;
    return nullptr;
}

// Members are built in declaration order and destroyed in reverse, so the screen size and the
// temporary content are in place before the Runtime starts and outlive it.
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override { content.Write("templates/Overlay.json", kOverlay); }
    UiTest::ScreenSize screen{540, 960};
    TestSupport::TempContent content;
    Runtime rt;
};

// Worked through for Panel: its colour ends in CC, 204/255 = 0.8, and its group has 0.5, giving
// 0.4. Bar has 0.8 of its own under two groups of 0.5, giving 0.2.
TEST_F(DrawListTest, AlphaMultipliesDownThroughEnabledGroupsAndTheGraphicsOwnColour) {
    GameObject& overlay = rt.GetScene().Instantiate("Overlay");
    auto items = BuildDrawList();
    // The fader's image starts disabled: nothing of it is drawn.
    EXPECT_EQ(Names(items), (std::vector<std::string>{"Panel", "Bar", "Ignored"}));

    const DrawItem* panel = Find(items, "Panel");
    const DrawItem* bar = Find(items, "Bar");
    const DrawItem* ignored = Find(items, "Ignored");
    EXPECT_NEAR(panel->color.a, 0.8f * 0.5f, 1e-4f);
    EXPECT_NEAR(bar->color.a, 0.8f * 0.5f * 0.5f, 1e-4f);
    // The groups' share is also kept apart from the graphic's own alpha: 0.5 * 0.5, without Bar's
    // 0.8.
    EXPECT_NEAR(bar->group.alpha, 0.25f, 1e-4f);
    EXPECT_NEAR(ignored->color.a, 0.5f, 1e-4f);   // its own group is disabled
    EXPECT_EQ(bar->color.r, 1.0f);
    // The graphic and the list must agree on the alpha, since either may be asked.
    EXPECT_NEAR(bar->graphic->EffectiveAlpha(), bar->color.a, 1e-4f);
    EXPECT_NEAR(Child(overlay, "Panel/Inner").GetComponent<CanvasGroup>()->EffectiveAlpha(), 0.25f, 1e-4f);
    EXPECT_NE(ignored->text, nullptr);
    EXPECT_EQ(ignored->image, nullptr);
    EXPECT_FLOAT_EQ(ignored->scaleFactor, 0.5f);
    // Panel is 800x400 centred on the canvas, so it starts at (140, 760), which halves to (70,
    // 380). Inner and Bar stretch over it. The rectangle is the full one even though Bar's
    // fillAmount is 0.25.
    EXPECT_TRUE(RectNear(bar->screenRect, {70, 380, 400, 200}));
    EXPECT_TRUE(RectNear(bar->canvasScreenRect, {0, 0, 540, 960}));

    // Covering the screen the way the fader does: enable the image, raise the group's alpha.
    auto* fader = Child(overlay, "Fader").GetComponent<CanvasGroup>();
    Child(overlay, "Fader").GetComponent<Image>()->SetEnabled(true);
    fader->alpha = 0.6f;
    // Reassigning the vector ends the life of the old items, so panel, bar and ignored must not be
    // read below this line.
    items = BuildDrawList();
    // Fader is the last child of the canvas and so comes last in the list, which puts it over the
    // panel.
    ASSERT_EQ(Names(items).back(), "Fader");
    EXPECT_NEAR(items.back().color.a, 0.6f, 1e-4f);
    fader->alpha = 7.0f;   // out of range is clamped, never brighter than opaque
    EXPECT_NEAR(BuildDrawList().back().color.a, 1.0f, 1e-4f);
    // NaN compares false with both bounds, so a clamp made of plain comparisons can let it
    // through. The result has to be exactly zero, which leaves the fader invisible.
    fader->alpha = std::nanf("");
    EXPECT_EQ(BuildDrawList().back().color.a, 0.0f);
}

// Straight fills cut the rectangle itself, while a radial fill keeps the whole rectangle and
// describes its part by angles. The fields are set directly here, past the checks made on loading,
// so out-of-range and NaN amounts have to be handled by FilledRect.
TEST_F(DrawListTest, FillAmountGivesThePartOfTheShapeThatShows) {
    GameObject& overlay = rt.GetScene().Instantiate("Overlay");
    Image* bar = Child(overlay, "Panel/Inner/Bar").GetComponent<Image>();
    // With 400x200, a quarter is 100 wide or 50 high. Filling from the right starts at 400 - 100 =
    // 300, and from the bottom at 200 - 50 = 150.
    const Rect full{0, 0, 400, 200};
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        Rect shown;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Default, 0.25f, {0, 0, 100, 200}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {300, 0, 100, 200}},
        {FillMethod::Vertical, FillOrigin::Default, 0.25f, {0, 150, 400, 50}},   // a gauge rises from the bottom
        {FillMethod::Vertical, FillOrigin::Top, 0.5f, {0, 0, 400, 100}},
        {FillMethod::Horizontal, FillOrigin::Default, 1.5f, {0, 0, 400, 200}},
        {FillMethod::Horizontal, FillOrigin::Default, -1.0f, {0, 0, 0, 200}},
        {FillMethod::Horizontal, FillOrigin::Default, std::nanf(""), {0, 0, 0, 200}},
        {FillMethod::Horizontal, FillOrigin::Top, 0.5f, {0, 0, 200, 200}},        // unusable side: the default
        {FillMethod::Radial, FillOrigin::Default, 0.5f, {0, 0, 400, 200}},
    };
    // One Image serves the whole table, so each row sets all three fields; a side left over from
    // the row before would change the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + "/" + std::to_string(static_cast<int>(c.origin)) +
                     "/" + std::to_string(c.amount));
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillAmount = c.amount;
        EXPECT_TRUE(RectNear(bar->FilledRect(full), c.shown));
    }

    // The last row left the origin at Default, which starts at 0 degrees. The sweep is the amount
    // times 360, so 0.25 gives 90.
    bar->fillMethod = FillMethod::Radial;
    bar->fillAmount = 0.25f;
    EXPECT_FLOAT_EQ(bar->Radial().startDegrees, 0.0f);
    EXPECT_FLOAT_EQ(bar->Radial().sweepDegrees, 90.0f);
    // Starting from the left is 270 degrees, a position on the circle that does not depend on
    // direction. Turning counter-clockwise shows only in the sign of the sweep.
    bar->fillOrigin = FillOrigin::Left;
    bar->fillClockwise = false;
    EXPECT_FLOAT_EQ(bar->Radial().startDegrees, 270.0f);
    EXPECT_FLOAT_EQ(bar->Radial().sweepDegrees, -90.0f);

    // The renderer reads the same object the list points at.
    const auto items = BuildDrawList();
    const DrawItem* item = Find(items, "Bar");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->image, bar);
}

// Instantiate must throw ContentError for these values. The message is looked for as a part of the
// first error, so the text around it may change freely.
TEST_F(DrawListTest, ImageContentIsCheckedWhenLoaded) {
    struct Case {
        const char* image;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "Image", "sprite": "star"})", "unknown sprite 'star'"},
        {R"({"type": "Image", "sprite": "icon:"})", "unknown sprite 'icon:'"},
        {R"({"type": "Image", "fillAmount": 1.5})", "fillAmount must be between 0 and 1"},
        {R"({"type": "Image", "fillMethod": "Vertical", "fillOrigin": "Left"})", "does not suit fill method Vertical"},
        {R"({"type": "Image", "fillMethod": "Diagonal"})", "unknown value 'Diagonal'"},
        {R"({"type": "Text", "fontSize": 0})", "fontSize must be at least 1"},
        {R"({"type": "Text", "alignment": "Centre"})", "unknown value 'Centre'"},
        {R"({"type": "Slider", "minValue": 3, "maxValue": 1})", "maxValue must not be below minValue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        // The same template name is written again for each case, so the new text has to be picked
        // up after the previous load failed.
        content.Write("templates/Bad.json", std::string(R"({"name": "Bad", "components": [)") + c.image + "]}");
        try {
            rt.GetScene().Instantiate("Bad");
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            ASSERT_FALSE(e.Errors().empty());
            EXPECT_NE(e.Errors()[0].find(c.message), std::string::npos) << e.Errors()[0];
        }
    }
    // Left suits a radial fill, though the table above has it refused for a vertical one.
    content.Write("templates/Good.json", R"({"name": "Good", "components": [
        {"type": "Image", "sprite": "icon:settings", "fillMethod": "Radial", "fillOrigin": "Left"}]})");
    EXPECT_EQ(rt.GetScene().Instantiate("Good").GetComponent<Image>()->sprite, "icon:settings");
}

// The button's state colour is multiplied into the colour of its target graphic. The Image's own
// colour field is not what changes, so releasing brings the old shade back.
TEST_F(DrawListTest, AButtonsGraphicIsTintedByItsState) {
    // At this size one canvas unit is one pixel, so Haptic covers 440..640 by 860..1060 and the
    // press at (540, 960) hits its centre.
    UiTest::ScreenSize big(1080, 1920);
    content.Write("templates/Buttons.json", R"({
      "name": "Ui", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Haptic", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                          {"type": "Image", "color": "#808080"}, {"type": "Button",
                                           "pressedColor": "#80808080"}],
         "children": [{"name": "Icon", "components": [{"type": "Image", "sprite": "icon:vibrate"}]}]},
        {"name": "Shop", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                         "pivot": [0, 0], "sizeDelta": [100, 100]},
                                        {"type": "Image"},
                                        {"type": "Button", "interactable": false,
                                         "targetGraphic": {"path": "Shop/Icon", "component": "Image"}}],
         "children": [{"name": "Icon", "components": [{"type": "Image", "sprite": "icon:cart"}]}]}]})");
    GameObject& ui = rt.GetScene().Instantiate("Buttons");
    const float grey = 128 / 255.0f;
    auto items = BuildDrawList();
    EXPECT_NEAR(Find(items, "Haptic")->color.r, grey, 1e-4f);
    PointerDown({540, 960});
    items = BuildDrawList();
    // Both the image and the pressed colour have 128/255, about 0.502, so red drops to about
    // 0.252. Alpha starts at 1 and becomes 0.502.
    EXPECT_NEAR(Find(items, "Haptic")->color.r, grey * grey, 1e-4f);
    EXPECT_NEAR(Find(items, "Haptic")->color.a, grey, 1e-4f);
    EXPECT_EQ(Find(items, "Icon")->color, Color::White());   // not the button's target graphic
    PointerUp({540, 960});
    EXPECT_NEAR(Find(BuildDrawList(), "Haptic")->color.r, grey, 1e-4f);

    // A disabled button tints the graphic it names, not its own.
    Button* shop = Child(ui, "Shop").GetComponent<Button>();
    items = BuildDrawList();
    // Two objects are called Icon, and Find would stop at the first, the one under Haptic.
    // Comparing the graphic pointer picks the one under Shop.
    const DrawItem* shopIcon = nullptr;
    for (const DrawItem& i : items)
        if (i.graphic == shop->TargetGraphic()) shopIcon = &i;
    ASSERT_NE(shopIcon, nullptr);
    EXPECT_NEAR(shopIcon->color.a, 0.5f, 1e-4f);
    EXPECT_EQ(Find(items, "Shop")->color, Color::White());

    // The authored target destroyed: no tint anywhere, and nothing breaks.
    Scene::Destroy(&Child(ui, "Shop/Icon"));
    // The lookup has to give null straight after Destroy, with no Step in between.
    EXPECT_EQ(shop->TargetGraphic(), nullptr);
    EXPECT_EQ(Find(BuildDrawList(), "Shop")->color, Color::White());
}

}  // namespace
