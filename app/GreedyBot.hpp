// A bot that plays for the most it can get: it starts each run, then keeps a finger down and steers the
// figure towards the lane across the road that gains the run the most in the stretch ahead (doors and
// pick-ups worth having, targets for the wheel) and away from what costs (obstacles, negative doors). In
// the bonus section it steers back to the middle, where the hands clear the walls best. When a level ends
// it presses the panel's button like every bot.
#pragma once
#include "app/Bot.hpp"

namespace App {

class GreedyBot final : public Bot {
public:
    float RoadAhead() const override { return 18.0f; }
    // The road ahead while running; in the bonus section only where the figure is (it steers back to the
    // middle); nothing while no run goes on.
    RoadNeed ReadsRoad(OrvaneCore::Managers::GameState state) const override;
    void Act(const BotView& view, InputSink& input) override;

    // The lane it heads for: the x in [-reach, reach] whose strip of road ahead is worth most, nearer
    // things counting more; of equal lanes the one nearest the figure.
    static float BestLane(const RoadView& road);

private:
    PanelPresser _panel;
    bool _down = false;
    Engine::Vector2 _at{0.0f};
};

// The greedy bot that spends its money: on the start screen before each run it taps the cheapest upgrade
// card it can afford, again and again while one is left, and then plays the run as the greedy bot does.
class GreedyBuyerBot final : public Bot {
public:
    float RoadAhead() const override { return _play.RoadAhead(); }
    RoadNeed ReadsRoad(OrvaneCore::Managers::GameState state) const override { return _play.ReadsRoad(state); }
    bool ReadsUpgrades() const override { return true; }
    void Act(const BotView& view, InputSink& input) override;

    // The card it would buy: the cheapest one a tap buys now (the first shown of equal prices); nullptr
    // when none.
    static const UpgradeCard* Cheapest(const std::vector<UpgradeCard>& cards);

    // Frames it lets pass after a tap before it looks again, so the cards show the new money and prices.
    static constexpr int kSettleFrames = 3;
    // Taps in a row that took no money before it gives up buying until the next start screen.
    static constexpr int kMaxIdleTaps = 3;

private:
    GreedyBot _play;
    bool _tapDown = false;       // its finger is on a card
    Engine::Vector2 _tapAt{0.0f};
    float _moneyAtTap = 0.0f;
    int _settle = 0;
    int _idleTaps = 0;
    bool _shopping = true;       // still buying on this start screen
};

}  // namespace App
