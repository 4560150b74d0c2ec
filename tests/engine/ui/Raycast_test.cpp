/*
 * Checks hit testing against a real scene: JSON templates are written to temporary content,
 * instantiated through the Runtime, and then probed with RaycastAll, RaycastFirst and
 * IsPointerOverUI. Hits are compared by object name from front to back, so the order is tested
 * along with the membership. The later tests are about timing: the list of hit-testable widgets is
 * shared within a frame, so they raycast once to have it built, change something, and raycast
 * again with or without a Step between. Table-driven tests destroy their objects and step before
 * the next case, because a leftover canvas would also be hit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Raycast.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/TestContent.hpp"
#include "engine/ui/UiTestSupport.hpp"

using namespace Engine;
using namespace Engine::UI;
using UiTest::Child;

namespace {

// A graphic of the game's own making: the engine must find it like its own images and texts.
class Swatch final : public Graphic {
public:
    // Passing on the base fields is what lets a template set "color" and "raycastTarget" on a
    // Swatch, as the last template in this group of tests does.
    static void Fields(FieldVisitor& v) { Graphic::Fields(v); }
};
// Makes the type name "Swatch" usable in the "components" of a template.
ORVANE_REGISTER_COMPONENT(Swatch)

// Everything overlaps the centre of the screen (540, 960 on a 1080x1920 screen).
constexpr const char* kHud = R"({
  "name": "Hud", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Background", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Image", "color": "#00000080"}]},
    {"name": "Panel", "components": [
       {"type": "RectTransform", "sizeDelta": [800, 800]}, {"type": "CanvasGroup"}, {"type": "Image"}],
     "children": [
       {"name": "Next", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image", "sprite": "rounded"}, {"type": "Button"}],
        "children": [{"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "NEXT"}]}]},
       {"name": "Sparkle", "components": [{"type": "RectTransform", "sizeDelta": [900, 900]},
                                          {"type": "Image", "raycastTarget": false}]}]},
    {"name": "Corner", "components": [
       {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [100, 100]},
       {"type": "Image"}]}
  ]})";

// Inside Background, Panel (x 140 to 940, y 560 to 1360), Next (x 340 to 740, y 860 to 1060) with
// its Label, and Sparkle, which is no raycast target and so stays out of the hits. Corner lies
// away from it at x 980 to 1080, y 0 to 100; y grows downwards.
const Vector2 kCentre{540, 960};

// Keeps the order of the hits, so comparing two name lists also compares what is in front of what.
// It reads through gameObject, so it must run while the hit objects still exist.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const RaycastResult& h : hits) out.push_back(h.gameObject->Name());
    return out;
}

// Members are built in the order they are declared and destroyed in reverse: the screen size and
// the temporary content are in place before the Runtime starts and outlive it.
class RaycastTest : public ::testing::Test {
protected:
    void SetUp() override { content.Write("templates/Hud.json", kHud); }
    UiTest::ScreenSize screen{1080, 1920};
    TestSupport::TempContent content;
    Runtime rt;
};

// Sparkle is a later sibling of Next and covers the centre, yet it is missing from the expected
// list because its raycastTarget is false.
TEST_F(RaycastTest, HitsComeFrontFirstChildrenOverParentsAndLaterSiblingsOverEarlierOnes) {
    GameObject& hud = rt.GetScene().Instantiate("Hud");
    EXPECT_EQ(Names(RaycastAll(kCentre)), (std::vector<std::string>{"Label", "Next", "Panel", "Background"}));
    // This point is inside Corner but right of Panel, which ends at x 940, so only the full-screen
    // Background lies behind it.
    EXPECT_EQ(Names(RaycastAll({1050, 30})), (std::vector<std::string>{"Corner", "Background"}));
    EXPECT_TRUE(RaycastAll({-1, 960}).empty());
    EXPECT_TRUE(RaycastAll({540, 1920}).empty());   // the bottom edge belongs to the row above
    RaycastResult first = RaycastFirst(kCentre);
    EXPECT_EQ(first.gameObject, &Child(hud, "Panel/Next/Label"));
    EXPECT_EQ(first.canvas, hud.GetComponent<Canvas>());
    // Label has anchors 0 to 1 and no extra size, so it takes the rectangle of its parent Next:
    // 400 by 200 centred on (540, 960) starts at (340, 860).
    EXPECT_TRUE(UiTest::RectNear(first.screenRect, {340, 860, 400, 200}));

    // Moving a sibling after the others brings it to the front.
    Transform& background = Child(hud, "Background").transform();
    // Leaving the parent and coming back puts Background last among the children, so it now covers
    // Panel and all that Panel holds. No Step follows, so the raycast must notice the new order
    // within the frame.
    background.SetParent(nullptr, false);
    background.SetParent(&hud.transform(), false);
    EXPECT_EQ(Names(RaycastAll(kCentre)).front(), "Background");
}

TEST_F(RaycastTest, AHigherSortOrderIsInFrontWhicheverCanvasCameFirst) {
    content.Write("templates/Popup.json", R"({"name": "Popup", "components": [{"type": "Canvas", "sortOrder": 10}],
        "children": [{"name": "Window", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                                       {"type": "Image"}]}]})");
    content.Write("templates/Under.json", R"({"name": "Under", "components": [{"type": "Canvas", "sortOrder": -1}],
        "children": [{"name": "Floor", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                                      {"type": "Image"}]}]})");
    // The canvas with the highest order is created first and the one with the lowest last, so an
    // order taken from creation could not pass.
    GameObject& popup = rt.GetScene().Instantiate("Popup");
    rt.GetScene().Instantiate("Hud");
    rt.GetScene().Instantiate("Under");
    EXPECT_EQ(Names(RaycastAll(kCentre)),
              (std::vector<std::string>{"Window", "Label", "Next", "Panel", "Background", "Floor"}));
    // Now below the -1 of Under, so Window drops from first to last, again without a Step in
    // between.
    popup.GetComponent<Canvas>()->sortOrder = -5;
    EXPECT_EQ(Names(RaycastAll(kCentre)).back(), "Window");
}

TEST_F(RaycastTest, HiddenDisabledPassThroughAndDestroyedWidgetsAreLeftOut) {
    // One way of taking something out of the hit test, applied to a fresh Hud, with the names
    // expected at the centre afterwards, front first.
    struct Case {
        const char* name;
        std::function<void(GameObject&)> change;
        std::vector<std::string> hits;
    };
    // A change to an object's activity or to the group reaches the whole branch, while disabling
    // an Image or clearing its raycastTarget takes out that one graphic: with the Image of Next
    // disabled, its child Label is still hit.
    const std::vector<Case> cases = {
        {"inactive branch", [](GameObject& h) { Child(h, "Panel").SetActive(false); }, {"Background"}},
        {"inactive leaf", [](GameObject& h) { Child(h, "Panel/Next/Label").SetActive(false); },
         {"Next", "Panel", "Background"}},
        {"disabled image", [](GameObject& h) { Child(h, "Panel/Next").GetComponent<Image>()->SetEnabled(false); },
         {"Label", "Panel", "Background"}},
        {"raycastTarget off", [](GameObject& h) { Child(h, "Panel").GetComponent<Image>()->raycastTarget = false; },
         {"Label", "Next", "Background"}},
        {"group lets taps through",
         [](GameObject& h) { Child(h, "Panel").GetComponent<CanvasGroup>()->blocksRaycasts = false; }, {"Background"}},
        {"disabled group has no say", [](GameObject& h) {
             // The group is told to let taps through and then disabled. A disabled group is
             // ignored, so the full list of hits is expected and not just Background.
             auto* g = Child(h, "Panel").GetComponent<CanvasGroup>();
             g->blocksRaycasts = false;
             g->SetEnabled(false);
         }, {"Label", "Next", "Panel", "Background"}},
        {"destroyed, memory not yet released", [](GameObject& h) { Scene::Destroy(&Child(h, "Panel/Next")); },
         {"Panel", "Background"}},
        {"destroyed image component", [](GameObject& h) { Scene::Destroy(Child(h, "Background").GetComponent<Image>()); },
         {"Label", "Next", "Panel"}},
        {"disabled canvas", [](GameObject& h) { h.GetComponent<Canvas>()->SetEnabled(false); }, {}},
        {"inactive canvas", [](GameObject& h) { h.SetActive(false); }, {}},
        {"destroyed canvas", [](GameObject& h) { Scene::Destroy(&h); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& hud = rt.GetScene().Instantiate("Hud");
        c.change(hud);
        // Queried before any Step, so destroyed objects must already be left out although their
        // memory has not been released.
        EXPECT_EQ(Names(RaycastAll(kCentre)), c.hits);
        EXPECT_EQ(IsPointerOverUI(kCentre), !c.hits.empty());
        // In the destroyed-canvas case this is a second Destroy of the same object. The reference
        // can still be used because no Step has run since the first one.
        Scene::Destroy(&hud);
        rt.Step(1.0f / 60);
        // Proves that nothing of this case is left to be hit in the next one.
        EXPECT_TRUE(RaycastAll(kCentre).empty());
    }
}

// Hit tests share one list per frame; a change the interface can see is hit-testable in the same frame.
TEST_F(RaycastTest, ChangesWithinAFrameAreHitAtOnceAndTheListIsBuiltAgainEachFrame) {
    content.Write("templates/Popup.json", R"({"name": "Popup", "components": [{"type": "Canvas", "sortOrder": 5}],
        "children": [{"name": "Window", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                                       {"type": "Image"}]}]})");
    struct Case {
        const char* name;
        std::function<void(GameObject&)> change;
        std::string front;   // what a tap at the centre hits first afterwards
    };
    // Each change brings a different widget to the front at the centre, or removes the last one
    // there, so a list still holding the state before the change gives the wrong name.
    const std::vector<Case> cases = {
        {"a panel shown", [](GameObject& h) { Child(h, "Panel").SetActive(true); }, "Label"},
        {"a widget created", [&](GameObject&) { rt.GetScene().Instantiate("Popup"); }, "Window"},
        {"an image enabled", [](GameObject& h) { Child(h, "Corner").GetComponent<Image>()->SetEnabled(true); }, "Corner"},
        {"a group switched on", [](GameObject& h) {
             // Goes through three states in one frame: Panel shown with its group disabled gives
             // Label in front, and enabling the group, which lets taps through, removes the branch
             // again and leaves Background.
             Child(h, "Panel").SetActive(true);
             auto* g = Child(h, "Panel").GetComponent<CanvasGroup>();
             g->blocksRaycasts = false;
             g->SetEnabled(false);
             EXPECT_EQ(Names(RaycastAll(kCentre)).front(), "Label");
             g->SetEnabled(true);
         }, "Background"},
        {"the canvas sorted under another", [&](GameObject& h) {
             // Popup has order 5 and covers Hud at first. Raising Hud to 9 puts it on top, and as
             // its Panel is hidden and the image of Corner disabled, Background is what comes to
             // the front.
             rt.GetScene().Instantiate("Popup");
             EXPECT_EQ(Names(RaycastAll(kCentre)).front(), "Window");
             h.GetComponent<Canvas>()->sortOrder = 9;
         }, "Background"},
        {"a widget destroyed", [](GameObject& h) { Scene::Destroy(&Child(h, "Background")); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& hud = rt.GetScene().Instantiate("Hud");
        // Prepares a Hud where only Background can be hit at the centre: Panel is hidden and the
        // image of Corner is disabled. Centred anchors and pivot move Corner to x 490 to 590, y
        // 910 to 1010, so it is hit at the centre as soon as its image is enabled.
        Child(hud, "Panel").SetActive(false);
        Child(hud, "Corner").GetComponent<Image>()->SetEnabled(false);
        Child(hud, "Corner").GetComponent<RectTransform>()->anchorMin = {0.5f, 0.5f};
        Child(hud, "Corner").GetComponent<RectTransform>()->anchorMax = {0.5f, 0.5f};
        Child(hud, "Corner").GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        rt.Step(1.0f / 60);
        // More than a check of the starting state: this raycast has the list built for the current
        // frame, so the change that follows meets a list that already exists.
        EXPECT_EQ(Names(RaycastAll(kCentre)), (std::vector<std::string>{"Background"}));
        c.change(hud);
        const auto hits = Names(RaycastAll(kCentre));
        // An empty string stands for no hit at all, which is what the destroyed-widget case
        // expects.
        EXPECT_EQ(hits.empty() ? "" : hits.front(), c.front);
        // The pointers are copied out first so that the loop does not walk Roots() while
        // destroying its objects. Taking all the roots also removes the Popup that some cases
        // create.
        std::vector<GameObject*> roots;
        for (const auto& root : rt.GetScene().Roots()) roots.push_back(root.get());
        for (GameObject* root : roots) Scene::Destroy(root);
        rt.Step(1.0f / 60);
    }

    // A widget moved by a field is seen from the next frame on, or at once after InterfaceChanged().
    GameObject& hud = rt.GetScene().Instantiate("Hud");
    auto* corner = Child(hud, "Corner").GetComponent<RectTransform>();
    EXPECT_EQ(Names(RaycastAll({1050, 30})).front(), "Corner");
    // Moves Corner from x 980 to 1080 over to x 480 to 580, away from the probed point. A plain
    // field assignment tells the interface nothing, so for the rest of this frame the old place is
    // still hit.
    corner->anchoredPosition = {-500, 0};
    EXPECT_EQ(Names(RaycastAll({1050, 30})).front(), "Corner") << "the frame's list was built again for a field change";
    InterfaceChanged();
    EXPECT_EQ(Names(RaycastAll({1050, 30})).front(), "Background");
    // The way back is done without InterfaceChanged(), to show that the next frame picks up the
    // field by itself.
    corner->anchoredPosition = {0, 0};
    rt.Step(1.0f / 60);
    EXPECT_EQ(Names(RaycastAll({1050, 30})).front(), "Corner");
}

TEST_F(RaycastTest, PointsAreScreenPixelsOnEveryScreenSize) {
    GameObject& hud = rt.GetScene().Instantiate("Hud");
    (void)hud;
    {
        // Half the size in both directions, so (525, 15) is the same spot as (1050, 30) on the
        // full screen. The end of the block restores 1080 by 1920.
        UiTest::ScreenSize small(540, 960);
        EXPECT_EQ(Names(RaycastAll({525, 15})).front(), "Corner");
        EXPECT_EQ(Names(RaycastAll({270, 480})).front(), "Label");
    }
    // The canvas keeps its shape and is scaled to the height: 1080 / 1920 = 0.5625, which makes it
    // 607.5 pixels wide and leaves a bar of 236.25 on each side.
    UiTest::ScreenSize square(1080, 1080);
    // The canvas spans x 236.25 .. 843.75; the side bars belong to no widget.
    EXPECT_TRUE(RaycastAll({100, 540}).empty());
    EXPECT_FALSE(IsPointerOverUI({1000, 540}));
    // Corner shrinks with the canvas to 56.25 pixels, from x 787.5 to 843.75, so this point is
    // still inside it.
    EXPECT_EQ(Names(RaycastAll({840, 5})).front(), "Corner");
    EXPECT_EQ(Names(RaycastAll({540, 540})).front(), "Label");
}

TEST_F(RaycastTest, GraphicsOfOtherModulesAreHitAndDrawnLikeTheEnginesOwn) {
    // Ghost is the later sibling at the same place and would be in front of Swatch, but its
    // raycastTarget is false. That shows the flag works for a graphic defined outside the engine
    // too.
    content.Write("templates/Swatches.json", R"({"name": "Top", "components": [{"type": "Canvas", "sortOrder": 3}],
        "children": [{"name": "Swatch", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]},
                                                       {"type": "Swatch", "color": "#FF000080"}]},
                     {"name": "Ghost", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]},
                                                      {"type": "Swatch", "raycastTarget": false}]}]})");
    rt.GetScene().Instantiate("Hud");
    rt.GetScene().Instantiate("Swatches");
    EXPECT_EQ(Names(RaycastAll(kCentre)), (std::vector<std::string>{"Swatch", "Label", "Next", "Panel", "Background"}));
}

}  // namespace

namespace {

// A list kept from an earlier frame must place every widget where its fields put it now: changes made by
// assigning fields (no InterfaceChanged) are hit where they are from the next frame on.
TEST_F(RaycastTest, FieldChangesAreHitFromTheNextFrameWhenTheListIsKept) {
    // Plain, Empty and Deeper have no RectTransform and no graphic. They are there to check that a
    // change to such an object, or to what hangs under it, still reaches the kept list.
    content.Write("templates/Holder.json", R"({"name": "Holder", "components": [{"type": "Canvas", "sortOrder": 2}],
        "children": [{"name": "Plain", "children": [
                        {"name": "Dot", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
                                                       {"type": "Image"}]}]},
                     {"name": "Empty", "children": [{"name": "Deeper"}]}]})");
    // A widget outside every canvas, drawn only once it is moved under one.
    content.Write("templates/Stray.json", R"({"name": "Stray", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]})");
    const Vector2 corner{1050, 30};   // over Corner only
    const Vector2 aside{700, 960};    // over Background (and Panel) only; Dot covers it when grown
    const Vector2 belowNext{540, 1300};   // over Panel, under Sparkle, off Next
    // The change gets all three roots, so a case can move a widget from one to another. The point
    // differs per case because each change shows at a different place.
    struct Case {
        const char* name;
        std::function<void(GameObject& hud, GameObject& holder, GameObject& stray)> change;
        Vector2 at;
        std::string front;   // what is hit first there the frame after the change
    };
    // The first cases take Corner off (1050, 30) by one field each. Moved, it covers x 480 to 580;
    // resized, it shrinks towards its pivot to x 1070 to 1080; with the pivot at (0, 1) it lies
    // beyond the right edge and above the top.
    const std::vector<Case> cases = {
        {"moved", [](GameObject& h, GameObject&, GameObject&) { Child(h, "Corner").GetComponent<RectTransform>()->anchoredPosition = {-500, 0}; },
         corner, "Background"},
        {"resized", [](GameObject& h, GameObject&, GameObject&) { Child(h, "Corner").GetComponent<RectTransform>()->sizeDelta = {10, 10}; },
         corner, "Background"},
        {"re-anchored", [](GameObject& h, GameObject&, GameObject&) {
             auto* r = Child(h, "Corner").GetComponent<RectTransform>();
             // With the anchor at the left edge and the pivot still at its own right side, Corner
             // ends up at x -100 to 0, outside the screen.
             r->anchorMin = r->anchorMax = {0, 0};
         }, corner, "Background"},
        {"pivot moved", [](GameObject& h, GameObject&, GameObject&) { Child(h, "Corner").GetComponent<RectTransform>()->pivot = {0, 1}; },
         corner, "Background"},
        {"scaled", [](GameObject& h, GameObject&, GameObject&) { Child(h, "Corner").transform().SetLocalScale({0.1f, 0.1f, 1}); },
         corner, "Background"},
        {"a plain parent scaled", [](GameObject&, GameObject& o, GameObject&) { Child(o, "Plain").transform().SetLocalScale({4, 4, 1}); },
         aside, "Dot"},
        // Where a see-through widget lies is not watched while taps go through it; made a target, it is.
        {"a see-through widget shrunk and made a target", [](GameObject& h, GameObject&, GameObject&) {
             // Sparkle covered the point with its 900 by 900. Shrunk to 10 by 10 around the centre
             // it no longer does, so Panel is expected; using the old rectangle once it becomes a
             // target would give Sparkle.
             Child(h, "Panel/Sparkle").GetComponent<RectTransform>()->sizeDelta = {10, 10};
             Child(h, "Panel/Sparkle").GetComponent<Image>()->raycastTarget = true; }, belowNext, "Panel"},
        {"a group let taps through", [](GameObject& h, GameObject&, GameObject&) {
             Child(h, "Panel").GetComponent<CanvasGroup>()->blocksRaycasts = false; }, aside, "Background"},
        {"an empty object destroyed", [](GameObject&, GameObject& o, GameObject&) { Scene::Destroy(&Child(o, "Empty")); },
         corner, "Corner"},
        {"a widget moved in under an empty object", [](GameObject&, GameObject& o, GameObject& stray) {
             // Stray had no canvas above it and so could not be hit. Under Holder, whose order is
             // 2, it comes in front of Corner, provided the list notices a new child below an
             // object that had nothing to draw.
             stray.transform().SetParent(&Child(o, "Empty/Deeper").transform(), false); }, corner, "Stray"},
        {"a widget moved out", [](GameObject&, GameObject& o, GameObject&) {
             // As a root of its own Dot has no canvas any more, so the centre falls through to
             // Label in Hud.
             Child(o, "Plain/Dot").transform().SetParent(nullptr); }, kCentre, "Label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& hud = rt.GetScene().Instantiate("Hud");
        GameObject& holder = rt.GetScene().Instantiate("Holder");
        GameObject& stray = rt.GetScene().Instantiate("Stray");
        rt.Step(1.0f / 60);
        // Two frames in a row without a change must give the same hits, which sets up a list from
        // an earlier frame before the change is made.
        const auto before = Names(RaycastAll(c.at));
        rt.Step(1.0f / 60);
        EXPECT_EQ(Names(RaycastAll(c.at)), before);
        c.change(hud, holder, stray);
        rt.Step(1.0f / 60);
        rt.Step(1.0f / 60);   // the destroyed object is released by now
        const auto hits = Names(RaycastAll(c.at));
        EXPECT_EQ(hits.empty() ? "" : hits.front(), c.front);
        // Going by the current roots also catches Dot, which one case turns into a root, and
        // leaves out Stray where it was moved under Holder.
        std::vector<GameObject*> roots;
        for (const auto& root : rt.GetScene().Roots()) roots.push_back(root.get());
        for (GameObject* root : roots) Scene::Destroy(root);
        rt.Step(1.0f / 60);
    }
}

}  // namespace
