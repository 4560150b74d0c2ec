/*
 * Checks how a colour gradient is sampled and how it is read from JSON. One test evaluates
 * gradients built in code; the fixture's tests write an asset holding a gradient, load it through
 * Content, and check the loaded colours or the error text. Colours are compared channel by channel
 * through ExpectColor, with a small tolerance for rounding.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/content/Content.hpp"
#include "engine/content/GradientField.hpp"
#include "engine/content/Registration.hpp"
#include "support/TestContent.hpp"

using namespace Engine;

namespace {

class GradientHolder : public Asset {
public:
    // The key "gradient" is where the error paths below begin.
    static void Fields(FieldVisitor& v) { v.Field("gradient", &GradientHolder::gradient); }
    Gradient gradient;
};
ORVANE_REGISTER_ASSET(GradientHolder)

void ExpectColor(const Color& got, const Color& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-6f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-6f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-6f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-6f) << what;
}

TEST(Gradient, BlendsBetweenKeysAndHoldsTheEndColoursOutsideThem) {
    // The keys are unevenly placed and differ in alpha, so blending has to use each segment's own
    // length and cover all four channels. For time 0.7 the fraction is (0.7 - 0.6) / 0.4 = 0.25,
    // giving green 0.25, blue 0.75 and alpha 0.25.
    const Gradient g({{0.2f, Color(1, 0, 0, 1)}, {0.6f, Color(0, 0, 1, 0)}, {1.0f, Color(0, 1, 0, 1)}});
    const struct {
        const char* what;
        float time;
        Color expected;
    } cases[] = {
        {"before the first key: its colour", 0.0f, Color(1, 0, 0, 1)},
        {"on the first key", 0.2f, Color(1, 0, 0, 1)},
        {"halfway through the first segment, alpha too", 0.4f, Color(0.5f, 0, 0.5f, 0.5f)},
        {"on an inner key", 0.6f, Color(0, 0, 1, 0)},
        {"a quarter into the second segment", 0.7f, Color(0, 0.25f, 0.75f, 0.25f)},
        {"past the last key: its colour", 3.0f, Color(0, 1, 0, 1)},
        {"NaN reads the first colour", std::numeric_limits<float>::quiet_NaN(), Color(1, 0, 0, 1)},
    };
    for (const auto& c : cases) ExpectColor(g.Evaluate(c.time), c.expected, c.what);
    ExpectColor(Gradient().Evaluate(0.5f), Color::White(), "an empty gradient reads white");
    ExpectColor(Gradient({{0.5f, Color::Red()}}).Evaluate(0.9f), Color::Red(), "one key is one colour");
}

class GradientContent : public ::testing::Test {
protected:
    // Returns the ContentError's text for a gradient with this body, or "" when it loads, so a bad
    // gradient that is accepted fails the search for its expected message.
    std::string ErrorOf(const std::string& body) {
        content.Write("assets/G.json", R"({"type": "GradientHolder", "gradient": )" + body + "}");
        try {
            Content::LoadAsset<GradientHolder>("G");
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    TestSupport::TempContent content;
};

TEST_F(GradientContent, KeysLoadInEitherColourForm) {
    content.Write("assets/G.json", R"({"type": "GradientHolder", "gradient": {"keys": [
        {"time": 0, "color": "#FF0000"}, {"time": 1, "color": [0, 0, 1, 0.5]}]}})");
    auto holder = Content::LoadAsset<GradientHolder>("G");
    // An assertion that stops the test, so colours are not sampled from a gradient with the wrong
    // number of keys.
    ASSERT_EQ(holder->gradient.Keys().size(), 2u);
    // The hex form gives no alpha and counts as 1; halfway to the list's 0.5 that makes 0.75.
    ExpectColor(holder->gradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.75f), "loaded gradient, halfway");
}

TEST_F(GradientContent, BadGradientsNameTheFileAndPath) {
    // Loading is stricter than building in code: an empty key list is refused here, while a
    // default Gradient evaluates to white.
    struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        {"[1, 2]", "assets/G.json: /gradient: expected {\"keys\": [...]}, got a list"},
        {R"({"keys": []})", "/gradient/keys: a gradient needs at least one key"},
        {R"({"keys": [{"time": 0}]})", "/gradient/keys/0: a gradient key needs \"color\""},
        {R"({"keys": [{"time": 1.5, "color": "#FFFFFF"}]})", "/gradient/keys/0/time: a gradient key's time must lie between 0 and 1"},
        {R"({"keys": [{"time": 0, "color": "#FFFFFF", "alpha": 1}]})", "/gradient/keys/0/alpha: unknown key 'alpha'"},
        {R"({"keys": [{"time": 0.5, "color": "#FFFFFF"}, {"time": 0.5, "color": "#000000"}]})",
         "/gradient/keys/1/time: key times must rise strictly"},
        {R"({"keys": [{"time": 0, "color": "blue-ish"}]})", "/gradient/keys/0/color:"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.body);
        // A search for part of the message; the last case stops at the path's colon and so leaves
        // the wording for a bad colour open.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.body << "\ngot: " << error;
    }
}

}  // namespace
