// The upgrade menu of the shipped game, driven by taps as a player would: a card for every upgrade, named
// after it, that stays on screen; a tap on a card buys and never starts the run; an offer's advert is
// watched on the stand-in screen and pays its level.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/services/Input.hpp"
#include "engine/services/PublisherService.hpp"
#include "engine/services/Screen.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"
#include "game/flow/ScoreManager.hpp"
#include "game/upgrades/UpgradeButton.hpp"
#include "game/upgrades/UpgradeData.hpp"
#include "game/upgrades/UpgradeManager.hpp"
#include "game/upgrades/UpgradeStatic.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneCore::Managers::Singleton;
using OrvaneGame::InGame::UpgradeSystem::UpgradeButton;
using OrvaneGame::InGame::UpgradeSystem::UpgradeManager;

namespace {

// Runs the shipped GameScene in a real runtime and checks its upgrade cards from outside. The
// fixture loads the scene afresh for a test; the tests then find objects by path, press them with
// simulated fingers and read the outcome back from the managers and the labels. Frames advance
// only through Step, so what a tap or a score change sets off is looked at after stepping. The
// prefix here ends in a slash so that a card's name can be appended directly.
const std::string Menu = "Bootstrap/UIManager/InGameUI/upgradeButtonParent/";

class UpgradeMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The button dictionary and the active publisher are reached through static calls, not
        // through rt, so both are reset before the scene loads; otherwise what an earlier test
        // left there could reach this one.
        OrvaneGame::InGame::UpgradeSystem::UpgradeStatic::UpgradeButtonDictionary().Clear();
        Engine::PublisherService::SetActive(nullptr);
        rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        Step(2);
    }
    void TearDown() override { rt.reset(); }
    void Step(int frames) { TestSupport::StepFrames(*rt, frames); }

    Engine::GameObject& Object(const std::string& path) {
        Engine::GameObject* obj = rt->GetScene().FindGameObject(path);
        // Throwing fails the test with the missing path in the message, where a null reference
        // would crash the whole test program.
        if (!obj) throw std::runtime_error("no object " + path);
        return *obj;
    }
    void Tap(const std::string& path) {
        Engine::GameObject& obj = Object(path);
        // A failed assertion here leaves only Tap; the calling test carries on with its next line.
        ASSERT_TRUE(obj.ActiveInHierarchy()) << path;
        const auto r = Engine::UI::RectTransform::ScreenRectOf(obj);
        // The centre of the card's screen rectangle: x 100 and width 50 give 125.
        const Engine::Vector2 p{r.x + r.width / 2, r.y + r.height / 2};
        Engine::Input::FingerDown(0, p);
        // Press and release fall in separate frames, so the game sees a finger held down before it
        // sees it lifted.
        Step(1);
        Engine::Input::FingerUp(0, p);
        Step(1);
    }
    int Level(const std::string& upgrade) { return Singleton::Get<UpgradeManager>()->GetUpgradeData(upgrade)->UpgradeLevel(); }
    float Money() { return Singleton::Get<OrvaneGame::Managers::ScoreManager>()->GameScore()->Value(); }
    GameState State() { return GameStateHandler::Instance()->CurrentState(); }

    TestSupport::TempDataFolder data;
    TestSupport::ShippedContent content;
    // Declared last, so the data folder and the content exist before SetUp builds the runtime and
    // outlive it at the end.
    std::unique_ptr<Engine::Runtime> rt;
};

TEST_F(UpgradeMenuTest, EveryUpgradeHasACardNamedAfterItSideBySideOnTheScreen) {
    std::set<std::string> sold;
    std::vector<Engine::UI::Rect> rects;
    // Drops the trailing slash, leaving the path of the cards' parent itself.
    Engine::GameObject& menu = Object(Menu.substr(0, Menu.size() - 1));
    const Engine::Vector2 screen(static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height()));
    for (size_t i = 0; i < menu.transform().ChildCount(); ++i) {
        Engine::GameObject& card = menu.transform().GetChild(i)->gameObject();
        auto* button = card.GetComponent<UpgradeButton>();
        // Children without an UpgradeButton are not cards and are passed over.
        if (!button) continue;
        ASSERT_NE(button->Data(), nullptr) << card.Name();
        EXPECT_EQ(card.Name(), button->Data()->UpgradeName());
        sold.insert(card.Name());
        const Engine::UI::Rect r = Engine::UI::RectTransform::ScreenRectOf(card);
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y) << card.Name();
        // Compares with the cards already seen, so each pair is tested once. The comparisons are
        // strict: a card ending at x 100 and another starting there do not overlap.
        for (const auto& other : rects)
            EXPECT_FALSE(r.x < other.x + other.width && other.x < r.x + r.width && r.y < other.y + other.height &&
                         other.y < r.y + r.height)
                << card.Name() << " overlaps another card";
        rects.push_back(r);
    }
    EXPECT_EQ(sold, (std::set<std::string>{"FireRate", "Range", "HandLevel", "Income"}));
}

TEST_F(UpgradeMenuTest, ATapOnACardBuysItsLevelAndDoesNotStartTheRun) {
    Singleton::Get<OrvaneGame::Managers::ScoreManager>()->IncreaseScore(1000);
    Step(1);
    Tap(Menu + "Income");
    EXPECT_EQ(Level("Income"), 1);
    // The first Income level costs 75: 1000 - 75 = 925.
    EXPECT_EQ(Money(), 925.0f);
    EXPECT_EQ(State(), GameState::Init);
    // The label runs one ahead of the stored level, so level 1 reads LVL 2.
    EXPECT_EQ(Object(Menu + "Income/Level").GetComponent<Engine::UI::Text>()->text, "LVL 2");
}

TEST_F(UpgradeMenuTest, AnOfferIsWatchedOnTheAdvertScreenAndPaysItsLevelWithoutStartingTheRun) {
    // The offer is tied to being short of money, so the test must begin with none.
    ASSERT_EQ(Money(), 0.0f);
    ASSERT_TRUE(Object(Menu + "FireRate/WatchFireRate").ActiveInHierarchy());
    EXPECT_TRUE(Object(Menu + "Income/Disabled").ActiveInHierarchy());   // money only: shown as unaffordable
    Tap(Menu + "FireRate/WatchFireRate");
    ASSERT_TRUE(Object("Bootstrap/UIManager/RewardedAd/Panel").ActiveInHierarchy());
    Tap("Bootstrap/UIManager/RewardedAd/Panel/RewardedClose");   // too early: the advert goes on
    EXPECT_TRUE(Object("Bootstrap/UIManager/RewardedAd/Panel").ActiveInHierarchy());
    EXPECT_EQ(Level("FireRate"), 0);
    // Lets the advert run long enough for the same close button to work.
    Step(120);
    Tap("Bootstrap/UIManager/RewardedAd/Panel/RewardedClose");
    EXPECT_FALSE(Object("Bootstrap/UIManager/RewardedAd/Panel").ActiveInHierarchy());
    EXPECT_EQ(Level("FireRate"), 1);
    // The balance is untouched, so the level was paid for by the advert alone.
    EXPECT_EQ(Money(), 0.0f);
    EXPECT_EQ(State(), GameState::Init);
    // Still short of money: the offer stands for the next level.
    EXPECT_TRUE(Object(Menu + "FireRate/WatchFireRate").ActiveInHierarchy());
}

}  // namespace
