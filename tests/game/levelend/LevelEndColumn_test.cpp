// The bonus section's columns: their number, what thrown hands take off it, when they break, and what a
// broken column pays with and without the income upgrade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/services/Log.hpp"
#include "game/levelend/LevelEndBreakableColumn.hpp"
#include "game/levelend/LevelEndTypeDefault.hpp"
#include "game/levelend/LevelEndWallDefault.hpp"
#include "game/player/detectors/HandDetector.hpp"
#include "game/player/detectors/LevelEndPlayerDetector.hpp"
#include "game/upgrades/UpgradeManager.hpp"
#include "support/TestContent.hpp"
#include "tests/game/levelend/LevelEndTestScene.hpp"

using Engine::Vector3;
using Game::Scripts::InGame::HandSystem::Hand;
using OrvaneGame::LevelEnd::LevelEndBreakableColumn;
using OrvaneGame::LevelEnd::LevelEndWallDefault;

namespace {

// A column standing at `z` in a wall of its own (in one section): a hand trigger and a number label, as the
// templates make them.
struct Column {
    LevelEndWallDefault* wall = nullptr;
    LevelEndBreakableColumn* column = nullptr;
    std::string Label() const { return column->myText->text; }
};

class ColumnTest : public ::testing::Test, public LevelEndTest::LevelEndScene {
protected:
    Column MakeColumn(int wallNumber, bool weak = false, int reward = 10, float z = 10.0f) {
        Column c;
        auto& wallObj = scene().CreateGameObject("Wall");
        c.wall = &wallObj.AddComponent<LevelEndWallDefault>();
        c.wall->WallNumber = wallNumber;
        c.wall->BonusType.Reset(&section);
        auto& obj = scene().CreateGameObject("Column", &wallObj.transform());
        c.column = &obj.AddComponent<LevelEndBreakableColumn>();
        auto& detector = scene().CreateGameObject("HandDetector", &obj.transform());
        detector.transform().SetLocalPosition(Vector3(0.0f, 1.25f, 0.0f));
        auto& box = detector.AddComponent<Engine::BoxCollider>();
        box.isTrigger = true;
        box.size = Vector3(1.2f, 2.5f, 1.2f);
        c.column->detector.Reset(&detector.AddComponent<Game::Scripts::InGame::Utility::HandDetector>());
        c.column->myText.Reset(&scene().CreateGameObject("Label", &obj.transform()).AddComponent<Engine::TextLabel>());
        c.column->Initialize(Vector3(0.0f, 0.0f, z), wallObj.transform(), *c.wall, 4.0f / 3.0f, weak, reward);
        return c;
    }

    OrvaneGame::LevelEnd::LevelEndTypeDefault& section =
        scene().CreateGameObject("Section").AddComponent<OrvaneGame::LevelEnd::LevelEndTypeDefault>();
    // One hand of `damage` thrown into the column; a physics step later it has hit.
    void Throw(float damage, bool thrown = true) {
        MakeHand(Vector3(0.0f, 1.0f, 10.0f), damage, thrown);
        Step(2);
    }
};

TEST_F(ColumnTest, ThrownHandsWearTheNumberDownByTheirDamageAndTheColumnBreaksAtZero) {
    const struct Case {
        const char* what;
        int wallNumber;
        bool weak;
        const char* startLabel;
        std::vector<float> hands;
        std::vector<std::string> labels;   // after each hand; "broken" once it broke
    } cases[] = {
        {"a column of 10 under hands of 3", 10, false, "10", {3, 3, 3, 3}, {"7", "4", "1", "broken"}},
        {"the floor of what is left decides: 0.5 left breaks it", 10, false, "10", {9.5f}, {"broken"}},
        {"a weak column of 10 starts at 9", 10, true, "9", {4, 4, 1}, {"5", "1", "broken"}},
        {"a weak column of 25 starts at 23", 25, true, "23", {22}, {"1"}},
        {"a weak column of a wall numbered 1 starts at 0 and breaks at once", 1, true, "0", {0.1f}, {"broken"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Column col = MakeColumn(c.wallNumber, c.weak);
        EXPECT_EQ(col.Label(), c.startLabel);
        for (size_t i = 0; i < c.hands.size(); ++i) {
            Throw(c.hands[i]);
            if (c.labels[i] == "broken") EXPECT_TRUE(col.column->IsBroken()) << "hand " << i;
            else {
                EXPECT_FALSE(col.column->IsBroken()) << "hand " << i;
                EXPECT_EQ(col.Label(), c.labels[i]) << "hand " << i;
            }
        }
        Engine::Scene::Destroy(&col.wall->gameObject());
        Step();
    }
}

TEST_F(ColumnTest, AHandStillHeldPassesThroughAndStays) {
    Column col = MakeColumn(10);
    Hand& held = MakeHand(Vector3(0.0f, 1.0f, 10.0f), 50.0f, false);
    Engine::Ref<Hand> ref(&held);
    Step(2);
    EXPECT_EQ(col.column->ColumnDurability(), 10.0f);
    EXPECT_EQ(col.Label(), "10");
    EXPECT_TRUE(ref);   // not taken by the column
    Throw(3.0f);
    EXPECT_EQ(col.Label(), "7");
}

// Breaking happens once: a second hand arriving in the same physics step, or a second collider of the one
// hand that broke it, finds the column broken and pays nothing more.
TEST_F(ColumnTest, AColumnBreaksAndPaysOnceWhateverEntersInTheSameStep) {
    const struct Case {
        const char* what;
        int wallNumber;
        int hands;
        bool twoColliders;
        float durabilityAfter;
    } cases[] = {
        {"two hands that could each break it", 5, 2, false, 0.0f},
        {"one hand with two colliders breaking it", 5, 1, true, 0.0f},
        {"one hand with two colliders counts its damage once", 10, 1, true, 5.0f},
    };
    float z = 10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        z += 10.0f;   // away from the hands the last case left standing
        Column col = MakeColumn(c.wallNumber, false, 10, z);
        const float before = Money();
        for (int i = 0; i < c.hands; ++i) MakeHand(Vector3(0.2f * static_cast<float>(i), 1.0f, z), 5.0f, true, c.twoColliders);
        Step(2);
        EXPECT_EQ(col.column->ColumnDurability(), c.durabilityAfter);
        EXPECT_EQ(Money() - before, c.durabilityAfter > 0.0f ? 0.0f : 10.0f);
        Engine::Scene::Destroy(&col.wall->gameObject());
        Step();
    }
}

// Pay = reward × (1 + the income upgrade's value steps of the levels bought), rounded half to even.
class ColumnPayTest : public ColumnTest {
protected:
    void SetUp() override {
        // Every level of this income adds 0.25.
        content.Write("assets/Income.json", R"({"type": "UpgradeData", "upgradeName": "Income", "maxLevel": 10,
            "levelToRealValueDict": {"keys": [0], "values": [0.25]}, "useList": true, "valueList": [0]})");
        upgrades = &scene().CreateGameObject("UpgradeManager").AddComponent<OrvaneGame::InGame::UpgradeSystem::UpgradeManager>();
        upgrades->upgradeList.push_back(Engine::Content::LoadAsset<OrvaneGame::InGame::UpgradeSystem::UpgradeData>("Income"));
        upgrades->Construct();
        upgrades->StartInitialization();
    }
    float PayOfABrokenColumn(int reward) {
        Column col = MakeColumn(1, false, reward);
        const float before = Money();
        Throw(1.0f);
        EXPECT_TRUE(col.column->IsBroken());
        return Money() - before;
    }

    TestSupport::TempContent content{"levelend-pay"};
    OrvaneGame::InGame::UpgradeSystem::UpgradeManager* upgrades = nullptr;
};

TEST_F(ColumnPayTest, BrokenColumnsPayTheirRewardScaledByIncome) {
    const struct {
        int incomeLevel;
        int reward;
        float pay;
    } cases[] = {
        {0, 10, 10.0f},   // nothing bought: the plain reward
        {2, 10, 15.0f},   // steps summing to 0.5
        {1, 10, 12.0f},   // 12.5 rounds to the even 12
        {3, 10, 18.0f},   // 17.5 rounds to the even 18
        {1, 7, 9.0f},     // 8.75
        {4, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "income level " << c.incomeLevel << ", reward " << c.reward);
        upgrades->GetUpgradeData("Income")->SetUpgradeLevel(c.incomeLevel);
        EXPECT_EQ(PayOfABrokenColumn(c.reward), c.pay);
    }
}

TEST_F(ColumnTest, WithoutTheIncomeUpgradeColumnsPayTheirPlainRewardAndSaySoOnce) {
    Engine::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        Column col = MakeColumn(1, false, 10);
        Throw(1.0f);
        EXPECT_TRUE(col.column->IsBroken());
    }
    EXPECT_EQ(Money(), 20.0f);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"The upgrade 'Income' is missing: level-end columns pay their reward unscaled."});
}

}  // namespace
