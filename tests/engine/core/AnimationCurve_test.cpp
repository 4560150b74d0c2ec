/*
 * Checks how a keyed curve is sampled and how it is read from JSON. The plain tests build curves
 * in code and compare samples with known values. The fixture's tests write a small asset file
 * around a curve, load it through Content, and look either at the keys that arrive or at the text
 * of the error thrown. CurveHolder is there to give the curve an asset to be loaded in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/content/AnimationCurveField.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/Registration.hpp"
#include "support/TestContent.hpp"

using namespace Engine;

namespace {

class CurveHolder : public Asset {
public:
    // The key "curve" given here is also what the error paths below begin with, as in
    // /curve/keys/0.
    static void Fields(FieldVisitor& v) { v.Field("curve", &CurveHolder::curve); }
    AnimationCurve curve;
};
ORVANE_REGISTER_ASSET(CurveHolder)

AnimationCurve Keys(std::vector<CurveKey> keys) { return AnimationCurve(std::move(keys)); }

TEST(AnimationCurve, EvaluatesKeysSegmentsAndClampsOutsideTheKeys) {
    const AnimationCurve line = Keys({{0, 0}, {1, 2}});
    // Symmetric about 0.5, so the case at 0.45 can take its expected value from the sample at
    // 0.55.
    const AnimationCurve bump = Keys({{0, 0}, {0.5f, 1}, {1, 0}});
    // Smoothstep is 3t² - 2t³; at 0.25 that is 0.1875 - 0.03125 = 0.15625, the value expected in
    // the table.
    const AnimationCurve eased = Keys({{0, 0, 0.0f, 0.0f}, {1, 1, 0.0f, 0.0f}});   // flat tangents: smoothstep
    struct Case {
        const char* what;
        const AnimationCurve& curve;
        float time;
        float expected;
    } cases[] = {
        {"two automatic keys make a line", line, 0.25f, 0.5f},
        {"line at its last key", line, 1.0f, 2.0f},
        {"before the first key: the first value", line, -3.0f, 0.0f},
        {"after the last key: the last value", line, 7.0f, 2.0f},
        {"NaN time reads the first value", line, std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {"inner key hit exactly", bump, 0.5f, 1.0f},
        {"inner key with a flat automatic tangent is the peak", bump, 0.45f, bump.Evaluate(0.55f)},
        {"flat tangents ease: smoothstep at a quarter", eased, 0.25f, 0.15625f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
    // Smooth through the inner key: the samples either side of the peak stay below it.
    EXPECT_LT(bump.Evaluate(0.49f), 1.0f);
    EXPECT_LT(bump.Evaluate(0.51f), 1.0f);
    // The straight line from (0, 0) to (0.5, 1) would give exactly 0.5 at 0.25, so anything above
    // it shows the bend.
    EXPECT_GT(bump.Evaluate(0.25f), 0.5f);   // a Hermite arc, not the straight line between keys
}

TEST(AnimationCurve, EmptyOneKeyAndFlatCurvesReadConstantValues) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_TRUE(AnimationCurve().Empty());
    const AnimationCurve one = Keys({{2, 3}});
    const AnimationCurve flat = Keys({{0, 0.3f}, {0.3f, 0.3f}, {1, 0.3f}});
    for (float t : {-1.0f, 0.0f, 2.0f, 5.0f}) EXPECT_EQ(one.Evaluate(t), 3.0f) << t;
    // Exactly the value all along, not a rounding away from it: callers take the spread of the samples.
    for (int i = -10; i <= 110; ++i) EXPECT_EQ(flat.Evaluate(static_cast<float>(i) * 0.01f), 0.3f) << i;
    EXPECT_EQ(one.FirstTime(), 2.0f);
    EXPECT_EQ(one.LastTime(), 2.0f);
}

class AnimationCurveContent : public ::testing::Test {
protected:
    // Wraps the body as the curve of an asset, loads it, and returns the ContentError's text, or
    // "" when the load succeeds. Each call writes the same file, and any other kind of exception
    // escapes and fails the test.
    std::string ErrorOf(const std::string& body) {
        content.Write("assets/C.json", R"({"type": "CurveHolder", "curve": )" + body + "}");
        try {
            Content::LoadAsset<CurveHolder>("C");
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    TestSupport::TempContent content;
};

TEST_F(AnimationCurveContent, KeysAndTangentsLoadFromAnAsset) {
    content.Write("assets/C.json", R"({"type": "CurveHolder", "curve": {"keys": [
        {"time": 0, "value": 1}, {"time": 2, "value": 5, "inTangent": 0.5, "outTangent": -1}]}})");
    auto holder = Content::LoadAsset<CurveHolder>("C");
    const auto& keys = holder->curve.Keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].time, 2.0f);
    EXPECT_EQ(keys[1].value, 5.0f);
    EXPECT_EQ(keys[1].inTangent, 0.5f);
    EXPECT_EQ(keys[1].outTangent, -1.0f);
    // Tangents are optional: a key that leaves them out holds no value, which is different from a
    // tangent of 0.
    EXPECT_FALSE(keys[0].inTangent.has_value());
    // Time 3 lies past the last key at 2, so the last value is held whatever that key's outTangent
    // says.
    EXPECT_EQ(holder->curve.Evaluate(3.0f), 5.0f);
    EXPECT_EQ(ErrorOf(R"({"keys": []})"), "");   // an empty curve is allowed
}

TEST_F(AnimationCurveContent, BadCurvesNameTheFileAndPath) {
    struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        {"[1, 2]", "assets/C.json: /curve: expected {\"keys\": [...]}, got a list"},
        {R"({"keys": [{"time": 0}]})", "/curve/keys/0: a curve key needs \"value\""},
        {R"({"keys": [{"time": 0, "value": "x"}]})", "/curve/keys/0/value: expected a number"},
        {R"({"keys": [{"time": 0, "value": 1, "slope": 2}]})", "/curve/keys/0/slope: unknown key 'slope'"},
        {R"({"keys": [{"time": 1, "value": 0}, {"time": 1, "value": 2}]})", "/curve/keys/1/time: key times must rise strictly"},
        {R"({"keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 2}]})", "/curve/keys/1/time: key times must rise strictly"},
        {R"({"keys": [{"time": 0, "value": 1e39}]})", "/curve/keys/0/value: the number 1e+39 is beyond the range of a float"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.body);
        // Matches a part of the message, so only the first case, which spells out the file name,
        // checks it. A missing field is reported at its key, a bad one at the field itself, and a
        // time that does not rise at the later of the two keys.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.body << "\ngot: " << error;
    }
}

}  // namespace
