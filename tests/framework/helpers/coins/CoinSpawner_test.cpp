// Coin bursts on the interface: every coin pays its value once when it reaches the counter, a burst worth
// a total pays exactly that total whatever the count, coins start where the world point is seen (or at the
// screen's centre without a camera), show the profile's picture, and a level load takes the ones still
// flying away unpaid.
#include "framework/helpers/coins/CoinSpawner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/camera/Camera.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/core/ReactiveMessageHelper.hpp"
#include "framework/helpers/coins/Coin.hpp"
#include "support/TestContent.hpp"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using OrvaneCore::Essential::Coin;
using OrvaneCore::Essential::CoinSpawner;

// Sixty steps a second, which turns the frame counts below into time: 30 frames are the half
// second a coin flies without gravity.
constexpr float kDt = 1.0f / 60.0f;

// An interface with a counter in the top-right corner and the spawner over the whole screen.
constexpr const char* kHud = R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
  {"name": "Counter", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
     "anchoredPosition": [-100, 100], "sizeDelta": [80, 80]}]},
  {"name": "Spawner", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     {"type": "CoinSpawner", "coinText": {"path": "Counter"}, "coinSpawnerData": {"asset": "Coins"},
      "coinBlueprint": {"template": "Coin"}}]}]})";

// Builds a small interface from template files and steps it by fixed frames, so the flights do not
// depend on real time. Coins pay through a static callback that notes the frame and the amount in
// paid, and the tests compare that list with what they spawned.
class CoinSpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Level subscriptions are static, so any left by an earlier test are dropped before this
        // one builds its interface.
        ReactiveSystem::ReactiveMessageHelper::DisposeLevelSubscriptions();
        content.Write("templates/Hud.json", kHud);
        content.Write("templates/Coin.json", R"({"name": "Coin", "components": [
            {"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image", "sprite": "rounded", "raycastTarget": false},
            {"type": "Coin"}]})");
        content.Write("templates/Camera.json", R"({"name": "Camera", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "isMain": true}]})");
        Profiles(R"("currentCoinType": "Dollar", "coinProfileList": [{"coinType": "Dollar", "coinSprite": "icon:coin"}])");
        // The callback captures the fixture but is stored statically; TearDown has to clear it
        // before the fixture is gone.
        CoinSpawner::SetScoreIncreaser([this](int amount) { paid.push_back({frame, amount}); });
    }
    void TearDown() override {
        CoinSpawner::SetScoreIncreaser(nullptr);
        ReactiveSystem::ReactiveMessageHelper::DisposeLevelSubscriptions();
    }

    // Takes the fields without the outer braces and overwrites the asset. A test that wants other
    // profiles calls it before MakeHud.
    void Profiles(const std::string& fields) { content.Write("assets/Coins.json", R"({"type": "CoinSpawnerData", )" + fields + "}"); }
    CoinSpawner& MakeHud() {
        hud = &rt.GetScene().Instantiate("Hud");
        return *hud->transform().Find("Spawner")->gameObject().GetComponent<CoinSpawner>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step, so a payment made during the first step is noted as frame
            // 1.
            ++frame;
            rt.Step(kDt);
        }
    }
    // Steps until no coin flies (at most five seconds).
    void StepUntilLanded(CoinSpawner& spawner) {
        for (int i = 0; i < 300 && !spawner.FlyingCoins().empty(); ++i) Step();
        // A fatal failure in a helper only leaves the helper. The test goes on, and its own checks
        // on the payments still run.
        ASSERT_TRUE(spawner.FlyingCoins().empty());
    }
    int Total() const {
        return std::accumulate(paid.begin(), paid.end(), 0, [](int sum, const auto& p) { return sum + p.second; });
    }
    // Gives a position in screen pixels, unlike LocalPosition, which is in the spawner's space.
    static Vector2 ScreenCentreOf(const Coin& coin) { return Engine::UI::RectTransform::ScreenRectOf(coin.gameObject()).Center(); }

    TestSupport::TempContent content{"coins"};
    Engine::Runtime rt;
    Engine::GameObject* hud = nullptr;
    int frame = 0;
    std::vector<std::pair<int, int>> paid;   // (frame, amount) of every payment
};

TEST_F(CoinSpawnerTest, ABurstWorthATotalPaysExactlyThatTotalWhateverTheCountAndRemainder) {
    CoinSpawner& spawner = MakeHud();
    struct Case {
        int total, maxCoins;
        int coins;   // spawned
    };
    // The count is the smaller of the total and the limit, but a positive total gets at least one
    // coin, so 8 with a limit of 0 or -3 is a single coin worth 8. A total of zero or less spawns
    // nothing. 37 over 10 gives seven coins of 4 and three of 3; 100 over 7 gives two of 15 and
    // five of 14.
    for (const Case c : {Case{10, 10, 10}, {37, 10, 10}, {5, 10, 5}, {1, 3, 1}, {100, 7, 7}, {999, 1, 1}, {8, 0, 1},
                         {8, -3, 1}, {0, 5, 0}, {-4, 5, 0}}) {
        for (const bool gravity : {true, false}) {
            SCOPED_TRACE(std::to_string(c.total) + " over " + std::to_string(c.maxCoins) + (gravity ? " with gravity" : ""));
            // The spawner is shared by all cases, so the payments of the previous one must go
            // before the new ones are added up.
            paid.clear();
            spawner.SpawnCoinsWorth(Vector3(0.0f), c.total, c.maxCoins, false, gravity, false);
            const std::vector<Coin*> coins = spawner.FlyingCoins();
            ASSERT_EQ(static_cast<int>(coins.size()), c.coins);
            if (!coins.empty()) {
                const auto [lo, hi] = std::minmax_element(coins.begin(), coins.end(),
                                                          [](Coin* a, Coin* b) { return a->AddAmount() < b->AddAmount(); });
                // Together with the exact total, a spread of at most one leaves a single way to
                // share the value out: the remainder goes one by one to some of the coins.
                EXPECT_LE((*hi)->AddAmount() - (*lo)->AddAmount(), 1);
            }
            StepUntilLanded(spawner);
            EXPECT_EQ(Total(), std::max(c.total, 0));
            EXPECT_EQ(static_cast<int>(paid.size()), c.coins);
        }
    }
}

TEST_F(CoinSpawnerTest, TenCoinsOfOneEachPayOneAtATimeAndOnlyWhenTheyArrive) {
    CoinSpawner& spawner = MakeHud();
    // With an amount of -1 each coin is worth one, so ten coins pay ten.
    spawner.SpawnCoins(Vector3(0.0f), 10, -1, false, true, false);
    // 12 frames are 0.2 s, well short of the shortest flight.
    Step(12);   // the burst lasts at least 0.1 s and the flight 0.5 s: nothing has arrived yet
    EXPECT_TRUE(paid.empty());
    StepUntilLanded(spawner);
    ASSERT_EQ(paid.size(), 10u);
    EXPECT_EQ(Total(), 10);
    std::map<int, int> perFrame;
    // Adds up the payments by frame. A burst that landed all at once would leave a single entry
    // here and fail the check below.
    for (const auto& [f, amount] : paid) perFrame[f] += amount;
    EXPECT_GT(perFrame.size(), 1u) << "the coins of a burst arrive at their own times";
    // Each coin pays once: a later frame pays nothing.
    Step(30);
    EXPECT_EQ(Total(), 10);
}

TEST_F(CoinSpawnerTest, WithoutGravityEveryCoinFliesStraightToTheCounterInHalfASecond) {
    CoinSpawner& spawner = MakeHud();
    spawner.SpawnCoins(Vector3(0.0f), 3, 2, false, false, false);
    // Coins start at the origin of the spawner's space, so a coin's position divided by this point
    // is the share of the way it has flown.
    const Vector3 target = spawner.TargetPoint();
    // The counter's centre, in the spawner's space: right of and above the centre (y grows downwards).
    EXPECT_GT(target.x, 0.0f);
    EXPECT_LT(target.y, 0.0f);
    // 15 frames are 0.25 s, half of the flight. Being halfway on both axes at that time shows a
    // straight path at an even speed.
    Step(15);
    for (Coin* coin : spawner.FlyingCoins()) {
        const Vector3 at = coin->LocalPosition();
        EXPECT_NEAR(at.x / target.x, 0.5f, 0.02f);
        EXPECT_NEAR(at.y / target.y, 0.5f, 0.02f);
    }
    Step(14);   // 29 frames: still short of the counter
    EXPECT_TRUE(paid.empty());
    // Checks at 29 and 31 frames, about 0.483 s and 0.517 s, and leaves out frame 30, where
    // rounding in the summed time could put the landing on either side.
    Step(2);    // 31 frames: past half a second
    EXPECT_EQ(Total(), 6);
    EXPECT_EQ(paid.size(), 3u);
}

TEST_F(CoinSpawnerTest, ABurstStartsWhereTheWorldPointIsSeenOrAtTheScreensCentreWithoutACamera) {
    {
        SCOPED_TRACE("no camera");
        CoinSpawner& spawner = MakeHud();
        spawner.SpawnCoins(Vector3(3, 2, 5), 1, 1, true, false, false);
        ASSERT_EQ(spawner.FlyingCoins().size(), 1u);
        // Read before any step, so this is the exact starting point: the middle of the spawner,
        // which covers the whole screen.
        EXPECT_EQ(spawner.FlyingCoins()[0]->LocalPosition(), Vector3(0.0f));
        Step(1);
        const Vector2 seen = ScreenCentreOf(*spawner.FlyingCoins()[0]);
        EXPECT_LT(glm::distance(seen, Vector2(270, 480)), 40.0f) << "within a frame's flight of the screen's centre";
        StepUntilLanded(spawner);
        EXPECT_EQ(Total(), 1);
        // The first interface goes before the camera block builds its own, so the two do not
        // overlap.
        Engine::Scene::Destroy(hud);
        Step(1);
    }
    {
        SCOPED_TRACE("a camera");
        rt.GetScene().Instantiate("Camera");
        CoinSpawner& spawner = MakeHud();
        const Vector3 world(3, 2, 5);
        spawner.SpawnCoins(world, 1, 1, true, true, false);
        // On the screen (540x960, half the interface's reference size) exactly where the point is seen.
        const Vector3 expected = Engine::Camera::Main()->WorldToScreenPoint(world);
        // No frame is stepped between the spawn and this reading, so the coin has not moved and
        // half a pixel of tolerance is enough.
        const Vector2 seen = ScreenCentreOf(*spawner.FlyingCoins()[0]);
        EXPECT_NEAR(seen.x, expected.x, 0.5f);
        EXPECT_NEAR(seen.y, expected.y, 0.5f);
    }
}

TEST_F(CoinSpawnerTest, CoinsShowTheCurrentProfilesPictureTheFirstOneOrTheirOwn) {
    struct Case {
        const char* what;
        std::string fields;
        const char* sprite;
    };
    const std::vector<Case> cases = {
        {"the current type", R"("currentCoinType": "StarCoin", "coinProfileList": [
            {"coinType": "Dollar", "coinSprite": "icon:coin"}, {"coinType": "StarCoin", "coinSprite": "circle"}])", "circle"},
        {"no profile of the current type: the first", R"("currentCoinType": "BlueDiamond", "coinProfileList": [
            {"coinType": "Dollar", "coinSprite": "icon:coin"}, {"coinType": "StarCoin", "coinSprite": "circle"}])", "icon:coin"},
        {"no profile at all: the template's own", R"("currentCoinType": "Dollar", "coinProfileList": [])", "rounded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The asset is rewritten before the interface is made, so the new spawner gets this case's
        // profiles.
        Profiles(c.fields);
        CoinSpawner& spawner = MakeHud();
        spawner.SpawnCoins(Vector3(0.0f), 2, 1, false, true, true);
        for (Coin* coin : spawner.FlyingCoins()) EXPECT_EQ(coin->gameObject().GetComponent<Engine::UI::Image>()->sprite, c.sprite);
        StepUntilLanded(spawner);
        Engine::Scene::Destroy(hud);
        Step(1);
    }
    // Payments are kept across the cases: three cases of two coins worth one each make 6, so the
    // choice of picture does not change what is paid.
    EXPECT_EQ(Total(), 6);
}

TEST_F(CoinSpawnerTest, ALevelLoadTakesTheCoinsStillFlyingAwayUnpaid) {
    CoinSpawner& spawner = MakeHud();
    spawner.SpawnCoins(Vector3(0.0f), 5, 3, false, false, false);
    // 10 frames are a sixth of a second, so all five coins are still on their way when the load
    // comes.
    Step(10);
    ReactiveSystem::ReactiveMessageHelper::DisposeLevelSubscriptions();   // what a level load does first
    // The coins must be gone as soon as the call returns, without a frame in between.
    EXPECT_TRUE(spawner.FlyingCoins().empty());
    // A full second is twice the flight time, so a coin that had survived the load would have paid
    // by now.
    Step(60);
    EXPECT_TRUE(paid.empty());

    // Bursts of the next level fly and pay as before, and the next load takes them too.
    spawner.SpawnCoins(Vector3(0.0f), 2, 4, false, false, false);
    StepUntilLanded(spawner);
    // Just the two new coins worth 4 count; the first burst's 5 x 3 = 15 must not turn up late.
    EXPECT_EQ(Total(), 8);
    spawner.SpawnCoins(Vector3(0.0f), 2, 4, false, false, false);
    // This load comes before the burst has had a single frame. It also shows that the spawner
    // listens again after the first load dropped its subscription; otherwise the total would reach
    // 16.
    ReactiveSystem::ReactiveMessageHelper::DisposeLevelSubscriptions();
    Step(60);
    EXPECT_EQ(Total(), 8);
}

TEST_F(CoinSpawnerTest, ASpawnerWithoutACoinTemplateOrCounterIsAContentError) {
    // Four mistakes in one template: the spawner lacks its blueprint and its counter, and the
    // loose coin's object has neither a RectTransform nor an Image.
    content.Write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Canvas"}], "children": [
        {"name": "Spawner", "components": [{"type": "RectTransform"}, {"type": "CoinSpawner"}]},
        {"name": "Loose", "components": [{"type": "Coin"}]}]})");
    std::string all;
    try {
        rt.GetScene().Instantiate("Bad");
    } catch (const Engine::ContentError& e) {
        // Joins the messages so that each check can look for its own text whatever the order. If
        // nothing is thrown, the text stays empty and the four checks fail, so the try block needs
        // no failure of its own.
        for (const auto& m : e.Errors()) all += m + "\n";
    }
    EXPECT_NE(all.find("coinBlueprint: coinBlueprint is not set"), std::string::npos) << all;
    EXPECT_NE(all.find("coinText: coinText is not set"), std::string::npos) << all;
    EXPECT_NE(all.find("a coin needs a RectTransform on its object"), std::string::npos) << all;
    EXPECT_NE(all.find("a coin needs an Image on its object"), std::string::npos) << all;
}

}  // namespace
