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
    void Act(const BotView& view, InputSink& input) override;

    // The lane it heads for: the x in [-reach, reach] whose strip of road ahead is worth most, nearer
    // things counting more; of equal lanes the one nearest the figure.
    static float BestLane(const RoadView& road);

private:
    PanelPresser _panel;
    bool _down = false;
    Engine::Vector2 _at{0.0f};
};

}  // namespace App
