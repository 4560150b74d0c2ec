/*
 * Scales window points and normalised touches to game pixels, each axis on its own; a coordinate
 * that is not finite becomes 0.
 */
#include "app/render/Viewport.hpp"

#include <algorithm>
#include <cmath>

namespace Render {

namespace {
// 900 pixels over 450 points give 2; a size of zero or less gives 1.
float Ratio(int pixels, int points) { return points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f; }
float Safe(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

Engine::Vector2 Viewport::WindowToGame(Engine::Vector2 p) const {
    return {Safe(p.x) * Ratio(pixelWidth, windowWidth), Safe(p.y) * Ratio(pixelHeight, windowHeight)};
}

Engine::Vector2 Viewport::NormalizedToGame(Engine::Vector2 n) const {
    return {Safe(n.x) * static_cast<float>(std::max(1, pixelWidth)), Safe(n.y) * static_cast<float>(std::max(1, pixelHeight))};
}

}  // namespace Render
