// Prices, value steps and real levels of one upgrade, on fixed data, and the content errors of its asset.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/services/Prefs.hpp"
#include "game/upgrades/UpgradeData.hpp"
#include "game/upgrades/UpgradeStatic.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

using namespace OrvaneGame::InGame::UpgradeSystem;

namespace {

// Runs each test on one fixed upgrade built in code. The advert counts and the prefs are static
// state that outlives a test, so both are emptied before and after it; without that, a count or
// purchase total left by one test would change the prices in the next.
class UpgradeDataTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        UpgradeStatic::UpgradeButtonDictionary().Clear();
        Engine::Prefs::DeleteAll();
    }
    // "Speed": levels 0 to 10, first price 100, a straight curve.
    static std::unique_ptr<UpgradeData> Make() {
        // The level is left at its default, which the tests rely on being 0. Each call gives a
        // fresh object, so a case can change any field without affecting the next.
        auto u = std::make_unique<UpgradeData>();
        u->upgradeName = "Speed";
        u->maxLevel = 10;
        u->beginCost = 100;
        u->curve = Engine::AnimationCurve({{0, 0}, {1, 1}});
        return u;
    }
    TestSupport::TempDataFolder folder;
    std::unique_ptr<UpgradeData> made = Make();
    // Bound to the object made owns, so it must stay declared after made, and made must not be
    // reset during a test.
    UpgradeData& data = *made;
};

// A price is the first price plus one step for each paid level, and each step comes from the table
// entry with the greatest key not above that level. Levels below the first key use the first
// entry. In the case with keys 1, 5 and 10, level 7 sums levels 0 to 6: 100 + 5 * 10 + 2 * 20 =
// 190, and key 10 is not reached.
TEST_F(UpgradeDataTest, PricesFollowTheStepTablesCeilingsAndAdvertLevels) {
    struct Case {
        const char* what;
        std::function<void(UpgradeData&)> setup;
        float expected;
    } cases[] = {
        {"an empty price table costs the first price at every level", [](UpgradeData& u) { u.level = 7; }, 100},
        {"first price 0 and no table: free", [](UpgradeData& u) { u.beginCost = 0; u.level = 4; }, 0},
        {"steps add up: 100 + 3 steps of key 0", [](UpgradeData& u) {
             u.levelToCostValueDict = {{0, 50}};
             u.level = 3;
         }, 250},
        {"keys 1, 5, 10: levels 0-4 use key 1, 5-6 use key 5", [](UpgradeData& u) {
             u.levelToCostValueDict = {{1, 10}, {5, 20}, {10, 40}};
             u.level = 7;
         }, 100 + 5 * 10 + 2 * 20},
        {"a step above the ceiling is cut before it is added, the sum again", [](UpgradeData& u) {
             // The step of 5000 is cut to 1000, and 100 + 1000 = 1100 is still over the ceiling,
             // so the sum is cut to 1000 as well.
             u.levelToCostValueDict = {{0, 5000}};
             u.level = 1;
         }, 1000},
        {"the default ceiling caps the sum", [](UpgradeData& u) {
             // Uncapped this would be 100 + 5 * 300 = 1600. No single step exceeds the ceiling
             // here, so only the cut on the sum can give 1000.
             u.levelToCostValueDict = {{0, 300}};
             u.level = 5;
         }, 1000},
        {"ceiling list keys 0 and 5: at level 4 key 0's ceiling", [](UpgradeData& u) {
             // Uncapped the price is 100 + 4 * 100 = 500. Level 4 is still below key 5, so the
             // ceiling of 150 applies.
             u.useUpCostList = true;
             u.upCostDict = {{0, 150}, {5, 400}};
             u.levelToCostValueDict = {{0, 100}};
             u.level = 4;
         }, 150},
        {"ceiling list keys 0 and 5: at level 5 key 5's ceiling", [](UpgradeData& u) {
             // One level further the uncapped price is 600. The ceiling is looked up with the
             // level itself, so key 5 takes effect exactly at level 5 and gives 400.
             u.useUpCostList = true;
             u.upCostDict = {{0, 150}, {5, 400}};
             u.levelToCostValueDict = {{0, 100}};
             u.level = 5;
         }, 400},
        {"level 5 with two advert levels costs what level 3 does", [](UpgradeData& u) {
             // 5 levels minus 2 from adverts leave 3 paid steps, taken from the bottom of the
             // table: levels 0, 1 and 2 at 10 each, giving 130. The dearer steps from key 3 must
             // not be reached, even though the upgrade itself is at level 5.
             u.levelToCostValueDict = {{0, 10}, {3, 30}};
             u.level = 5;
             UpgradeStatic::UpgradeButtonDictionary().Set("Speed", 2);
         }, 100 + 3 * 10},
        {"more advert levels than levels: the first price", [](UpgradeData& u) {
             // 2 - 5 is negative, which must count as no paid steps rather than lower the price
             // below 100.
             u.levelToCostValueDict = {{0, 10}};
             u.level = 2;
             UpgradeStatic::UpgradeButtonDictionary().Set("Speed", 5);
         }, 100},
        {"a partial upgrade counts its partial purchases, not its level", [](UpgradeData& u) {
             // The purchase total is read from a pref whose key contains the upgrade name. With 4
             // purchases the price is 100 + 4 * 10 = 140; counting the level would give 190.
             u.isPartial = true;
             u.levelToCostValueDict = {{0, 10}};
             u.level = 9;
             Engine::Prefs::SetInt("Partial_Toggle_SpeedTotal", 4);
         }, 140},
    };
    for (const auto& c : cases) {
        // Must come before setup, because some cases write advert counts or prefs there, and those
        // would otherwise carry over to the following case.
        Reset();
        auto u = Make();
        c.setup(*u);
        EXPECT_FLOAT_EQ(u->GetTotalCost(), c.expected) << c.what;
    }
}

TEST_F(UpgradeDataTest, ValueStepsSumTheLevelsBought) {
    // Levels 0 and 1 add 0.1 each, levels 2 and 3 add 0.5 each, so level 4 totals 1.2. The current
    // value is a single table lookup, not a sum, and an upgrade with an empty table reads 0.
    data.levelToRealValueDict = {{0, 0.1f}, {2, 0.5f}};
    EXPECT_EQ(data.GetTotalRealValue(), 0.0f);   // level 0
    data.level = 4;
    EXPECT_FLOAT_EQ(data.GetTotalRealValue(), 0.1f + 0.1f + 0.5f + 0.5f);
    EXPECT_FLOAT_EQ(data.GetUpgradeCurrentRealValue(), 0.5f);
    EXPECT_FLOAT_EQ(data.GetTargetRealValue(1), 0.1f);
    EXPECT_EQ(UpgradeData().GetTargetRealValue(3), 0.0f);
}

TEST_F(UpgradeDataTest, RealLevelComesFromTheCurveOrTheList) {
    // With a start slope of 2 and an end slope of 0, cubic interpolation follows 2t - t * t. Level
    // 5 of 10 is t = 0.5, which gives 0.75 and so a real level of 7.5.
    const auto eased = Engine::AnimationCurve({{0, 0, {}, 2.0f}, {1, 1, 0.0f, {}}});
    struct Case {
        const char* what;
        std::function<void(UpgradeData&)> setup;
        float expected;
    } cases[] = {
        {"a straight curve maps level to level", [](UpgradeData& u) { u.level = 5; }, 5},
        {"an easing curve front-loads the levels", [&](UpgradeData& u) {
             u.curve = eased;
             u.level = 5;
         }, 7.5f},
        {"full level reads the maximum", [](UpgradeData& u) { u.level = 10; }, 10},
        {"a list gives its value at the level", [](UpgradeData& u) {
             u.useList = true;
             u.valueList = {0, 2.5f, 4};
             u.level = 1;
         }, 2.5f},
        {"a list shorter than the level gives its last value", [](UpgradeData& u) {
             // Index 7 is past the end of three values, so the read stops at the last one, 4.
             u.useList = true;
             u.valueList = {0, 2.5f, 4};
             u.level = 7;
         }, 4},
        {"a negative level reads the list's first value", [](UpgradeData& u) {
             u.useList = true;
             u.valueList = {1.5f, 2.5f};
             u.level = -3;
         }, 1.5f},
        {"an empty list reads 0", [](UpgradeData& u) {
             u.useList = true;
             u.level = 2;
         }, 0},
        {"a flat curve reads 0, not NaN", [](UpgradeData& u) {
             // The curve has height 3 but no rise between its keys, so there is no range to scale
             // by and the result must be 0.
             u.curve = Engine::AnimationCurve({{0, 3}, {1, 3}});
             u.level = 4;
         }, 0},
        {"maxLevel 0 reads 0, not NaN", [](UpgradeData& u) { u.maxLevel = 0; }, 0},
        {"an empty curve reads 0", [](UpgradeData& u) {
             u.curve = Engine::AnimationCurve();
             u.level = 4;
         }, 0},
        // Set in code, past the content checks: the scan still ends.
        {"a zero precision ends the scan", [](UpgradeData& u) {
             // A step of 0 would leave a scan at the same time forever, so a regression here shows
             // up as a hanging test, not as a wrong number.
             u.curvePrecision = 0;
             u.level = 4;
         }, 0},
        {"a NaN precision ends the scan", [](UpgradeData& u) {
             // NaN needs its own case: every ordered comparison with it is false, so a check such
             // as "precision <= 0" does not catch it.
             u.curvePrecision = std::numeric_limits<float>::quiet_NaN();
             u.level = 4;
         }, 0},
    };
    for (const auto& c : cases) {
        auto u = Make();
        c.setup(*u);
        // The cases set the level field directly instead of calling Upgrade, so the real level has
        // to be computed explicitly before it is read.
        u->CalculateRealLevel();
        EXPECT_FALSE(std::isnan(u->RealUpgradeLevel())) << c.what;
        EXPECT_NEAR(u->RealUpgradeLevel(), c.expected, 1e-4f) << c.what;
    }
}

TEST_F(UpgradeDataTest, UpgradeGainsALevelThenRaisesItsEventsAndStopsAtTheMaximum) {
    data.maxLevel = 2;
    data.levelToCostValueDict = {{0, 50}};
    std::vector<std::string> heard;
    auto a = data.OnUpgrade.Add([&](int l) { heard.push_back("level " + std::to_string(l)); });
    auto b = data.OnUpgradeRealLevel.Add([&](float r) { heard.push_back("real " + std::to_string(static_cast<int>(r))); });
    // Reading the cost inside the listener proves that the new price is in place before this event
    // is raised: 150 after the first level, not the old 100.
    auto c = data.OnUpgradeFinished.Add([&] { heard.push_back("finished cost " + std::to_string(static_cast<int>(data.Cost()))); });
    data.Upgrade(false);
    data.Upgrade(false);
    data.Upgrade(false);   // at the maximum: nothing
    // One shared list records all three events, so their order is checked along with their values.
    // The cast to int truncates, so a real level slightly under 1 would be recorded as 0 and fail.
    EXPECT_EQ(heard, (std::vector<std::string>{"level 1", "real 1", "finished cost 150", "level 2", "real 2",
                                               "finished cost 200"}));
    EXPECT_EQ(data.UpgradeLevel(), 2);
}

TEST_F(UpgradeDataTest, AdvertLevelsAreCountedWhetherOrNotAReadCameFirst) {
    // A read gives a name without advert levels its entry of 0.
    EXPECT_EQ(data.RewardedPurchaseCount(), 0);
    EXPECT_NE(UpgradeStatic::UpgradeButtonDictionary().Find("Speed"), nullptr);
    // An advert level counts also when nothing read the count before it.
    UpgradeStatic::UpgradeButtonDictionary().Clear();
    data.levelToCostValueDict = {{0, 50}};
    data.Upgrade(true);
    EXPECT_EQ(UpgradeStatic::GetUpgradeButtonValue("Speed"), 1);
    EXPECT_EQ(data.Cost(), 100);   // an advert level leaves the price where it was
    // Level 2 with one advert level leaves one paid step, so the price becomes 100 + 50.
    data.Upgrade(false);
    EXPECT_EQ(data.Cost(), 150);
}

class UpgradeAssetTest : public ::testing::Test {
protected:
    // Returns the error text of loading an asset with the given extra fields, or an empty string
    // if it loads. The extra fields come after upgradeName and maxLevel, so a case can repeat one
    // of these names and its later value has to win. Exceptions of other types are not caught and
    // fail the test.
    std::string ErrorOf(const std::string& fields) {
        content.Write("assets/Up.json", R"({"type": "UpgradeData", "upgradeName": "Speed", "maxLevel": 5, )" + fields + "}");
        try {
            Engine::Content::LoadAsset<UpgradeData>("Up");
        } catch (const Engine::ContentError& e) {
            return e.what();
        }
        return "";
    }
    TestSupport::TempContent content{"upgrade-asset"};
};

TEST_F(UpgradeAssetTest, BrokenUpgradesAreContentErrorsNamingTheFile) {
    const std::string curve = R"("curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]})";
    // These two loads show that the base fields are valid with a curve or with a list, so the
    // errors below come from the fields each case adds. A list of two values is accepted although
    // maxLevel is 5.
    EXPECT_EQ(ErrorOf(curve), "");
    EXPECT_EQ(ErrorOf(R"("useList": true, "valueList": [1, 2])"), "");
    // The precision 1e-9 is positive but still refused: near 1 the spacing of floats is roughly
    // 6e-8 or more, so adding it would not change the time. Levels -1 and 6 lie just outside the
    // range 0 to 5.
    struct Case {
        std::string fields;
        const char* expected;
    } cases[] = {
        {curve + R"(, "curvePrecision": 0)", "curvePrecision must be a positive step"},
        {curve + R"(, "curvePrecision": -0.01)", "curvePrecision must be a positive step"},
        {curve + R"(, "curvePrecision": 1e-9)", "large enough to advance the curve scan"},
        {R"("useList": true, "valueList": [])", "useList is set but valueList is empty"},
        {R"("curve": {"keys": []})", "the curve needs at least one key"},
        {curve + R"(, "level": -1)", "level must lie between 0 and maxLevel"},
        {curve + R"(, "level": 6)", "level must lie between 0 and maxLevel"},
        {curve + R"(, "maxLevel": -2, "level": 0)", "maxLevel must not be negative"},
        {curve + R"(, "upgradeName": "")", "upgradeName must not be empty"},
        {curve + R"(, "levelToCostValueDict": {"keys": [0, 1], "values": [5]})", "/levelToCostValueDict: there are 2 keys and 1 values"},
        {curve + R"(, "icon": "picture")", "unknown sprite 'picture'"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.fields);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.fields << "\ngot: " << error;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file's path.
        EXPECT_EQ(error.rfind("assets/Up.json", 0), 0u) << error;
    }
}

}  // namespace
