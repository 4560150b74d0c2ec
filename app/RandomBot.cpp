#include "app/RandomBot.hpp"

#include <algorithm>

namespace App {

RandomBot::RandomBot(uint64_t seed) : _state(seed ^ 0x6A09E667F3BCC909ull) {}

uint64_t RandomBot::Next() {
    // splitmix64: the same sequence for a seed on every machine.
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float RandomBot::Unit() { return static_cast<float>(Next() >> 40) / 16777216.0f; }

int RandomBot::Frames(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

void RandomBot::Act(const BotView& view, InputSink& input) {
    if (_panel.Act(view, input, _down, _at)) {
        _moves = 0;   // a drag the panel interrupted is not taken up again
        return;
    }
    const Engine::Vector2 size = view.screenSize;
    if (_down) {
        if (_moves > 0) {
            --_moves;
            _at = _moves == 0 ? _to : _at + _step;
            input.Move(0, _at);
            return;
        }
        input.Up(0, _at);
        _down = false;
        _wait = Frames(5, 45);
        return;
    }
    if (_wait > 0) {
        --_wait;
        return;
    }
    _at = {Between(kLeft, kRight) * size.x, Between(kTop, kBottom) * size.y};
    input.Down(0, _at);
    _down = true;
    if (Unit() < 0.4f) {
        _moves = 0;   // a tap: lifted on the next frame
        return;
    }
    // A drag: mostly sideways, as a player steers.
    _to = {Between(kLeft, kRight) * size.x,
           std::clamp(_at.y + Between(-0.05f, 0.05f) * size.y, kTop * size.y, kBottom * size.y)};
    _moves = Frames(8, 40);
    _step = (_to - _at) / static_cast<float>(_moves);
}

}  // namespace App
