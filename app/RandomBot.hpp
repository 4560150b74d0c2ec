// A bot that pokes at the game: random taps and sideways drags inside the play area (clear of the
// interface's top bar and bottom buttons), with random pauses, all from its own seeded sequence. When a level
// ends it presses the panel's button like every playing bot.
#pragma once
#include "app/Bot.hpp"

namespace App {

class RandomBot final : public Bot {
public:
    explicit RandomBot(uint64_t seed);
    void Act(const BotView& view, InputSink& input) override;

    // The part of the screen it touches, as fractions of the screen size.
    static constexpr float kLeft = 0.08f, kRight = 0.92f, kTop = 0.30f, kBottom = 0.78f;

private:
    uint64_t Next();
    float Unit();   // [0, 1)
    float Between(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Frames(int lo, int hi);   // [lo, hi]

    PanelPresser _panel;
    uint64_t _state;
    int _wait = 0;
    bool _down = false;
    int _moves = 0;                 // moves left in the current drag
    Engine::Vector2 _at{0.0f}, _to{0.0f}, _step{0.0f};
};

}  // namespace App
