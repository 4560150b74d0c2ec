// Input that does not come from a script: window points on high-density or resized windows become game
// pixels, the random bot's touches are reproducible, paired and kept inside the play area, and every playing
// bot presses the level-end panel's button once; the greedy bot steers for the lane worth most.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/GreedyBot.hpp"
#include "app/RandomBot.hpp"
#include "app/render/Viewport.hpp"

namespace {

TEST(Viewport, WindowPointsBecomeGamePixels) {
    struct Case {
        Render::Viewport view;
        Engine::Vector2 window, game;
    };
    const Case cases[] = {
        {{540, 960, 540, 960}, {270, 600}, {270, 600}},       // one pixel per point
        {{540, 960, 1080, 1920}, {270, 600}, {540, 1200}},    // a high-density display
        {{300, 400, 600, 800}, {-10, 500}, {-20, 1000}},      // a drag that left the window keeps going
        {{0, 0, 540, 960}, {5, 5}, {5, 5}},                    // a minimised window reports no size
    };
    for (const Case& c : cases) EXPECT_EQ(c.view.WindowToGame(c.window), c.game);
    Render::Viewport touch{540, 960, 1080, 1920};
    EXPECT_EQ(touch.NormalizedToGame({0.5f, 0.25f}), Engine::Vector2(540, 480));
    EXPECT_EQ(touch.WindowToGame({NAN, 10}), Engine::Vector2(0, 20));
}

struct Recorder : App::InputSink {
    struct Event {
        char kind;
        int finger;
        Engine::Vector2 at;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
    void Down(int f, Engine::Vector2 p) override { events.push_back({'d', f, p}); }
    void Move(int f, Engine::Vector2 p) override { events.push_back({'m', f, p}); }
    void Up(int f, Engine::Vector2 p) override { events.push_back({'u', f, p}); }
};

std::vector<Recorder::Event> Play(uint64_t seed, int frames) {
    auto bot = App::MakeBot("random", seed);
    Recorder rec;
    App::BotView view;
    for (int f = 0; f < frames; ++f) {
        view.frame = f;
        bot->Act(view, rec);
    }
    return rec.events;
}

TEST(RandomBot, TheSameSeedPlaysTheSameTouchesInsideThePlayArea) {
    const auto a = Play(7, 3000), b = Play(7, 3000), c = Play(8, 3000);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    int downs = 0, moves = 0;
    bool held = false;
    for (const auto& e : a) {
        EXPECT_GE(e.at.x, App::RandomBot::kLeft * 540 - 0.01f);
        EXPECT_LE(e.at.x, App::RandomBot::kRight * 540 + 0.01f);
        EXPECT_GE(e.at.y, App::RandomBot::kTop * 960 - 0.01f);
        EXPECT_LE(e.at.y, App::RandomBot::kBottom * 960 + 0.01f);
        // Every touch goes down, maybe moves, and comes up before the next one.
        if (e.kind == 'd') {
            EXPECT_FALSE(held);
            held = true;
            ++downs;
        } else {
            EXPECT_TRUE(held);
        }
        if (e.kind == 'm') ++moves;
        if (e.kind == 'u') held = false;
    }
    EXPECT_GT(downs, 40);   // about one touch every 30 frames
    EXPECT_GT(moves, downs);
    EXPECT_FALSE(Play(7, 60).empty());   // it starts playing within the first second
}

TEST(Bots, APlayingBotPressesTheLevelEndPanelsButtonOnceAndPlaysOnAfterIt) {
    using OrvaneCore::Managers::GameState;
    const Engine::Vector2 button(270.0f, 671.0f);
    for (const char* name : {"straight", "random", "greedy", "greedy-buyer"}) {
        // 0..199 playing, 200..259 the panel is up, 260.. the next level waits for its tap.
        for (int panelAt : {200, 203, 217}) {   // different moments of the bot's own touches
            auto bot = App::MakeBot(name, 3);
            Recorder rec;
            App::BotView view;
            size_t panelEvents = 0;
            for (int f = 0; f < 320; ++f) {
                view.frame = f;
                const bool panelUp = f >= panelAt && f < panelAt + 60;
                view.state = f < 5 || f >= panelAt + 60 ? GameState::Init : panelUp ? GameState::Finished : GameState::InGame;
                view.panelButton = panelUp ? std::optional(button) : std::nullopt;
                if (f == panelAt) panelEvents = rec.events.size();
                bot->Act(view, rec);
                if (f == panelAt + 59) {
                    // While the panel is up: at most the lift of a touch begun before it, then one press of the
                    // button, and nothing else.
                    std::vector<Recorder::Event> during(rec.events.begin() + static_cast<long>(panelEvents), rec.events.end());
                    if (!during.empty() && during.front().kind == 'u' && during.front().at != button) during.erase(during.begin());
                    const std::vector<Recorder::Event> press = {{'d', 0, button}, {'u', 0, button}};
                    EXPECT_EQ(during, press) << name << " panel at frame " << panelAt;
                    panelEvents = rec.events.size();
                }
            }
            ASSERT_GT(rec.events.size(), panelEvents) << name << " goes on playing after the panel";
            EXPECT_EQ(rec.events[panelEvents].kind, 'd') << name;
        }
    }
}

TEST(GreedyBot, HeadsForTheLaneWorthMostAhead) {
    struct Case {
        const char* what;
        float runnerX;
        std::vector<App::RoadItem> items;
        float lane;   // expected, within a lane's width
    };
    const std::vector<Case> cases = {
        {"nothing ahead: stays", 0.5f, {}, 0.5f},
        {"a door on the right", 0.0f, {{1.0f, 1.6f, 10.0f, 3.0f}}, 1.3f},
        {"an obstacle in the middle: steps aside to the nearer side", 0.3f, {{-0.5f, 0.5f, 5.0f, -5.0f}}, 0.8f},
        {"the nearer of two equal doors", 0.0f, {{-1.6f, -1.0f, 4.0f, 2.0f}, {1.0f, 1.6f, 12.0f, 2.0f}}, -1.3f},
        {"a door worth more than the obstacle in front of it costs", 0.0f,
         {{-1.6f, -1.0f, 3.0f, -1.0f}, {-1.6f, -1.0f, 6.0f, 5.0f}}, -1.3f},
        {"a hand door that raises two weak arms over a coin door of 3", 0.0f,
         {{-1.6f, -1.0f, 8.0f, App::HandDoorWorth(3, 2, std::vector{1, 1, 2})}, {1.0f, 1.6f, 8.0f, 2.5f}}, -1.3f},
        {"a hand door weaker than the arms: goes round it on the nearer side", 0.2f,
         {{-0.6f, 0.6f, 4.0f, App::HandDoorWorth(1, 2, std::vector{3, 3, 3})}}, 1.0f},
    };
    for (const Case& c : cases) {
        App::RoadView road;
        road.runner = {c.runnerX, 0.0f, 0.0f};
        road.reach = 1.6f;
        road.halfWidth = 0.3f;
        road.items = c.items;
        EXPECT_NEAR(App::GreedyBot::BestLane(road), c.lane, 0.3f) << c.what;
    }
}

TEST(GreedyBot, AHandDoorIsWorthTheLevelsItsHandsGiveTheWeakestArms) {
    struct Case {
        const char* what;
        int doorLevel, handCount;
        std::vector<int> arms;
        float worth;
    };
    const Case cases[] = {
        {"two hands of 3 for arms of 1 and 1: four levels", 3, 2, {2, 1, 1}, 10.0f},
        {"the weakest arms get them, whatever the wheel's order", 3, 1, {3, 3, 1}, 6.0f},
        {"more hands than arms: every arm", 2, 5, {1, 1}, 6.0f},
        {"a door of the arms' own level changes nothing", 2, 2, {2, 2, 2}, 0.0f},
        {"weaker hands than the arms hold cost", 1, 1, {2, 4}, -3.0f},
        {"no arms, nothing to gain", 5, 1, {}, 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(App::HandDoorWorth(c.doorLevel, c.handCount, c.arms), c.worth) << c.what;
}

// The start screen as the buying bot sees it: four cards, and money that a purchase lowers by the price.
struct Shop {
    explicit Shop(float holds) : money(holds) {}
    float money;
    std::vector<App::UpgradeCard> cards = {{"FireRate", {60, 800}, 75, false},
                                           {"Range", {200, 800}, 50, false},
                                           {"HandLevel", {340, 800}, 100, false},
                                           {"Income", {480, 800}, 50, false}};
    bool sells = true;   // false: something covers the cards and taps buy nothing

    void Show(App::BotView& view) {
        for (auto& card : cards) card.canBuy = card.price <= money;
        view.money = money;
        view.upgradeCards = cards;
    }
    // A tap that went down and came up on a card buys it, at a price a quarter higher next time.
    void Tapped(const Recorder::Event& down, const Recorder::Event& up) {
        for (auto& card : cards)
            if (sells && down.at == card.centre && up.at == card.centre && card.price <= money) {
                money -= card.price;
                card.price *= 1.25f;
                bought.push_back(card.name);
            }
    }
    std::vector<std::string> bought;
};

// Plays the start screen for `frames` frames; returns the touches of the frames after the shopping.
std::vector<Recorder::Event> Shopping(Shop& shop, int frames) {
    auto bot = App::MakeBot("greedy-buyer", 1);
    EXPECT_TRUE(bot->ReadsUpgrades());
    Recorder rec;
    App::BotView view;
    view.state = OrvaneCore::Managers::GameState::Init;
    std::vector<Recorder::Event> afterShop;
    for (int f = 0; f < frames; ++f) {
        shop.Show(view);
        const size_t before = rec.events.size();
        bot->Act(view, rec);
        for (size_t i = before; i < rec.events.size(); ++i) {
            const auto& e = rec.events[i];
            const bool onCard = std::any_of(shop.cards.begin(), shop.cards.end(), [&](const auto& c) { return c.centre == e.at; });
            if (e.kind == 'u' && i > 0 && rec.events[i - 1].kind == 'd' && onCard) shop.Tapped(rec.events[i - 1], e);
            if (!onCard) afterShop.push_back(e);
        }
    }
    return afterShop;
}

TEST(GreedyBuyerBot, BuysTheCheapestCardItCanAffordUntilNoneIsLeftAndThenStartsTheRun) {
    Shop shop(230.0f);
    const auto afterShop = Shopping(shop, 120);
    // 50 Range, 50 Income (the first shown of equal prices is Range), then 62.5 for either: Range again;
    // 67.5 left, and Income at 62.5 once more leaves 5.
    const std::vector<std::string> expected = {"Range", "Income", "Range", "Income"};
    EXPECT_EQ(shop.bought, expected);
    EXPECT_NEAR(shop.money, 5.0f, 1e-3f);
    ASSERT_FALSE(afterShop.empty()) << "it starts the run when nothing is left to buy";
    EXPECT_EQ(afterShop.front().kind, 'd');
    EXPECT_GT(afterShop.front().at.y, 500.0f);
    EXPECT_LT(afterShop.front().at.y, 700.0f) << "the starting tap is on the play area, clear of the cards";

    Shop poor(40.0f);
    EXPECT_FALSE(Shopping(poor, 5).empty()) << "with nothing affordable it starts at once";
    EXPECT_TRUE(poor.bought.empty());
}

TEST(GreedyBuyerBot, StopsTappingCardsThatTakeNoMoneyAndPlays) {
    Shop covered(500.0f);
    covered.sells = false;
    const auto afterShop = Shopping(covered, 200);
    EXPECT_TRUE(covered.bought.empty());
    ASSERT_FALSE(afterShop.empty()) << "after a few taps that bought nothing it plays instead of tapping for ever";
    EXPECT_EQ(afterShop.front().kind, 'd');
}

TEST(GreedyBot, SteersTheFigureWithOneHeldFingerAndBackToTheMiddleInTheBonusSection) {
    using OrvaneCore::Managers::GameState;
    auto bot = App::MakeBot("greedy", 1);
    ASSERT_TRUE(bot);
    EXPECT_GT(bot->RoadAhead(), 0.0f);
    Recorder rec;
    App::BotView view;
    view.state = GameState::Init;
    bot->Act(view, rec);   // the starting touch
    view.state = GameState::InGame;
    App::RoadView road;
    road.reach = 1.6f;
    road.items = {{1.0f, 1.6f, 8.0f, 3.0f}};
    view.road = road;
    for (int f = 0; f < 5; ++f) bot->Act(view, rec);
    ASSERT_GE(rec.events.size(), 2u);
    EXPECT_EQ(rec.events.front().kind, 'd');
    EXPECT_EQ(rec.events.back().kind, 'm');
    EXPECT_GT(rec.events.back().at.x, rec.events.front().at.x) << "the finger travels right, towards the door";
    // In the bonus section the door no longer counts: a figure right of the middle is steered back left.
    view.state = GameState::Bonus;
    view.road->runner.x = 1.0f;
    const float before = rec.events.back().at.x;
    bot->Act(view, rec);
    EXPECT_EQ(rec.events.back().kind, 'm');
    EXPECT_LT(rec.events.back().at.x, before);
    view.state = GameState::Finished;
    bot->Act(view, rec);
    EXPECT_EQ(rec.events.back().kind, 'u') << "the finger comes up when the run is over";
}

TEST(RandomBot, UnknownNamesMakeNoBot) {
    EXPECT_EQ(App::MakeBot("greedy-ish", 1), nullptr);
    ASSERT_NE(App::MakeBot("none", 1), nullptr);
    Recorder rec;
    App::MakeBot("none", 1)->Act({}, rec);
    EXPECT_TRUE(rec.events.empty());
}

}  // namespace
