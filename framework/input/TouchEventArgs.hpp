// What the touch events carry: where the finger is on the screen and when that was.
#pragma once
#include "engine/core/Math.hpp"

namespace OrvaneCore::InputSystemHandler {

// Immutable once made. Positions are screen pixels with the engine's convention (origin top-left, y down);
// times are the seconds of the finger's own event on the real clock, so pausing the game or slowing it down
// never changes how fast a finger seems to move.
class TouchEventArgs {
public:
    TouchEventArgs() = default;
    TouchEventArgs(const Engine::Vector2& position, float time) : _position(position), _time(time) {}

    const Engine::Vector2& Position() const { return _position; }
    float Time() const { return _time; }

private:
    Engine::Vector2 _position{0.0f};
    float _time = 0.0f;
};

}  // namespace OrvaneCore::InputSystemHandler
