#include "app/Bot.hpp"

#include "app/GreedyBot.hpp"
#include "app/RandomBot.hpp"
#include "engine/services/Input.hpp"

namespace App {

void EngineInputSink::Down(int finger, Engine::Vector2 p) { Engine::Input::FingerDown(finger, p); }
void EngineInputSink::Move(int finger, Engine::Vector2 p) { Engine::Input::FingerMove(finger, p); }
void EngineInputSink::Up(int finger, Engine::Vector2 p) { Engine::Input::FingerUp(finger, p); }

bool PanelPresser::Act(const BotView& view, InputSink& input, bool& fingerDown, Engine::Vector2& at) {
    if (!view.panelButton) {
        _pressed = false;
        return false;
    }
    if (fingerDown) {
        // A touch begun before the panel came up ends first; after the press this is the press's lift.
        input.Up(0, at);
        fingerDown = false;
    } else if (!_pressed) {
        // One press: a second would start a second level load while the screen fades.
        at = *view.panelButton;
        input.Down(0, at);
        fingerDown = true;
        _pressed = true;
    }
    return true;
}

std::optional<RoadView> SenseRoadFor(const Bot& bot, OrvaneCore::Managers::GameState state, const Engine::Scene& scene) {
    switch (bot.ReadsRoad(state)) {
        case Bot::RoadNeed::None: return std::nullopt;
        case Bot::RoadNeed::Figure: return SenseRoad(scene, 0.0f);
        case Bot::RoadNeed::Ahead: return SenseRoad(scene, bot.RoadAhead());
    }
    return std::nullopt;
}

namespace {
class NoBot final : public Bot {
public:
    void Act(const BotView&, InputSink&) override {}
};

// Starts each run with one tap on the play area and then keeps its hands off: the figure runs straight on.
// When the level ends it presses the panel's button, so the next run starts.
class StraightBot final : public Bot {
public:
    void Act(const BotView& view, InputSink& input) override {
        if (_panel.Act(view, input, _down, _at)) return;
        if (_down) {
            input.Up(0, _at);
            _down = false;
            return;
        }
        if (view.state == OrvaneCore::Managers::GameState::Init) {
            _at = Engine::Vector2(view.screenSize.x * 0.5f, view.screenSize.y * 0.62f);
            input.Down(0, _at);
            _down = true;
        }
    }

private:
    PanelPresser _panel;
    bool _down = false;
    Engine::Vector2 _at{0.0f};
};

struct BotEntry {
    const char* name;
    std::unique_ptr<Bot> (*make)(uint64_t seed);
};
const BotEntry kBots[] = {
    {"greedy", [](uint64_t) -> std::unique_ptr<Bot> { return std::make_unique<GreedyBot>(); }},
    {"greedy-buyer", [](uint64_t) -> std::unique_ptr<Bot> { return std::make_unique<GreedyBuyerBot>(); }},
    {"none", [](uint64_t) -> std::unique_ptr<Bot> { return std::make_unique<NoBot>(); }},
    {"random", [](uint64_t seed) -> std::unique_ptr<Bot> { return std::make_unique<RandomBot>(seed); }},
    {"straight", [](uint64_t) -> std::unique_ptr<Bot> { return std::make_unique<StraightBot>(); }},
};
}  // namespace

const std::vector<std::string>& BotNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& b : kBots) n.emplace_back(b.name);
        return n;
    }();
    return names;
}

std::unique_ptr<Bot> MakeBot(std::string_view name, uint64_t seed) {
    for (const auto& b : kBots)
        if (name == b.name) return b.make(seed);
    return nullptr;
}

}  // namespace App
