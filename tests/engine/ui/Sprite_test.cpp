// Interface pictures as content names them: a shape alone (drawn white) or a shape with its colour, shown
// on an image; a shape the renderer does not know or a key it does not read is a content error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/Registration.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/SpriteField.hpp"
#include "support/TestContent.hpp"

namespace {

// A small asset type whose only content is a list of sprites, so that sprites are read through the
// normal asset loading and errors carry the path to the entry.
class Gallery : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v) { v.Field("pictures", &Gallery::pictures); }
    std::vector<Engine::UI::Sprite> pictures;
};
ORVANE_REGISTER_ASSET(Gallery)

std::string ErrorOf(TestSupport::TempContent& content, const std::string& pictures) {
    // The argument is pasted in as raw JSON, so a case can supply values of the wrong type. Each
    // call overwrites the same asset "Bad".
    content.Write("assets/Bad.json", R"({"type": "Gallery", "pictures": )" + pictures + "}");
    try {
        Engine::Content::LoadAsset<Gallery>("Bad");
    } catch (const Engine::ContentError& e) {
        return e.what();
    }
    // An empty result means that the asset loaded. Exceptions other than ContentError are not
    // caught here and fail the calling test.
    return "";
}

TEST(SpriteTest, AShapeAloneIsWhiteAndAShapeWithAColourKeepsItAndBothShowOnAnImage) {
    TestSupport::TempContent content;
    content.Write("assets/Good.json", R"({"type": "Gallery", "pictures": ["icon:hand", {"shape": "circle", "color": "#FF000080"}]})");
    auto gallery = Engine::Content::LoadAsset<Gallery>("Good");
    ASSERT_EQ(gallery->pictures.size(), 2u);
    EXPECT_EQ(gallery->pictures[0].shape, "icon:hand");
    EXPECT_EQ(gallery->pictures[0].color, Engine::Color::White());
    EXPECT_EQ(gallery->pictures[1].shape, "circle");
    EXPECT_EQ(gallery->pictures[1].color, (Engine::Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    Engine::UI::Image image;
    // Set beforehand to show that ApplyTo changes the shape and colour of an image and leaves its
    // other settings alone.
    image.fillAmount = 0.25f;
    gallery->pictures[1].ApplyTo(image);
    EXPECT_EQ(image.sprite, "circle");
    EXPECT_EQ(image.color, gallery->pictures[1].color);
    EXPECT_EQ(image.fillAmount, 0.25f);
}

TEST(SpriteTest, UnknownShapesKeysAndValuesAreContentErrorsWithTheirPath) {
    TestSupport::TempContent content;
    // The expected text is only a part of the message. The number in the path is the index in
    // "pictures"; a wrong key or value adds its own name, as in /pictures/0/tint.
    struct Case {
        const char* pictures;
        const char* expected;
    } cases[] = {
        {R"(["star"])", "assets/Bad.json: /pictures/0: unknown sprite 'star'"},
        {R"([{"shape": "hexagon"}])", "/pictures/0/shape: unknown sprite 'hexagon'"},
        {R"([{"color": "#FFFFFF"}])", "/pictures/0: a sprite needs \"shape\""},
        {R"([{"shape": "rect", "tint": "#FFFFFF"}])", "/pictures/0/tint: unknown key 'tint' of a sprite"},
        {R"([{"shape": "rect", "color": 3}])", "/pictures/0/color:"},
        {R"([7])", "/pictures/0: expected a sprite"},
    };
    // An asset that loads without an error fails as well, since none of the expected texts can be
    // found in an empty string.
    for (const Case& c : cases) EXPECT_NE(ErrorOf(content, c.pictures).find(c.expected), std::string::npos) << c.pictures << "\n" << ErrorOf(content, c.pictures);
}

}  // namespace
