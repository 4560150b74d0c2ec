// A coin burst on the shipped interface: it pops out where the figure is seen, flies into the money counter
// and raises the money by exactly the burst's total; coins still flying when a level loads pay nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/coins/Coin.hpp"
#include "framework/helpers/coins/CoinSpawner.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "game/player/PlayerManager.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

using OrvaneCore::Essential::Coin;
using OrvaneCore::Essential::CoinSpawner;
using OrvaneCore::Managers::Singleton;
using OrvaneGame::Managers::ScoreManager;

namespace {

// Plays coin bursts on a real runtime with the shipped GameScene and checks where the coins appear
// as well as what they pay. A test spawns coins through CoinSpawner, steps frames so that they fly
// and land, and reads the outcome from ScoreManager and the counter's text. Each test builds its
// own ShippedGame, whose constructor loads the scene and runs three frames before the singletons
// are asked for.
struct ShippedGame {
    ShippedGame() {
        rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        Step(3);
    }
    void Step(int frames) { TestSupport::StepFrames(*rt, frames); }
    float Money() const { return Singleton::Get<ScoreManager>()->GameScore()->Value(); }
    float LevelMoney() const { return Singleton::Get<ScoreManager>()->LevelScore()->Value(); }
    std::string MoneyText() const {
        return rt->GetScene().FindGameObject("Bootstrap/UIManager/InGameUI/MoneyPlate/gameScoreText")->GetComponent<Engine::UI::Text>()->text;
    }
    Engine::Vector2 CounterOnScreen() const {
        return Engine::UI::RectTransform::ScreenRectOf(*rt->GetScene().FindGameObject("Bootstrap/UIManager/InGameUI/MoneyPlate/CoinIcon")).Center();
    }

    // Members are destroyed in reverse order, so the runtime goes first, while its content and
    // data folder still exist; keep it declared last.
    TestSupport::TempDataFolder data;
    TestSupport::ShippedContent content;
    std::unique_ptr<Engine::Runtime> rt;
};

TEST(CoinBurst, ABurstOnTheShippedInterfaceFliesIntoTheMoneyCounterAndRaisesTheMoneyByItsTotal) {
    ShippedGame game;
    CoinSpawner* spawner = CoinSpawner::Instance();
    ASSERT_NE(spawner, nullptr);
    auto* player = OrvaneGame::Player::PlayerManager::Instance();
    ASSERT_NE(player, nullptr);
    const Engine::Vector3 figure = player->FigurePosition();
    // Measured once for both bursts, so it holds only while figure and camera stay put; the test
    // never touches the screen to start a run.
    const Engine::Vector3 seen = Engine::Camera::Main()->WorldToScreenPoint(figure);

    struct Burst {
        const char* what;
        int total;
        bool worth;   // SpawnCoinsWorth(total, 10 coins), else SpawnCoins(12 coins of total / 12)
    };
    // 37 does not divide by ten: 3 a coin would pay only 30, so a lost remainder shows. The second
    // total must stay a multiple of 12, as the division below is on integers: 36 / 12 = 3 a coin.
    for (const Burst b : {Burst{"37 over ten coins", 37, true}, Burst{"twelve coins of three", 36, false}}) {
        SCOPED_TRACE(b.what);
        const float before = game.Money();
        const float levelBefore = game.LevelMoney();
        if (b.worth) spawner->SpawnCoinsWorth(figure, b.total, 10, true, true, false);
        else spawner->SpawnCoins(figure, 12, b.total / 12, true, true, false);
        // The coins pop out where the figure is seen.
        ASSERT_FALSE(spawner->FlyingCoins().empty());
        // No frame has been stepped since the spawn, so the coins are still at their starting
        // point.
        for (Coin* coin : spawner->FlyingCoins()) {
            const Engine::Vector2 at = Engine::UI::RectTransform::ScreenRectOf(coin->gameObject()).Center();
            EXPECT_NEAR(at.x, seen.x, 1.0f);
            EXPECT_NEAR(at.y, seen.y, 1.0f);
        }
        // Frame by frame until the money rose by the total; the last coins are then at the counter.
        int frames = 0;
        Engine::Vector2 lastSeen{0.0f};
        // The limit of 120 frames lets coins that never pay fail the checks below instead of
        // hanging the test.
        while (game.Money() < before + static_cast<float>(b.total) && frames < 120) {
            // Read before the step, because a coin that pays during it is no longer in the list
            // afterwards.
            if (!spawner->FlyingCoins().empty())
                lastSeen = Engine::UI::RectTransform::ScreenRectOf(spawner->FlyingCoins().front()->gameObject()).Center();
            game.Step(1);
            ++frames;
        }
        EXPECT_EQ(game.Money(), before + static_cast<float>(b.total));
        EXPECT_EQ(game.LevelMoney(), levelBefore + static_cast<float>(b.total));
        EXPECT_GE(frames, 36) << "the burst and the half-second flight";
        EXPECT_LT(glm::distance(lastSeen, game.CounterOnScreen()), 30.0f);
        EXPECT_TRUE(spawner->FlyingCoins().empty());
        game.Step(60);
        EXPECT_EQ(game.Money(), before + static_cast<float>(b.total)) << "every coin pays once";
        EXPECT_EQ(game.MoneyText(), std::to_string(static_cast<int>(before) + b.total));
    }
}

TEST(CoinBurst, CoinsStillFlyingWhenALevelLoadsPayNothingAfterIt) {
    ShippedGame game;
    CoinSpawner* spawner = CoinSpawner::Instance();
    ASSERT_NE(spawner, nullptr);
    // The load must bring the money back to this saved score, which also takes back whatever coins
    // landed before it.
    const float saved = Singleton::Get<OrvaneGame::Managers::GameManager>()->CoreSaveData().Score;
    spawner->SpawnCoinsWorth(Engine::Vector3(0.0f), 50, 10, false, true, false);
    game.Step(20);   // some coins may have landed already
    Singleton::Get<OrvaneGame::Managers::LevelManager>()->LoadLevel();
    game.Step(2);
    EXPECT_EQ(game.Money(), saved);
    EXPECT_TRUE(spawner->FlyingCoins().empty());
    // Ample time for a whole burst to land, so a coin that outlived the load would show here.
    game.Step(120);
    EXPECT_EQ(game.Money(), saved);
    EXPECT_EQ(game.LevelMoney(), 0.0f);

    // The next level's bursts pay as before.
    spawner->SpawnCoinsWorth(Engine::Vector3(0.0f), 9, 4, false, false, false);
    // Two for each of the four coins would make 8; the money must rise by the full 9.
    game.Step(40);
    EXPECT_EQ(game.Money(), saved + 9.0f);
}

}  // namespace
