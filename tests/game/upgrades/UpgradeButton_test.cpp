// Upgrade buttons on real content, real save files and the real preference store: what a button shows and
// lets the player press for each money, price and level, what a purchase takes and keeps through a level
// load and a restart, partial purchases and their fill, and the rewarded offer played on the stand-in
// advert screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/services/Prefs.hpp"
#include "engine/services/PublisherService.hpp"
#include "framework/core/FloatVariable.hpp"
#include "framework/core/ReactiveMessageHelper.hpp"
#include "framework/presentation/ui/RewardedAdScreen.hpp"
#include "framework/save/LocalDiskSaveManager.hpp"
#include "framework/save/SavePathHelper.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "game/upgrades/RewardedUpgradeOffer.hpp"
#include "game/upgrades/UpgradeButton.hpp"
#include "game/upgrades/UpgradeManager.hpp"
#include "game/upgrades/UpgradeStatic.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

using namespace OrvaneGame::InGame::UpgradeSystem;
using OrvaneCore::EventSystemHandler::FloatVariable;
using OrvaneCore::Managers::RewardedAdScreen;
using OrvaneGame::Managers::GameManager;
using OrvaneGame::Managers::ScoreManager;

namespace {

// A card as the menu has one: level and price labels, title, icon, fill bar, a disabled overlay and a
// watch badge, with the upgrade, the rewarded switch and the partial toggles given.
std::string Card(const std::string& upgrade, bool rewarded, const std::string& toggles = "") {
    const std::string partial = toggles.empty() ? "false" : "true";
    return R"({"name": "Card", "components": [
      {"type": "UpgradeButton", "defaultUpgradeData": {"asset": ")" + upgrade + R"("},
       "upgradeLevelPrefix": "LVL ", "upgradeCostSuffix": " coins", "offerName": "offer_)" + upgrade + R"(",
       "upgradeLevelText": {"path": "Level", "component": "Text"},
       "upgradeCostText": {"path": "Price", "component": "Text"},
       "titleText": {"path": "Title", "component": "Text"},
       "iconImage": {"path": "Icon", "component": "Image"},
       "upgradeButton": {"path": "Body", "component": "Button"},
       "disableObjectList": [{"path": "Overlay"}],
       "enableRewarded": )" + (rewarded ? "true" : "false") + R"(,
       "isPartial": )" + partial + R"(, "requiredToggleCountToUnlockList": [)" + toggles + R"(],
       "partialFillImage": {"path": "Fill", "component": "Image"}},
      {"type": "RewardedUpgradeOffer", "upgradeButton": {"path": "", "component": "UpgradeButton"},
       "badge": {"path": "Watch"}, "watchButton": {"path": "Watch", "component": "Button"}}],
     "children": [
      {"name": "Body", "components": [{"type": "Button"}]},
      {"name": "Level", "components": [{"type": "Text"}]},
      {"name": "Price", "components": [{"type": "Text"}]},
      {"name": "Title", "components": [{"type": "Text"}]},
      {"name": "Icon", "components": [{"type": "Image"}]},
      {"name": "Fill", "components": [{"type": "Image", "fillAmount": 0}]},
      {"name": "Overlay", "active": false, "components": []},
      {"name": "Watch", "active": false, "components": [{"type": "Button"}]}]})";
}

class UpgradeButtonTest : public ::testing::Test {
public:
    void SetUp() override {
        UpgradeStatic::UpgradeButtonDictionary().Clear();
        Engine::PublisherService::SetActive(nullptr);   // the shipped service, with its advert screen
        const std::string curve = R"("curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]})";
        content.Write("assets/scores/GameScore.json", R"({"type": "FloatVariable"})");
        content.Write("assets/scores/LevelScore.json", R"({"type": "FloatVariable"})");
        // 150 for the first level, 50 more for each level bought.
        content.Write("assets/Speed.json", R"({"type": "UpgradeData", "upgradeName": "Speed", "maxLevel": 10,
            "beginCost": 150, "levelToCostValueDict": {"keys": [0], "values": [50]}, "title": "SPEED",
            "icon": "icon:fire_rate", )" + curve + "}");
        content.Write("assets/Gift.json", R"({"type": "UpgradeData", "upgradeName": "Gift", "maxLevel": 3, )" + curve + "}");
        // Partial upgrades: 10, then 5 more per partial purchase (Bits) or per level (Chunks).
        content.Write("assets/Bits.json", R"({"type": "UpgradeData", "upgradeName": "Bits", "maxLevel": 5, "isPartial": true,
            "beginCost": 10, "levelToCostValueDict": {"keys": [0], "values": [5]}, )" + curve + "}");
        content.Write("assets/Chunks.json", R"({"type": "UpgradeData", "upgradeName": "Chunks", "maxLevel": 5,
            "beginCost": 10, "levelToCostValueDict": {"keys": [0], "values": [5]}, )" + curve + "}");
        content.Write("templates/SpeedCard.json", Card("Speed", false));
        content.Write("templates/SpeedOffer.json", Card("Speed", true));
        content.Write("templates/GiftCard.json", Card("Gift", false));
        content.Write("templates/BitsCard.json", Card("Bits", false, "3, 5"));
        content.Write("templates/ChunksCard.json", Card("Chunks", false, "3, 5"));
        content.Write("templates/AdScreen.json", R"({"name": "AdScreen", "components": [
            {"type": "RewardedAdScreen", "panel": {"path": "Panel"},
             "closeButton": {"path": "Panel/Close", "component": "Button"},
             "closeLabel": {"path": "Panel/Close", "component": "Text"}, "closeDelay": 2}],
          "children": [{"name": "Panel", "active": false, "children": [
            {"name": "Close", "components": [{"type": "Button"}, {"type": "Text"}]}]}]})");
    }
    void TearDown() override {
        runtime.reset();
        UpgradeStatic::UpgradeButtonDictionary().Clear();
        Engine::Time::SetTimeScale(1.0f);
    }

    // A game session on the data folder: the managers start as the bootstrap starts them.
    void Boot() {
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>();
        auto& scene = runtime->GetScene();
        auto gameScore = Engine::Content::LoadAsset<FloatVariable>("scores/GameScore");
        gm = &scene.CreateGameObject("GameManager").AddComponent<GameManager>();
        gm->gameScore = gameScore;
        gm->Construct();
        score = &scene.CreateGameObject("ScoreManager").AddComponent<ScoreManager>();
        score->gameScore = gameScore;
        score->levelScore = Engine::Content::LoadAsset<FloatVariable>("scores/LevelScore");
        score->Construct();
        um = &scene.CreateGameObject("UpgradeManager").AddComponent<UpgradeManager>();
        for (const char* name : {"Speed", "Gift", "Bits", "Chunks"})
            um->upgradeList.push_back(Engine::Content::LoadAsset<UpgradeData>(name));
        um->Construct();
        score->StartInitialization();
        um->StartInitialization();
    }
    // A card made after the managers, as the interface is; its first frame runs too.
    UpgradeButton& Make(const std::string& card) {
        Engine::GameObject& obj = runtime->GetScene().Instantiate(card);
        runtime->Step(1.0f / 60.0f);
        return *obj.GetComponent<UpgradeButton>();
    }
    void SetLevel(const std::string& name, int level) {
        UpgradeData* data = um->GetUpgradeData(name);
        data->SetUpgradeLevel(level);
        data->SyncCurrentCost();
    }
    float Money() const { return score->GameScore()->Value(); }
    static Engine::GameObject& Child(UpgradeButton& b, const std::string& name) {
        return b.transform().Find(name)->gameObject();
    }
    static std::string Label(UpgradeButton& b, const std::string& name) {
        return Child(b, name).GetComponent<Engine::UI::Text>()->text;
    }
    static Engine::UI::Button& Body(UpgradeButton& b) { return *Child(b, "Body").GetComponent<Engine::UI::Button>(); }
    static float Fill(UpgradeButton& b) { return Child(b, "Fill").GetComponent<Engine::UI::Image>()->fillAmount; }
    template <class Record>
    Record ReadSave(const char* path) {
        return OrvaneCore::SaveSystem::LocalDiskSaveManager(path).Load<Record>().value_or(Record{});
    }
    int SavedLevel(const std::string& name) {
        for (const auto& s : ReadSave<OrvaneCore::SaveSystem::UpgradeSaveData>(OrvaneCore::SaveSystem::SavePathHelper::UpgradePath).UpgradeList)
            if (s.UpgradeKey == name) return s.UpgradeLevel;
        return -1;
    }
    float SavedMoney() { return ReadSave<OrvaneCore::SaveSystem::CoreSaveData>(OrvaneCore::SaveSystem::SavePathHelper::CorePath).Score; }

    TestSupport::TempDataFolder folder;
    TestSupport::TempContent content{"upgrade-buttons"};
    std::unique_ptr<Engine::Runtime> runtime;
    GameManager* gm = nullptr;
    ScoreManager* score = nullptr;
    UpgradeManager* um = nullptr;
};

TEST_F(UpgradeButtonTest, WhatTheButtonLetsThePlayerDoFollowsMoneyPriceMaximumAndTheRewardedSwitch) {
    struct Case {
        const char* what;
        const char* card;
        int level;
        float money;
        bool interactable, overlay, rewarded, badge;
    } cases[] = {
        {"exactly the price", "SpeedCard", 0, 150, true, false, false, false},
        {"one coin short", "SpeedCard", 0, 149, false, true, false, false},
        {"short, with an offer: the offer takes over", "SpeedOffer", 0, 149, true, false, true, true},
        {"at the maximum, however rich", "SpeedOffer", 10, 1e6f, false, true, false, false},
        {"at the maximum without an offer", "SpeedCard", 10, 0, false, true, false, false},
        {"free, without money", "GiftCard", 0, 0, true, false, false, false},
    };
    for (const auto& c : cases) {
        Boot();
        SetLevel(c.card == std::string("GiftCard") ? "Gift" : "Speed", c.level);
        score->SetScore(c.money);
        UpgradeButton& b = Make(c.card);
        EXPECT_EQ(Body(b).interactable, c.interactable) << c.what;
        EXPECT_EQ(Child(b, "Overlay").ActiveSelf(), c.overlay) << c.what;
        EXPECT_EQ(b.IsRewardedButton(), c.rewarded) << c.what;
        EXPECT_EQ(Child(b, "Watch").ActiveSelf(), c.badge) << c.what;
    }
}

TEST_F(UpgradeButtonTest, EveryChangeOfTheMoneyMovesTheButtonBetweenItsStatesAndTellsTheOffer) {
    Boot();
    UpgradeButton& b = Make("SpeedOffer");
    // Both events run at every look at the money in their state, so what counts is whether they ran.
    int offered = 0, withdrawn = 0;
    auto on = b.rewardedEnabledEvent.Add([&] { ++offered; });
    auto off = b.rewardedDisabledEvent.Add([&] { ++withdrawn; });
    ASSERT_TRUE(b.IsRewardedButton());

    score->IncreaseScore(150);
    EXPECT_FALSE(b.IsRewardedButton());
    EXPECT_GT(withdrawn, 0);
    EXPECT_FALSE(Child(b, "Watch").ActiveSelf());
    EXPECT_TRUE(Body(b).interactable);

    Body(b).Click();   // 150 of 150: the level is bought and the money is gone
    EXPECT_EQ(Money(), 0.0f);
    EXPECT_TRUE(b.IsRewardedButton());
    EXPECT_GT(offered, 0);
    EXPECT_TRUE(Child(b, "Watch").ActiveSelf());

    // In the rewarded state a tap on the button itself buys nothing, whatever it looks like.
    Body(b).Click();
    b.OnUpgradeButtonClicked();
    EXPECT_EQ(Money(), 0.0f);
    EXPECT_EQ(b.Data()->UpgradeLevel(), 1);

    // Reaching the maximum withdraws the offer for good.
    withdrawn = 0;
    SetLevel("Speed", 10);
    score->IncreaseScore(1);
    EXPECT_FALSE(b.IsRewardedButton());
    EXPECT_GT(withdrawn, 0);
    EXPECT_FALSE(Body(b).interactable);
    EXPECT_TRUE(Child(b, "Overlay").ActiveSelf());
}

TEST_F(UpgradeButtonTest, LevelAndPriceTextsShowTheNextLevelMaxAndFree) {
    struct Case {
        const char* card;
        const char* upgrade;
        int level;
        const char* levelText;
        const char* priceText;
    } cases[] = {
        {"SpeedCard", "Speed", 0, "LVL 1", "150 coins"},
        {"SpeedCard", "Speed", 3, "LVL 4", "300 coins"},
        {"SpeedCard", "Speed", 10, "LVL MAX", "MAX"},
        {"GiftCard", "Gift", 0, "LVL 1", "FREE"},
        {"GiftCard", "Gift", 3, "LVL MAX", "FREE"},
        {"BitsCard", "Bits", 0, "LVL \n2", "10 coins"},   // a partial button names the level it works towards
        {"BitsCard", "Bits", 5, "LVL \nMAX", "MAX"},
    };
    for (const auto& c : cases) {
        Boot();
        SetLevel(c.upgrade, c.level);
        UpgradeButton& b = Make(c.card);
        EXPECT_EQ(Label(b, "Level"), c.levelText) << c.card << " at " << c.level;
        EXPECT_EQ(Label(b, "Price"), c.priceText) << c.card << " at " << c.level;
    }
    EXPECT_EQ(Label(Make("SpeedCard"), "Title"), "SPEED");
    EXPECT_EQ(Child(Make("SpeedCard"), "Icon").GetComponent<Engine::UI::Image>()->sprite, "icon:fire_rate");
}

TEST_F(UpgradeButtonTest, APurchaseTakesTheShownPriceAndKeepsMoneyAndLevelThroughALevelLoadAndARestart) {
    Boot();
    score->SetScore(500);
    UpgradeButton& b = Make("SpeedCard");
    ASSERT_EQ(Label(b, "Price"), "150 coins");
    // The upgrade file is written the moment the level is gained: the money must be on disk by then, or a
    // crash at that moment keeps the level and refunds the price.
    float moneyOnDiskWhenLevelled = -1.0f, levelOnDiskWhenLevelled = -1.0f;
    Engine::Connection watch = b.Data()->OnUpgrade.Add([&](int) {
        moneyOnDiskWhenLevelled = SavedMoney();
        levelOnDiskWhenLevelled = static_cast<float>(SavedLevel("Speed"));
    });
    Body(b).Click();
    EXPECT_EQ(levelOnDiskWhenLevelled, 1.0f);
    EXPECT_EQ(moneyOnDiskWhenLevelled, 350.0f);
    EXPECT_EQ(Money(), 350.0f);
    EXPECT_EQ(b.Data()->UpgradeLevel(), 1);
    EXPECT_EQ(Label(b, "Level"), "LVL 2");
    EXPECT_EQ(Label(b, "Price"), "200 coins");
    // Both files hold the purchase at once: a crash now refunds nothing and keeps the level.
    EXPECT_EQ(SavedMoney(), 350.0f);
    EXPECT_EQ(SavedLevel("Speed"), 1);

    // A level load (the restart button of the panels) sets the money back to the core record's.
    score->SetScore(gm->CoreSaveData().Score);
    EXPECT_EQ(Money(), 350.0f);

    Boot();
    EXPECT_EQ(Money(), 350.0f);
    UpgradeButton& again = Make("SpeedCard");
    EXPECT_EQ(again.Data()->UpgradeLevel(), 1);
    EXPECT_EQ(Label(again, "Price"), "200 coins");
}

TEST_F(UpgradeButtonTest, AClickChecksMoneyAndMaximumAgainAndTakesMoneyOnlyForALevelGained) {
    struct Case {
        const char* what;
        int level;
        float money;
        void (*meanwhile)(UpgradeButtonTest&);
        float moneyAfter;
        int levelAfter;
    } cases[] = {
        // The money fell without the button hearing of it (the variable written directly).
        {"money gone unheard", 0, 150, [](UpgradeButtonTest& t) { t.score->GameScore()->value = 100; }, 100, 0},
        // Another part of the game gained the last level; the money did not change, so the button did not look.
        {"maximum reached elsewhere", 9, 1000, [](UpgradeButtonTest& t) { t.um->GetUpgradeData("Speed")->Upgrade(false); },
         1000, 10},
    };
    for (const auto& c : cases) {
        Boot();
        SetLevel("Speed", c.level);
        score->SetScore(c.money);
        UpgradeButton& b = Make("SpeedCard");
        ASSERT_TRUE(Body(b).interactable) << c.what;
        c.meanwhile(*this);
        Body(b).Click();
        EXPECT_EQ(Money(), c.moneyAfter) << c.what;
        EXPECT_EQ(b.Data()->UpgradeLevel(), c.levelAfter) << c.what;
        EXPECT_FALSE(Body(b).interactable) << c.what;
    }
}

TEST_F(UpgradeButtonTest, PartialPurchasesFillTheBarGainOneLevelPerPartialLevelAndSurviveARestart) {
    struct Case {
        const char* card;
        const char* upgrade;
        std::vector<float> prices;   // taken by the four purchases, in order
    } cases[] = {
        {"BitsCard", "Bits", {10, 15, 20, 25}},     // the upgrade counts partial purchases: every one costs more
        {"ChunksCard", "Chunks", {10, 10, 10, 15}},  // it counts levels: the price rises with the level only
    };
    for (const auto& c : cases) {
        Engine::Prefs::DeleteAll();
        Boot();
        score->SetScore(1000);
        UpgradeButton& b = Make(c.card);
        std::vector<float> published;
        auto subscription = ReactiveSystem::ReactiveMessageHelper::OnEvent<UpgradeButton::PartialButtonUpgradedREvent>().Subscribe(
            [&](const UpgradeButton::PartialButtonUpgradedREvent& e) { published.push_back(e.Ratio); });
        const float fills[] = {1.0f / 3, 2.0f / 3, 0.0f, 1.0f / 5};
        const int levels[] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            const float before = Money();
            Body(b).Click();
            EXPECT_FLOAT_EQ(before - Money(), c.prices[i]) << c.card << " purchase " << i + 1;
            EXPECT_FLOAT_EQ(Fill(b), fills[i]) << c.card << " purchase " << i + 1;
            EXPECT_EQ(b.Data()->UpgradeLevel(), levels[i]) << c.card << " purchase " << i + 1;
            ASSERT_FALSE(published.empty());
            EXPECT_FLOAT_EQ(published.back(), fills[i]) << c.card << " purchase " << i + 1;
        }
        EXPECT_FLOAT_EQ(UpgradeStatic::PartialUpgradeButtonRatio, 1.0f / 5);
        EXPECT_EQ(Engine::Prefs::GetInt("Partial_Level_" + std::string(c.upgrade)), 1);
        EXPECT_EQ(Engine::Prefs::GetInt("Partial_Toggle_" + std::string(c.upgrade)), 1);
        EXPECT_EQ(Engine::Prefs::GetInt("Partial_Toggle_" + std::string(c.upgrade) + "Total"), 4);
        const float nextPrice = b.Data()->Cost();

        // Quit without saving anything more; the next session reads the preference file back.
        Engine::Prefs::Load();
        Boot();
        UpgradeButton& again = Make(c.card);
        EXPECT_EQ(again.Data()->UpgradeLevel(), 1) << c.card;
        EXPECT_FLOAT_EQ(Fill(again), 1.0f / 5) << c.card;
        EXPECT_FLOAT_EQ(again.Data()->Cost(), nextPrice) << c.card;
        EXPECT_FLOAT_EQ(Money(), 1000 - (c.prices[0] + c.prices[1] + c.prices[2] + c.prices[3])) << c.card;
    }
}

TEST_F(UpgradeButtonTest, PartialCountersEditedInThePreferenceFileNeitherCrashNorHangNorGiveLevels) {
    struct Case {
        int level, toggles;
        int levelAfter, togglesAfter;
        float fill;
    } cases[] = {
        {1, 2'000'000'000, 1 + 400'000'000, 0, 0.0f},   // the last entry (5) repeats: all taken at once
        {0, 2'000'000'001, 1 + 399'999'999, 3, 3.0f / 5},
        {-7, 2, 0, 2, 2.0f / 3},
        {0, -4, 0, -4, 0.0f},
    };
    for (const auto& c : cases) {
        Engine::Prefs::DeleteAll();
        Engine::Prefs::SetInt("Partial_Level_Bits", c.level);
        Engine::Prefs::SetInt("Partial_Toggle_Bits", c.toggles);
        Boot();
        UpgradeButton& b = Make("BitsCard");
        EXPECT_EQ(b.GetPartialLevel(), c.levelAfter) << c.level << "/" << c.toggles;
        EXPECT_EQ(b.GetPartialToggleCount(), c.togglesAfter) << c.level << "/" << c.toggles;
        EXPECT_FLOAT_EQ(Fill(b), c.fill) << c.level << "/" << c.toggles;
        EXPECT_EQ(b.Data()->UpgradeLevel(), 0) << c.level << "/" << c.toggles;
    }
}

TEST_F(UpgradeButtonTest, TheWatchedAdvertGivesTheLevelForFreeAndACutShortOneGivesNothing) {
    Boot();
    Engine::GameObject& screenObj = runtime->GetScene().Instantiate("AdScreen");
    auto* screen = screenObj.GetComponent<RewardedAdScreen>();
    auto& close = *screenObj.transform().Find("Panel/Close")->gameObject().GetComponent<Engine::UI::Button>();
    UpgradeButton& b = Make("SpeedOffer");
    auto& watch = *Child(b, "Watch").GetComponent<Engine::UI::Button>();
    ASSERT_TRUE(Child(b, "Watch").ActiveSelf());

    ASSERT_TRUE(watch.Click());
    EXPECT_TRUE(screen->Showing());
    EXPECT_TRUE(screenObj.transform().Find("Panel")->gameObject().ActiveSelf());
    // The advert runs on real time: a paused game does not hold it up, and it cannot be closed early.
    Engine::Time::SetTimeScale(0.0f);
    TestSupport::StepFrames(*runtime, 60);
    EXPECT_FALSE(close.Click());
    EXPECT_EQ(b.Data()->UpgradeLevel(), 0);
    watch.Click();   // a second tap while it plays starts nothing more
    TestSupport::StepFrames(*runtime, 66);
    ASSERT_TRUE(close.Click());
    EXPECT_FALSE(screen->Showing());
    EXPECT_EQ(b.Data()->UpgradeLevel(), 1);
    EXPECT_EQ(Money(), 0.0f);
    EXPECT_EQ(UpgradeStatic::GetUpgradeButtonValue("Speed"), 1);
    EXPECT_EQ(Label(b, "Price"), "150 coins");   // a level by advert does not raise the price
    EXPECT_TRUE(b.IsRewardedButton());

    // The advert cut short by its screen going away: skipped, no level, and the offer can be taken again.
    ASSERT_TRUE(watch.Click());
    runtime->GetScene().Destroy(&screenObj);
    EXPECT_EQ(b.Data()->UpgradeLevel(), 1);
    auto* offer = b.GetComponent<RewardedUpgradeOffer>();
    EXPECT_FALSE(offer->Waiting());
    EXPECT_TRUE(offer->Watch());   // no screen now: unavailable at once, nothing gained
    EXPECT_FALSE(offer->Waiting());
    EXPECT_EQ(b.Data()->UpgradeLevel(), 1);

    std::vector<std::string> events;
    std::istringstream lines(TestSupport::ReadBytes(Engine::LocalPublisherService::EventsFilePath()));
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        events.push_back(j["event"].get<std::string>() + " " + j["placement"].get<std::string>());
    }
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded_shown offer_Speed", "rewarded_completed offer_Speed",
                                                "rewarded_shown offer_Speed", "rewarded_skipped offer_Speed",
                                                "rewarded_unavailable offer_Speed"}));

    // The level and its advert count are on disk: the next session starts with them.
    Boot();
    EXPECT_EQ(um->GetUpgradeData("Speed")->UpgradeLevel(), 1);
    EXPECT_EQ(UpgradeStatic::GetUpgradeButtonValue("Speed"), 1);
    EXPECT_FLOAT_EQ(um->GetUpgradeData("Speed")->Cost(), 150.0f);
}

}  // namespace
