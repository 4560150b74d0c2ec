#include "app/GreedyBot.hpp"

#include <algorithm>
#include <cmath>

#include "app/RoadSense.hpp"

namespace App {

float GreedyBot::BestLane(const RoadView& road) {
    constexpr int kLanes = 16;
    float best = road.runner.x, bestScore = -1e30f;
    for (int i = 0; i <= kLanes; ++i) {
        const float x = road.reach * (2.0f * static_cast<float>(i) / kLanes - 1.0f);
        float score = 0.0f;
        for (const RoadItem& item : road.items) {
            // A lane counts an item by how much of the figure's width runs through it: a lane that only
            // grazes a door may miss it.
            const float overlap = std::min(x + road.halfWidth, item.maxX) - std::max(x - road.halfWidth, item.minX);
            if (overlap <= 0.0f) continue;
            const float share = std::min(1.0f, overlap / std::max(1e-3f, 2.0f * road.halfWidth));
            const float distance = std::max(0.0f, item.z - road.runner.z);
            score += share * item.value / (1.0f + 0.25f * distance);
        }
        // A small pull to stay put keeps the figure from wandering between lanes of equal worth.
        score -= 0.01f * std::fabs(x - road.runner.x);
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    return best;
}

Bot::RoadNeed GreedyBot::ReadsRoad(OrvaneCore::Managers::GameState state) const {
    using OrvaneCore::Managers::GameState;
    if (state == GameState::InGame) return RoadNeed::Ahead;
    return state == GameState::Bonus ? RoadNeed::Figure : RoadNeed::None;
}

void GreedyBot::Act(const BotView& view, InputSink& input) {
    using OrvaneCore::Managers::GameState;
    if (_panel.Act(view, input, _down, _at)) return;
    const bool bonus = view.state == GameState::Bonus;
    const bool running = view.state == GameState::InGame || bonus;
    if (!running) {
        if (_down) {
            input.Up(0, _at);
            _down = false;
        } else if (view.state == GameState::Init) {
            // The tap that starts the run is the steering finger's first touch.
            _at = Engine::Vector2(view.screenSize.x * 0.5f, view.screenSize.y * 0.62f);
            input.Down(0, _at);
            _down = true;
        }
        return;
    }
    if (!view.road) return;
    // In the bonus section the wheel's throws clear the middle of a wall best (measured against aiming at
    // the weak column at the side): the figure goes back there.
    const float target = bonus ? 0.0f : BestLane(*view.road);
    const float error = target - view.road->runner.x;
    if (!_down) {
        _at = Engine::Vector2(view.screenSize.x * 0.5f, view.screenSize.y * 0.62f);
        input.Down(0, _at);
        _down = true;
        return;
    }
    // The finger's travel moves the figure; a step in proportion to the distance left, capped, settles
    // without overshoot at any frame rate the runner uses.
    const float perUnit = view.screenSize.x * 0.25f;
    const float step = std::clamp(error * perUnit * 0.2f, -view.screenSize.x * 0.03f, view.screenSize.x * 0.03f);
    if (std::fabs(error) < 0.02f) return;
    Engine::Vector2 next = _at + Engine::Vector2(step, 0.0f);
    if (next.x < view.screenSize.x * 0.05f || next.x > view.screenSize.x * 0.95f) {
        // Out of room on the screen: lift and put the finger back in the middle (the figure stays).
        input.Up(0, _at);
        _down = false;
        return;
    }
    _at = next;
    input.Move(0, _at);
}

const UpgradeCard* GreedyBuyerBot::Cheapest(const std::vector<UpgradeCard>& cards) {
    const UpgradeCard* best = nullptr;
    for (const UpgradeCard& card : cards)
        if (card.canBuy && (!best || card.price < best->price)) best = &card;
    return best;
}

void GreedyBuyerBot::Act(const BotView& view, InputSink& input) {
    using OrvaneCore::Managers::GameState;
    if (view.state != GameState::Init || view.panelButton) {
        // The next start screen is a new chance to buy. A tap still down is lifted first.
        if (_tapDown) {
            input.Up(0, _tapAt);
            _tapDown = false;
            return;
        }
        _shopping = true;
        _idleTaps = 0;
        _settle = 0;
        _play.Act(view, input);
        return;
    }
    if (_tapDown) {
        // The lift completes the tap: the card sells its level then.
        input.Up(0, _tapAt);
        _tapDown = false;
        _settle = kSettleFrames;
        return;
    }
    if (_settle > 0) {
        if (--_settle > 0) return;
        // A tap that took no money bought nothing (something covered the card): after a few, it stops.
        _idleTaps = view.money < _moneyAtTap ? 0 : _idleTaps + 1;
        if (_idleTaps >= kMaxIdleTaps) _shopping = false;
    }
    if (_shopping) {
        if (const UpgradeCard* card = Cheapest(view.upgradeCards)) {
            _tapAt = card->centre;
            _moneyAtTap = view.money;
            input.Down(0, _tapAt);
            _tapDown = true;
            return;
        }
        _shopping = false;
    }
    _play.Act(view, input);
}

}  // namespace App
