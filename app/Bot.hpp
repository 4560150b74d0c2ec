// Players that are programs: each frame a bot looks at what the game shows and answers with finger input,
// through the same path a person's touches take. `--bot` picks one by name; new bots join the table in
// Bot.cpp.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/RoadSense.hpp"
#include "engine/core/Math.hpp"
#include "framework/core/GameState.hpp"

namespace App {

// An upgrade card of the start screen, as the player sees it.
struct UpgradeCard {
    std::string name;                 // the card's widget (FireRate, Range, HandLevel, Income)
    Engine::Vector2 centre{0.0f};     // where a tap on it lands
    float price = 0.0f;               // the price it shows
    bool canBuy = false;              // a tap buys it now: money enough, a level left, no advert offered instead
};

// What a bot may look at before a frame.
struct BotView {
    int frame = 0;                        // frames stepped so far
    Engine::Vector2 screenSize{540.0f, 960.0f};
    OrvaneCore::Managers::GameState state = OrvaneCore::Managers::GameState::GameStarted;
    // Centre of the button of the level-end panel on screen (NEXT after a win, RETRY after a fail), if one is.
    std::optional<Engine::Vector2> panelButton;
    // The road ahead, for bots that read it (Bot::RoadAhead); none for the others.
    std::optional<RoadView> road;
    // The money counter and the upgrade cards on the start screen, for bots that buy (Bot::ReadsUpgrades)
    // while the game waits for the first tap; empty otherwise.
    float money = 0.0f;
    std::vector<UpgradeCard> upgradeCards;
};

// The widgets BotView::panelButton looks for, in this order.
inline constexpr const char* kPanelButtonNames[] = {"nextLevelButton", "restartButton"};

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
    // How many units of road ahead Act reads through BotView::road; 0 for none (reading it walks the
    // scene, so only bots that steer by it pay).
    virtual float RoadAhead() const { return 0.0f; }
    // What Act reads of the road in `state`: nothing, the figure alone (BotView::road without items), or
    // the figure and RoadAhead() units in front of it. By default the last, in every state, for a bot that
    // reads the road at all.
    enum class RoadNeed { None, Figure, Ahead };
    virtual RoadNeed ReadsRoad(OrvaneCore::Managers::GameState) const { return RoadAhead() > 0.0f ? RoadNeed::Ahead : RoadNeed::None; }
    // Whether Act reads BotView::money and BotView::upgradeCards.
    virtual bool ReadsUpgrades() const { return false; }
};

// The part every playing bot shares: when a level ends it presses the panel's button once (lifting a finger
// that is still down first), and keeps its hands off while the panel stays up.
class PanelPresser {
public:
    // True when it used this frame; `fingerDown` and `at` are the bot's own finger, which it may lift.
    bool Act(const BotView& view, InputSink& input, bool& fingerDown, Engine::Vector2& at);

private:
    bool _pressed = false;   // pressed for the panel that is up
};

// BotView::road for `bot` in `state`, as Bot::ReadsRoad asks.
std::optional<RoadView> SenseRoadFor(const Bot& bot, OrvaneCore::Managers::GameState state, const Engine::Scene& scene);

// The names --bot accepts.
const std::vector<std::string>& BotNames();
// The bot of that name, seeded; nullptr for an unknown name.
std::unique_ptr<Bot> MakeBot(std::string_view name, uint64_t seed);

}  // namespace App
