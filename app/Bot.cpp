#include "app/Bot.hpp"

#include "app/RandomBot.hpp"
#include "engine/services/Input.hpp"

namespace App {

void EngineInputSink::Down(int finger, Engine::Vector2 p) { Engine::Input::FingerDown(finger, p); }
void EngineInputSink::Move(int finger, Engine::Vector2 p) { Engine::Input::FingerMove(finger, p); }
void EngineInputSink::Up(int finger, Engine::Vector2 p) { Engine::Input::FingerUp(finger, p); }

namespace {
class NoBot final : public Bot {
public:
    void Act(const BotView&, InputSink&) override {}
};

// Starts each run with one tap on the play area and then keeps its hands off: the figure runs straight on.
class StraightBot final : public Bot {
public:
    void Act(const BotView& view, InputSink& input) override {
        const Engine::Vector2 playArea(view.screenSize.x * 0.5f, view.screenSize.y * 0.62f);
        if (_pressed) {
            input.Up(0, playArea);
            _pressed = false;
            return;
        }
        if (view.state == OrvaneCore::Managers::GameState::Init) {
            input.Down(0, playArea);
            _pressed = true;
        }
    }

private:
    bool _pressed = false;
};

struct BotEntry {
    const char* name;
    std::unique_ptr<Bot> (*make)(uint64_t seed);
};
// "greedy" (steering for the best door) joins here once doors exist.
const BotEntry kBots[] = {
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
