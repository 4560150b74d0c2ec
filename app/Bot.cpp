#include "app/Bot.hpp"

#include "app/RandomBot.hpp"
#include "engine/Input.hpp"

namespace App {

void EngineInputSink::Down(int finger, Engine::Vector2 p) { Engine::Input::FingerDown(finger, p); }
void EngineInputSink::Move(int finger, Engine::Vector2 p) { Engine::Input::FingerMove(finger, p); }
void EngineInputSink::Up(int finger, Engine::Vector2 p) { Engine::Input::FingerUp(finger, p); }

namespace {
class NoBot final : public Bot {
public:
    void Act(const BotView&, InputSink&) override {}
};

struct BotEntry {
    const char* name;
    std::unique_ptr<Bot> (*make)(uint64_t seed);
};
// "straight" and "greedy" (steering along the road, chasing the best door) join here once the player and
// the road can be read.
const BotEntry kBots[] = {
    {"none", [](uint64_t) -> std::unique_ptr<Bot> { return std::make_unique<NoBot>(); }},
    {"random", [](uint64_t seed) -> std::unique_ptr<Bot> { return std::make_unique<RandomBot>(seed); }},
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
