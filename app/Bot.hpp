// Players that are programs: each frame a bot looks at what the game shows and answers with finger input,
// through the same path a person's touches take. `--bot` picks one by name; new bots join the table in
// Bot.cpp.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "framework/core/GameState.hpp"

namespace App {

// What a bot may look at before a frame.
struct BotView {
    int frame = 0;                        // frames stepped so far
    Engine::Vector2 screenSize{540.0f, 960.0f};
    OrvaneCore::Managers::GameState state = OrvaneCore::Managers::GameState::GameStarted;
};

// Where a bot's touches go (Engine::Input in a run; a recorder in tests).
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void Down(int finger, Engine::Vector2 position) = 0;
    virtual void Move(int finger, Engine::Vector2 position) = 0;
    virtual void Up(int finger, Engine::Vector2 position) = 0;
};

// Feeds Engine::Input.
class EngineInputSink final : public InputSink {
public:
    void Down(int finger, Engine::Vector2 position) override;
    void Move(int finger, Engine::Vector2 position) override;
    void Up(int finger, Engine::Vector2 position) override;
};

class Bot {
public:
    virtual ~Bot() = default;
    // Called once before each frame.
    virtual void Act(const BotView& view, InputSink& input) = 0;
};

// The names --bot accepts.
const std::vector<std::string>& BotNames();
// The bot of that name, seeded; nullptr for an unknown name.
std::unique_ptr<Bot> MakeBot(std::string_view name, uint64_t seed);

}  // namespace App
