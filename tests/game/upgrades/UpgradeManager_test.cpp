// The upgrade manager on real files: run-time copies of authored upgrades, levels restored from and
// written to the upgrade save file, and the advert counts kept beside them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "framework/save/LocalDiskSaveManager.hpp"
#include "framework/save/SavePathHelper.hpp"
#include "game/flow/GameManager.hpp"
#include "game/upgrades/UpgradeManager.hpp"
#include "game/upgrades/UpgradeStatic.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

using namespace OrvaneGame::InGame::UpgradeSystem;
using OrvaneCore::SaveSystem::UpgradeSaveData;

namespace {

// Each test runs one or more game sessions against a save file on disk. Boot ends the old session
// and starts another, so the second call in a test stands for restarting the game. The advert
// counts are static and survive a Boot; a test that wants them restored from the file has to clear
// them itself.
class UpgradeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UpgradeStatic::UpgradeButtonDictionary().Clear();
        // Speed: 0 to 5, price 100 + 20 per level bought; a straight curve.
        content.Write("assets/Speed.json", R"({"type": "UpgradeData", "upgradeName": "Speed", "maxLevel": 5,
            "beginCost": 100, "levelToCostValueDict": {"keys": [0], "values": [20]},
            "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}})");
        content.Write("assets/Income.json", R"({"type": "UpgradeData", "upgradeName": "Income", "maxLevel": 3,
            "useList": true, "valueList": [0, 1, 2, 3]})");
    }
    void TearDown() override {
        // The session ends while the data folder and content still exist, and before the clear, so
        // nothing it does on the way out can leave advert counts for the next test.
        runtime.reset();
        UpgradeStatic::UpgradeButtonDictionary().Clear();
    }
    void WriteSave(const std::string& json) { TestSupport::WriteBytes(folder / "UpgradeSaveFile.orvane", json); }
    UpgradeSaveData ReadSave() {
        // A new save manager for each read makes the result come from the file and not from the
        // session's own memory. If nothing can be loaded, the caller gets an empty save.
        OrvaneCore::SaveSystem::LocalDiskSaveManager file(OrvaneCore::SaveSystem::SavePathHelper::UpgradePath);
        return file.Load<UpgradeSaveData>().value_or(UpgradeSaveData{});
    }
    // A game session: the game manager loads the save files, then the upgrade manager starts up.
    void Boot() {
        // Assigning the new runtime alone would construct it while the old one was still alive.
        // Resetting first keeps the two sessions from overlapping.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>();
        auto& scene = runtime->GetScene();
        gm = &scene.CreateGameObject("GameManager").AddComponent<OrvaneGame::Managers::GameManager>();
        gm->Construct();
        um = &scene.CreateGameObject("UpgradeManager").AddComponent<UpgradeManager>();
        // The list has to be filled between adding the component and Construct, since start-up
        // makes its run-time copies from these entries.
        for (const char* name : {"Speed", "Income"}) um->upgradeList.push_back(Engine::Content::LoadAsset<UpgradeData>(name));
        um->Construct();
        um->StartInitialization();
    }

    TestSupport::TempDataFolder folder;
    TestSupport::TempContent content{"upgrades"};
    std::unique_ptr<Engine::Runtime> runtime;
    // Both pointers refer to components owned by the runtime. Boot replaces them, and any
    // UpgradeData pointer taken from the old manager must be fetched again afterwards.
    OrvaneGame::Managers::GameManager* gm = nullptr;
    UpgradeManager* um = nullptr;
};

TEST_F(UpgradeManagerTest, LevelsRoundTripThroughTheSaveFileAndUnknownNamesStay) {
    // "Gone" matches no loaded upgrade. Its entry must keep its place and level through later
    // saves. Speed at level 2 costs 100 + 2 * 20 = 140.
    WriteSave(R"({"UpgradeList":[{"UpgradeKey":"Gone","UpgradeLevel":3},{"UpgradeKey":"Speed","UpgradeLevel":2}],
                  "UpgradeButtonSaveList":[]})");
    Boot();
    UpgradeData* speed = um->GetUpgradeData("Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(um->GetUpgradeData("Nope"), nullptr);
    EXPECT_EQ(speed->UpgradeLevel(), 2);
    EXPECT_FLOAT_EQ(speed->Cost(), 140);
    EXPECT_FLOAT_EQ(speed->RealUpgradeLevel(), 2);

    // The save is written before any other listener hears of the level.
    int savedWhenHeard = -1;
    // Added after start-up and reading the file from inside the event, so it sees 3 only if the
    // manager has already saved by then. The initial -1 would remain if the event were not raised.
    auto listener = speed->OnUpgrade.Add([&](int) {
        for (const auto& s : ReadSave().UpgradeList)
            if (s.UpgradeKey == "Speed") savedWhenHeard = s.UpgradeLevel;
    });
    speed->Upgrade(false);
    EXPECT_EQ(savedWhenHeard, 3);
    // Income has no entry in the save yet, so its first upgrade appends one behind the existing
    // two.
    um->GetUpgradeData("Income")->Upgrade(false);
    EXPECT_EQ(ReadSave().UpgradeList, (std::vector<UpgradeSave>{{"Gone", 3}, {"Speed", 3}, {"Income", 1}}));

    // The authored assets never changed; the next session restores the copies.
    EXPECT_EQ(Engine::Content::LoadAsset<UpgradeData>("Speed")->UpgradeLevel(), 0);
    // From here speed points into the ended session, so the upgrades are looked up again by name.
    // Level 3 gives a price of 100 + 3 * 20 = 160.
    Boot();
    EXPECT_EQ(um->GetUpgradeData("Speed")->UpgradeLevel(), 3);
    EXPECT_EQ(um->GetUpgradeData("Income")->UpgradeLevel(), 1);
    EXPECT_FLOAT_EQ(um->GetUpgradeData("Speed")->Cost(), 160);

    // Comparing the raw bytes shows that saving an unknown name neither adds an entry nor alters
    // the file in any other way.
    const std::string before = TestSupport::ReadBytes(folder / "UpgradeSaveFile.orvane");
    um->Save("Nope");
    EXPECT_EQ(TestSupport::ReadBytes(folder / "UpgradeSaveFile.orvane"), before);
}

TEST_F(UpgradeManagerTest, SavedLevelsOutsideTheRangeAreClampedAndTheFirstOfARepeatedNameCounts) {
    // Levels above 5 become 5 and negative ones become 0. The repeated entry holds level 1, which
    // differs from every expected value, so reading the second entry instead of the first would
    // fail each case.
    struct Case {
        int saved;
        int expected;
    } cases[] = {{99, 5}, {-4, 0}, {5, 5}, {0, 0}};
    for (const auto& c : cases) {
        WriteSave(R"({"UpgradeList":[{"UpgradeKey":"Speed","UpgradeLevel":)" + std::to_string(c.saved) +
                  R"(},{"UpgradeKey":"Speed","UpgradeLevel":1}],"UpgradeButtonSaveList":[]})");
        Boot();
        UpgradeData* speed = um->GetUpgradeData("Speed");
        EXPECT_EQ(speed->UpgradeLevel(), c.expected) << c.saved;
        EXPECT_GE(speed->Cost(), 100.0f) << c.saved;
        EXPECT_LE(speed->RealUpgradeLevel(), 5.0f) << c.saved;
        EXPECT_GE(speed->RealUpgradeLevel(), 0.0f) << c.saved;
    }
    // Saving writes the entry the level was read from.
    um->GetUpgradeData("Speed")->SetUpgradeLevel(2);
    // The session still running is from the last case, where both entries are in the file. The
    // first changes from 0 to 2, and the second must keep its 1.
    um->Save("Speed");
    EXPECT_EQ(ReadSave().UpgradeList, (std::vector<UpgradeSave>{{"Speed", 2}, {"Speed", 1}}));
}

TEST_F(UpgradeManagerTest, AdvertLevelsAreSavedAtOnceAndRestoredWithTheLevels) {
    Boot();
    UpgradeData* speed = um->GetUpgradeData("Speed");
    speed->Upgrade(true);
    // On disk straight away, without waiting for the game to shut down; the price computations at start-up
    // gave every upgrade its entry.
    EXPECT_EQ(ReadSave().UpgradeButtonSaveList, (std::vector<StringToInt>{{"Speed", 1}, {"Income", 0}}));
    // The level rose to 1, but 1 level minus 1 advert level leaves no paid step, so the price
    // stays at 100.
    EXPECT_FLOAT_EQ(speed->Cost(), 100);
    EXPECT_EQ(UpgradeStatic::GetUpgradeButtonValue("Income"), 0);
    speed->Upgrade(true);
    EXPECT_EQ(ReadSave().UpgradeButtonSaveList, (std::vector<StringToInt>{{"Speed", 2}, {"Income", 0}}));

    // With the static counts gone, the 2 expected below can come only from the save file. Boot
    // also ends the old session after this clear, so that shutdown must not overwrite the saved
    // count with the emptied one.
    UpgradeStatic::UpgradeButtonDictionary().Clear();   // a new process
    Boot();
    EXPECT_EQ(UpgradeStatic::GetUpgradeButtonValue("Speed"), 2);
    EXPECT_EQ(um->GetUpgradeData("Speed")->UpgradeLevel(), 2);
    EXPECT_FLOAT_EQ(um->GetUpgradeData("Speed")->Cost(), 100);
}

TEST_F(UpgradeManagerTest, AManagerListingAnUpgradeNameTwiceOrAnEmptyEntryIsAContentError) {
    // The file name differs but upgradeName is the same, so the clash is detected on the upgrade's
    // name and not on its asset.
    content.Write("assets/SpeedAgain.json", R"({"type": "UpgradeData", "upgradeName": "Speed", "maxLevel": 1,
        "useList": true, "valueList": [0, 1]})");
    struct Case {
        const char* list;
        const char* expected;
    } cases[] = {
        {R"([{"asset": "Speed"}, {"asset": "SpeedAgain"}])", "upgradeList holds two upgrades named 'Speed'"},
        {R"([{"asset": "Speed"}, null])", "upgradeList holds an empty entry"},
    };
    for (const auto& c : cases) {
        content.Write("templates/Upgrades.json",
                      std::string(R"({"components": [{"type": "UpgradeManager", "upgradeList": )") + c.list + "}]}");
        // Each case gets its own runtime, so a load that failed halfway leaves no objects behind
        // for the next one.
        Engine::Runtime rt;
        try {
            rt.GetScene().Instantiate("Upgrades");
            ADD_FAILURE() << "loaded: " << c.list;
        } catch (const Engine::ContentError& e) {
            // The message must give the template file and the position of the component inside it,
            // followed by the reason.
            EXPECT_NE(std::string(e.what()).find(std::string("templates/Upgrades.json: /components/0: ") + c.expected),
                      std::string::npos) << e.what();
        }
    }
}

// The game scene makes the manager, with the upgrades the arm ring, the hand level and the level end read.
TEST(ShippedUpgrades, TheGameSceneHandsOutEveryUpgradeItsConsumersName) {
    // Declared before the runtime, so the folder and content outlive it. The levels of 0 expected
    // below depend on the data folder holding no earlier save.
    TestSupport::TempDataFolder folder;
    TestSupport::ShippedContent content;
    UpgradeStatic::UpgradeButtonDictionary().Clear();
    Engine::Runtime runtime;
    runtime.GetScene().LoadSceneNow("GameScene");
    // The manager is fetched through the singleton, so this also fails if loading the scene did
    // not create and register one.
    auto um = OrvaneCore::Managers::Singleton::Get<UpgradeManager>();
    ASSERT_TRUE(um);
    for (const char* name : {UpgradeKeys::FireRate, "Range", "HandLevel", "Income"}) {
        const UpgradeData* data = um->GetUpgradeData(name);
        ASSERT_NE(data, nullptr) << name;
        EXPECT_EQ(data->UpgradeLevel(), 0) << name;
        EXPECT_GT(data->MaxLevel(), 0) << name;
        EXPECT_GT(data->Cost(), 0.0f) << name;
    }
}

}  // namespace
