/*
 * Pins down the curve y = offsetY + multiplierFactor · tan(x² / divisionFactor) and the points set
 * beside it. Load writes a small JSON asset into temporary content and reads it back through the
 * content system, so defaults, field names and load errors are covered on the way. Column i of the
 * curve stands at x = negativeBound + i · perDistanceX. Ranges that cross a pole of the tangent
 * are for the curve's owners to check, and a curve filled by code falls back on a guard at run
 * time.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/Fields.hpp"
#include "engine/services/Log.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "framework/helpers/CartesianGetter.hpp"
#include "support/TestContent.hpp"

using namespace Engine;
using OrvaneGame::Utility::CartesianGetter;

namespace {

class CartesianGetterTest : public ::testing::Test {
protected:
    // fields is raw JSON text spliced in after the type, so it has to be empty or start with a
    // comma.
    std::shared_ptr<CartesianGetter> Load(const std::string& name, const std::string& fields) {
        content.Write("assets/" + name + ".json", R"({"type": "CartesianGetter")" + fields + "}");
        return Content::LoadAsset<CartesianGetter>(name);
    }
    // Gives the collected load errors, or an empty list when the asset loads.
    std::vector<std::string> Errors(const std::string& name, const std::string& fields) {
        try {
            Load(name, fields);
        } catch (const ContentError& e) {
            return e.Errors();
        }
        return {};
    }
    TestSupport::TempContent content;
};

TEST_F(CartesianGetterTest, DefaultsPlacePointsOnTheCurveAndOffsetThemToTheLeftOfTravel) {
    auto curve = Load("Default", "");
    EXPECT_EQ(curve->Resolution(), 100);
    EXPECT_EQ(curve->DivisionFactor(), 20.0f);
    EXPECT_EQ(curve->MultiplierFactor(), 1.5f);
    EXPECT_EQ(curve->OffsetY(), 0.0f);
    EXPECT_EQ(curve->BetweenOffset(), 0.1f);

    // Golden values of y = 1.5 · tan(x² / 20), worked out apart from the code.
    struct Case {
        float perDistanceX;
        int i;
        float negativeBound;
        Vector3 xy;
        Vector2 offset;     // betweenOffset 0.1
        Vector2 alternate;  // 0.5 instead
    };
    const std::vector<Case> cases = {
        {0.04f, 50, -2.0f, {0.0f, 0.0f, 0.0f}, {0.00029999865f, 0.09999955f}, {0.0014999933f, 0.49999775f}},
        {0.04f, 0, -2.0f, {-2.0f, 0.30406505f, 0.0f}, {-1.9698708f, 0.39941824f}, {-1.8493538f, 0.78083097f}},
        {0.04f, 100, -2.0f, {2.0f, 0.30406505f, 0.0f}, {1.9705022f, 0.39961545f}, {1.8525108f, 0.78181702f}},
        {0.1f, 37, -3.0f, {0.7f, 0.036757355f, 0.0f}, {0.69029164f, 0.13628498f}, {0.6514582f, 0.53439547f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const Vector3 p = curve->GetXYPos(c.perDistanceX, c.i, c.negativeBound);
        EXPECT_NEAR(p.x, c.xy.x, 1e-5f);
        EXPECT_NEAR(p.y, c.xy.y, 1e-5f);
        EXPECT_EQ(p.z, 0.0f);
        // The direction of travel runs from column i - 1 to column i. At i = 50 the earlier point
        // is (-0.04, 0.00012), the slope is -0.003, and 0.1 to the left of it lands at (0.0003,
        // 0.1). Column 0 works the same way, from a point one step outside the bound.
        const Vector3 o = curve->GetCartesianOffsettedYPosition(c.perDistanceX, c.i, c.negativeBound);
        EXPECT_NEAR(o.x, c.offset.x, 1e-5f);
        EXPECT_NEAR(o.y, c.offset.y, 1e-5f);
        EXPECT_EQ(o.z, 0.0f);
        EXPECT_NEAR(Math::Distance(o, p), 0.1f, 1e-5f);
        const Vector3 a = curve->GetCartesianAlternateOffsettedYPosition(c.perDistanceX, c.i, c.negativeBound, 0.5f);
        EXPECT_NEAR(a.x, c.alternate.x, 1e-5f);
        EXPECT_NEAR(a.y, c.alternate.y, 1e-5f);
    }
}

TEST_F(CartesianGetterTest, CustomParametersFollowTheSameFormula) {
    auto curve = Load("Custom", R"(, "divisionFactor": 5, "multiplierFactor": 2, "offsetY": 1, "betweenOffset": 0.3)");
    // x = 7 · 0.25 - 1 = 0.75, and y = 1 + 2 · tan(0.5625 / 5) = 1.22595.
    const Vector3 p = curve->GetXYPos(0.25f, 7, -1.0f);
    EXPECT_NEAR(p.x, 0.75f, 1e-6f);
    EXPECT_NEAR(p.y, 1.2259540f, 1e-5f);
    const Vector3 o = curve->GetCartesianOffsettedYPosition(0.25f, 7, -1.0f);
    EXPECT_NEAR(o.x, 0.61508992f, 1e-5f);
    EXPECT_NEAR(o.y, 1.4939079f, 1e-5f);
}

TEST_F(CartesianGetterTest, BetweenOffsetTurnsTheDirectionLeftAndLeavesEqualPointsAlone) {
    auto curve = Load("Plain", "");
    // Travelling +x: left is +y. Travelling +y: left is −x.
    EXPECT_EQ(curve->GetBetweenOffsettedYPos({1, 0, 0}, {0, 0, 0}), (Vector2{1.0f, 0.1f}));
    EXPECT_EQ(curve->GetBetweenOffsettedYPos({0, 1, 0}, {0, 0, 0}), (Vector2{-0.1f, 1.0f}));
    // The direction is normalised first: two units of travel still give an offset of 0.5.
    EXPECT_EQ(curve->GetAlternateBetweenOffsettedYPos({0, 2, 0}, {0, 0, 0}, 0.5f), (Vector2{-0.5f, 2.0f}));
    // Points closer than 0.00001 have no direction: the current point comes back as it is.
    EXPECT_EQ(curve->GetBetweenOffsettedYPos({3, 4, 5}, {3, 4, 5}), (Vector2{3, 4}));
    EXPECT_EQ(curve->GetBetweenOffsettedYPos({3, 4, 0}, {3.000005f, 4, 0}), (Vector2{3, 4}));
}

TEST_F(CartesianGetterTest, ACurveThatCannotPlacePointsIsAContentErrorAtLoad) {
    // The whole list is compared, so a bad value must give exactly one error, with the file and
    // the path of the field in it.
    EXPECT_EQ(Errors("Flat", R"(, "divisionFactor": 0)"),
              std::vector<std::string>{
                  "assets/Flat.json: /divisionFactor: divisionFactor must not be 0: the curve divides x² by it"});
    EXPECT_EQ(Errors("NoColumns", R"(, "resolution": 0)"),
              std::vector<std::string>{"assets/NoColumns.json: /resolution: resolution must be at least 1, got 0"});
    EXPECT_TRUE(Errors("Fine", R"(, "divisionFactor": -20)").empty());  // a downward bowl is fine
}

TEST_F(CartesianGetterTest, OwnersCanCheckTheirRangeAgainstThePolesOfTheTangent) {
    auto curve = Load("Range", "");  // first pole at |x| = sqrt(20 · π/2) = 5.605, the next at 9.708
    // 5.5² / 20 = 1.5125 stays below π/2 = 1.5708, while 6² / 20 = 1.8 is past it.
    EXPECT_TRUE(curve->IsFiniteOver(-5.5f, 5.5f));
    EXPECT_FALSE(curve->IsFiniteOver(-6.0f, 2.0f));
    EXPECT_TRUE(curve->IsFiniteOver(5.7f, 9.0f));  // between two poles
    // The bounds come in reverse order and still enclose the pole at 5.605.
    EXPECT_FALSE(curve->IsFiniteOver(9.0f, 5.7f - 1.0f));

    std::vector<std::string> errors;
    std::vector<std::function<void()>> deferred;
    LoadContext ctx("templates/Player.json", errors, deferred);
    // Held only for its lifetime: while s exists, errors are reported under /xBound.
    auto s = ctx.Enter("xBound");
    curve->ValidateRange(-6.0f, 6.0f, ctx);
    curve->ValidateRange(-5.0f, 5.0f, ctx);
    // One error for two calls: 5² / 20 = 1.25 is short of the pole, so the second range passes.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "templates/Player.json: /xBound: the curve of 'Range' has no finite point over [-6, 6]: "
                         "the tangent has a pole at |x| = 5.60499");
}

// An asset filled by code skips the load-time checks: the run-time guard keeps the position finite.
std::unique_ptr<CartesianGetter> Unchecked(const nlohmann::json& values) {
    auto curve = std::make_unique<CartesianGetter>();
    curve->SetName("Unchecked");
    const TypeInfo* type = TypeRegistry::Instance().Find("CartesianGetter");
    std::vector<std::string> errors;
    std::vector<std::function<void()>> deferred;
    LoadContext ctx("code", errors, deferred);
    // Each key must be a registered field name, since the lookup result is used directly.
    for (auto it = values.begin(); it != values.end(); ++it) type->FindField(it.key())->read(*curve, it.value(), ctx);
    return curve;
}

TEST(CartesianGetterGuardTest, AZeroDivisionOrAPointOnAPoleIsLoggedOnceAndPlacedAtOffsetY) {
    struct Case {
        const char* what;
        nlohmann::json values;
        float x;
    };
    const std::vector<Case> cases = {
        {"division by zero", {{"divisionFactor", 0}, {"offsetY", 0.5}}, 1.0f},
        {"zero over zero", {{"divisionFactor", 0}, {"offsetY", 0.5}}, 0.0f},
        {"on the pole", {{"divisionFactor", 1}, {"offsetY", 0.5}}, std::sqrt(1.5707963267948966f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        auto curve = Unchecked(c.values);
        EXPECT_EQ(curve->CurveY(c.x), 0.5f);
        EXPECT_EQ(curve->CurveY(c.x), 0.5f);
        // With i = 1 and a bound of 0 this is the point at x itself, approached from x = 0.
        const Vector3 p = curve->GetCartesianOffsettedYPosition(c.x, 1, 0.0f);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        // Three calls on one curve leave a single message, so a bad curve used every frame does
        // not flood the log.
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}

}  // namespace
