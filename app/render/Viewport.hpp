// Where the game's pixels are in a window: the renderer's output may have more pixels than the window has
// points (high-density displays), so pointer positions are scaled from window points to game pixels.
#pragma once
#include "engine/core/Math.hpp"

namespace Render {

struct Viewport {
    int windowWidth = 1, windowHeight = 1;   // points, as window events report them
    int pixelWidth = 1, pixelHeight = 1;     // the renderer's output, which the game's screen size follows

    // A window point in game pixels; points off the window (a drag that left it) are kept, not clamped.
    Engine::Vector2 WindowToGame(Engine::Vector2 windowPoint) const;
    // A touch position normalised to the window ([0, 1] each way) in game pixels.
    Engine::Vector2 NormalizedToGame(Engine::Vector2 normalized) const;
};

}  // namespace Render
