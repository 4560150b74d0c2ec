// Draws small known scenes with SDL's software renderer into a surface and reads the pixels a player would
// look at: the road under the figure, the level label, the fader, faces reaching behind the camera, the
// nearer of two boxes, effects, partial fills and a letter-boxed interface. Anti-aliased edges are avoided
// or allowed for with tolerances.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "render/SoftwareTarget.hpp"
#include "support/TestContent.hpp"

namespace {

using RenderTest::Rgb;
using RenderTest::SoftwareTarget;

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance) {
    // Each channel is compared by itself and the limit is inclusive, so a tolerance of 0 asks for
    // the exact colour and one channel too far off is enough to fail.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") is not near (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

// A road, a figure on it, a camera behind and above, the level label and a fader.
const char* kLevelScene = R"({"name": "World", "children": [
  {"name": "Figure", "transform": {"position": [0, 1, 0]},
   "components": [{"type": "MeshRenderer", "primitive": "Capsule", "materials": [{"color": "#FF7A2F"}]}]},
  {"name": "Road", "transform": {"position": [0, -0.25, 50], "scale": [4, 0.5, 120]},
   "components": [{"type": "MeshRenderer", "primitive": "Box", "lit": false, "sortingOrder": -2,
                   "materials": [{"color": "#5080B0", "tiling": [1, 30], "floats": {"_Checker": 0}}]}]},
  {"name": "Camera", "transform": {"position": [0, 6, -8], "rotation": [25, 0, 0]},
   "components": [{"type": "Camera", "isMain": true, "fieldOfView": 60}]},
  {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
    {"name": "levelNumberText", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 150], "sizeDelta": [420, 110]},
      {"type": "Text", "text": "LEVEL 1", "fontSize": 64, "color": "#FFFFFF"}]},
    {"name": "Fader", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": "#000000"}, {"type": "CanvasGroup", "alpha": 0}]}]}]})";

TEST(SceneRender, TheRoadShowsUnderTheFigureTheLabelReadsAndTheFaderDarkens) {
    TestSupport::TempContent content;
    // The template has to be on disk before Instantiate asks for "World", the name of the file
    // without its folder and extension.
    content.Write("templates/World.json", kLevelScene);
    Engine::Runtime rt;
    rt.GetScene().Instantiate("World");
    TestSupport::StepFrames(rt, 1);
    // Half the 1080 × 1920 canvas in each direction, so interface positions and sizes from the
    // JSON halve on this surface.
    SoftwareTarget target(540, 960);
    target.Draw(rt);
    Engine::Camera* cam = Engine::Camera::Main();
    ASSERT_NE(cam, nullptr);

    // Just in front of the figure's feet, and beside it: the road's own colour (unlit, no fog this close).
    const Engine::Vector3 feet = cam->WorldToScreenPoint({0, 0, -0.8f});
    // The road is 4 wide around x 0 and 0.5 high around y -0.25, so its top lies at y 0 and
    // reaches to x 2. A point at x 1.2 is still on it, but clear of the figure in the middle.
    const Engine::Vector3 beside = cam->WorldToScreenPoint({1.2f, 0, 0});
    EXPECT_TRUE(Near(target.At(feet), {0x50, 0x80, 0xB0}, 2));
    EXPECT_TRUE(Near(target.At(beside), {0x50, 0x80, 0xB0}, 2));
    // The figure covers the road there: orange, lit.
    const Rgb body = target.At(cam->WorldToScreenPoint({0, 1, 0}));
    // Lighting shifts the exact shade, so only the character of the orange (255, 122, 47) is
    // checked: strong red, clearly more red than green, and more green than blue.
    EXPECT_GT(body.r, 180);
    EXPECT_GT(body.r, body.g + 40);
    EXPECT_GT(body.g, body.b);

    // "LEVEL 1" in its rectangle (centre x 270, y 75 on this screen): white glyph pixels inside, none in the
    // empty sky beside it.
    EXPECT_GT(target.CountBright(165, 48, 375, 102, 240), 300);
    // The label's 420 × 110 rectangle is 210 × 55 on screen, from x 165 to 375. This window covers
    // the same rows but ends at x 150, so a label drawn too wide or too far left would be counted
    // here.
    EXPECT_EQ(target.CountBright(5, 48, 150, 102, 250), 0);

    // The fader at half alpha halves every pixel.
    auto* group = rt.GetScene().FindGameObject("World/Ui/Fader")->GetComponent<Engine::UI::CanvasGroup>();
    // No frame is stepped between this change and the next draw, so the drawing itself has to pick
    // up the group's current alpha.
    group->alpha = 0.5f;
    target.Draw(rt);
    // Black at half alpha over (80, 128, 176) leaves (40, 64, 88). The tolerance is one wider than
    // for the bare road, as the blend rounds once more.
    EXPECT_TRUE(Near(target.At(beside), {0x50 / 2, 0x80 / 2, 0xB0 / 2}, 3));
    group->alpha = 1.0f;
    target.Draw(rt);
    EXPECT_TRUE(Near(target.At(beside), {0, 0, 0}, 1));
    // The fader comes after the label among the canvas's children, so it must be drawn over the
    // white glyphs and hide them as well.
    EXPECT_TRUE(Near(target.At(270, 75), {0, 0, 0}, 1));   // over the label too
}

TEST(SceneRender, FacesReachingBehindTheCameraStayOnScreenAndTheNearerBoxWins) {
    TestSupport::TempContent content;
    // One big two-triangle floor whose corners lie behind the camera; the near box is created first.
    content.Write("templates/World.json", R"({"name": "World", "children": [
      {"name": "Near", "transform": {"position": [0, 1.5, 6]},
       "components": [{"type": "MeshRenderer", "primitive": "Box", "lit": false, "materials": [{"color": "#FF0000"}]}]},
      {"name": "Far", "transform": {"position": [0, 1.5, 14], "scale": [6, 6, 1]},
       "components": [{"type": "MeshRenderer", "primitive": "Box", "lit": false, "materials": [{"color": "#0000FF"}]}]},
      {"name": "Floor", "transform": {"position": [0, 0, 0], "scale": [10, 1, 10]},
       "components": [{"type": "MeshRenderer", "primitive": "Plane", "lit": false, "materials": [{"color": "#00FF00"}]}]},
      {"name": "Camera", "transform": {"position": [0, 1.5, 0], "rotation": [10, 0, 0]},
       "components": [{"type": "Camera", "isMain": true, "fieldOfView": 60}]}]})");
    Engine::Runtime rt;
    rt.GetScene().Instantiate("World");
    TestSupport::StepFrames(rt, 1);
    SoftwareTarget target(540, 960);
    target.Draw(rt);
    // The camera tilts down, so the lowest rows show the floor closest to it. A floor dropped or
    // cut short because of its corners behind the camera would leave another colour here, most
    // likely towards the sides.
    for (int x : {2, 270, 537}) EXPECT_TRUE(Near(target.At(x, 957), {0, 255, 0}, 0)) << "bottom row at x " << x;
    Engine::Camera* cam = Engine::Camera::Main();
    // The near box's front face is at z 6 - 0.5 = 5.5. The line of sight through this point goes
    // on into the far box, which was created later, so drawing in order of creation would give
    // blue.
    EXPECT_TRUE(Near(target.At(cam->WorldToScreenPoint({0, 1.5f, 5.5f})), {255, 0, 0}, 0));
    // On its way to this point the line of sight passes z 5.5 at x 2 × 5.5 / 13.5, about 0.81. The
    // near box ends at x 0.5, so nothing hides the far one.
    EXPECT_TRUE(Near(target.At(cam->WorldToScreenPoint({2.0f, 3.0f, 13.5f})), {0, 0, 255}, 0));
}

TEST(SceneRender, ParticlesTrailsAndWorldLabelsAppearWhereTheyAre) {
    TestSupport::TempContent content;
    content.Write("templates/World.json", R"({"name": "World", "children": [
      {"name": "Sparks", "transform": {"position": [-2, 2, 10]},
       "components": [{"type": "ParticleSystem", "burstCount": 40, "emissionRate": 0, "startSpeed": 0, "lifetime": 5,
                       "startSize": 1.0, "endSize": 1.0, "startColor": "#FF0000", "endColor": "#FF0000"}]},
      {"name": "Sign", "transform": {"position": [2, 2, 10]},
       "components": [{"type": "TextLabel", "text": "88", "size": 2, "color": "#FFFFFF"}]},
      {"name": "Hand", "transform": {"position": [-3, -1, 10]},
       "components": [{"type": "TrailRenderer", "time": 5, "startWidth": 0.6, "endWidth": 0.6,
                       "startColor": "#00FF00", "endColor": "#00FF00", "minVertexDistance": 0.05}]},
      {"name": "Camera", "transform": {"position": [0, 0, 0]},
       "components": [{"type": "Camera", "isMain": true, "fieldOfView": 60}]}]})");
    Engine::Runtime rt;
    rt.GetScene().Instantiate("World");
    auto* hand = rt.GetScene().FindGameObject("World/Hand");
    // Thirty moves of 0.2 carry the hand from x -3 to x 3, so the trail's middle is at x 0. Each
    // move is longer than the minVertexDistance of 0.05, and a frame is stepped after each so that
    // the trail can follow. The trail's time and the sparks' lifetime of 5 are there to outlast
    // the loop.
    for (int i = 0; i < 30; ++i) {
        hand->transform().Translate({0.2f, 0, 0});
        TestSupport::StepFrames(rt, 1);
    }
    SoftwareTarget target(540, 960);
    target.Draw(rt);
    Engine::Camera* cam = Engine::Camera::Main();
    // With no start speed the sparks stay where they appear, and with equal start and end colours
    // their age does not alter the pixel.
    EXPECT_TRUE(Near(target.At(cam->WorldToScreenPoint({-2, 2, 10})), {255, 0, 0}, 0));
    EXPECT_TRUE(Near(target.At(cam->WorldToScreenPoint({0, -1, 10})), {0, 255, 0}, 0));   // the middle of the trail
    const Engine::Vector3 sign = cam->WorldToScreenPoint({2, 2, 10});
    const int sx = static_cast<int>(sign.x), sy = static_cast<int>(sign.y);
    // A single pixel could fall in a gap in or between the digits, so bright pixels are counted in
    // a window around the sign instead.
    EXPECT_GT(target.CountBright(sx - 60, sy - 50, sx + 60, sy + 50, 240), 200);
}

// One image on its own canvas, over an empty (camera-less) scene.
struct OneImage {
    // Declared before the runtime, so it is destroyed after it.
    TestSupport::TempContent content;
    // Held by pointer because the runtime is made in the constructor's body, once the template is
    // written; a plain member would be built before that.
    std::unique_ptr<Engine::Runtime> rt;
    // Not owned: it points into the runtime's scene and is valid only as long as `rt` is.
    Engine::UI::Image* image = nullptr;
    // Both arguments are complete JSON objects, joined with a comma into one component list with
    // the rectangle first.
    explicit OneImage(const std::string& imageJson, const std::string& rect) {
        content.Write("templates/Ui.json", R"({"name": "Ui", "components": [{"type": "Canvas"}], "children": [
          {"name": "Img", "components": [)" + rect + ", " + imageJson + "]}]}");
        rt = std::make_unique<Engine::Runtime>();
        image = rt->GetScene().Instantiate("Ui").transform().GetChild(0)->gameObject().GetComponent<Engine::UI::Image>();
    }
};

TEST(SceneRender, FillsShowOnlyTheirPartAndShapesAreDrawnInTheImageColour) {
    const std::string centred = R"({"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 400]})";
    SoftwareTarget target(540, 960);   // the image covers x 380..580... of the reference, 170..370 on screen
    struct Case {
        const char* image;
        std::vector<std::pair<int, int>> filled, empty;   // offsets from the centre (270, 480) in pixels
    };
    // The image is 200 pixels wide and high on screen, so offsets up to 100 lie in its rectangle,
    // and a positive y is below the centre. The circle's radius is 100: (80, 0) is inside it,
    // while (95, 95) is about 134 away and outside. Half fills keep the left or the lower half,
    // and a radial quarter keeps the upper right.
    const Case cases[] = {
        {R"({"type": "Image", "color": "#FFFFFF", "sprite": "circle"})", {{0, 0}, {80, 0}, {0, -80}}, {{-95, -95}, {95, 95}}},
        {R"({"type": "Image", "color": "#FFFFFF", "sprite": "rect", "fillAmount": 0.5})", {{-60, 0}, {-95, 95}}, {{60, 0}, {95, -95}}},
        {R"({"type": "Image", "color": "#FFFFFF", "sprite": "rounded", "fillMethod": "Vertical", "fillAmount": 0.5})",
         {{0, 60}, {0, 90}}, {{0, -60}, {-99, 99}}},
        {R"({"type": "Image", "color": "#FFFFFF", "sprite": "circle", "fillMethod": "Radial", "fillAmount": 0.25})",
         {{40, -40}, {60, -20}}, {{-40, -40}, {40, 40}, {-40, 40}}},
        {R"({"type": "Image", "color": "#FFFFFF", "sprite": "icon:switch_on"})", {{50, 0}}, {{0, -80}}},
    };
    // The target is shared by all cases, so every draw must start from a cleared surface: the
    // first circle whitens (60, 0), which the half-filled rectangle after it expects to be empty.
    for (const Case& c : cases) {
        OneImage scene(c.image, centred);
        target.Draw(*scene.rt);
        // The right and bottom limits are exclusive, so -1 to +2 is a block of 3 × 3 pixels around
        // the point, and all 9 must be bright.
        for (auto [dx, dy] : c.filled)
            EXPECT_EQ(target.CountBright(270 + dx - 1, 480 + dy - 1, 270 + dx + 2, 480 + dy + 2, 230), 9) << c.image << " at " << dx << "," << dy;
        // The much lower brightness limit makes even a faint trace of the image count as a
        // failure.
        for (auto [dx, dy] : c.empty)
            EXPECT_EQ(target.CountBright(270 + dx - 1, 480 + dy - 1, 270 + dx + 2, 480 + dy + 2, 60), 0) << c.image << " at " << dx << "," << dy;
    }
}

TEST(SceneRender, AWideScreenLetterBoxesTheInterfaceBetweenEmptySideBars) {
    OneImage scene(R"({"type": "Image", "color": "#FFFFFF"})",
                   R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})");
    SoftwareTarget target(960, 960);   // the 1080 × 1920 canvas becomes 540 × 960, centred
    target.Draw(*scene.rt);
    // The side bars are (960 - 540) / 2 = 210 wide, so the canvas spans x 210 to 750. The three
    // windows stay 5 pixels away from those borders, where a column may be blended, and here every
    // one of the 530 × 960 pixels must be white.
    EXPECT_EQ(target.CountBright(215, 0, 745, 960, 250), 530 * 960);
    EXPECT_EQ(target.CountBright(0, 0, 205, 960, 60), 0);
    EXPECT_EQ(target.CountBright(755, 0, 960, 960, 60), 0);
}

}  // namespace
