// The interface's icons ("icon:<name>" sprites) as small lists of vector shapes, and the signed-distance
// rasteriser that turns them, and the plain "rounded" and "circle" sprites, into anti-aliased pixels.
// No bitmap art ships with the game.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace Render {

struct IconShape {
    enum class Kind { Circle, Box, Segment, Arc, Triangle };
    Kind kind = Kind::Circle;
    // Circle: centre (p[0], p[1]), radius r.  Box: centre, half size (p[2], p[3]), angle p[4] degrees,
    // corner radius r.  Segment: ends (p[0], p[1]) - (p[2], p[3]), half thickness r.  Arc: centre, radius
    // p[2], facing p[3] degrees (0 = right, clockwise on screen), half span p[4] degrees, half thickness r.
    // Triangle: corners (p[0], p[1]), (p[2], p[3]), (p[4], p[5]).
    float p[6] = {};
    float r = 0.0f;
    float outline = 0.0f;   // > 0: only a band this thick around the edge
    Engine::Color tint = Engine::Color::White();   // multiplied by the image's colour
};

struct Icon {
    float aspect = 1.0f;   // design box: aspect × 1 units, y down; drawn as large as fits, centred
    std::vector<IconShape> shapes;
};

// The icon for a name after "icon:" (gear, vibration, switch_on, switch_off, coin, check, close, play,
// sound, music, fire_rate, range, hand, income); nullptr for an unknown name.
const Icon* FindIcon(std::string_view name);

// Straight-alpha ARGB8888 pixels, `width` × `height`, row by row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

// An icon fitted into the pixel box (keeping its aspect, centred).
Pixels RasteriseIcon(const Icon& icon, int width, int height);
// A white rounded rectangle with corners of `radius` pixels (a circle when the radius reaches half the
// shorter side and the box is square), anti-aliased along its edge.
Pixels RasteriseRounded(int width, int height, float radius);
Pixels RasteriseEllipse(int width, int height);

}  // namespace Render
