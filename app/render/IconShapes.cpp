/*
 * Holds the interface's icons as lists of simple shapes and turns them, and plain rounded boxes
 * and ellipses, into ARGB pixels at a requested size. An icon is laid out in design units, 1 high
 * and `aspect` wide, with y pointing down. FindIcon looks a name up in a table built on first use;
 * RasteriseIcon then asks Distance how far each pixel centre is from each shape and turns that
 * into coverage. Later shapes lie over earlier ones, so the order in BuildIcons matters. Edges are
 * smoothed over one pixel at whatever size is asked for.
 */
#include "app/render/IconShapes.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace Render {

namespace {
using Engine::Color;
using Engine::Vector2;
using K = IconShape::Kind;

// An `outline` above 0 keeps only a band of that width centred on the edge; 0 fills the shape. The
// meaning of the slots in `p` differs by kind and must match what Distance reads.
IconShape Circle(float x, float y, float r, Color tint = Color::White(), float outline = 0.0f) {
    IconShape s;
    s.kind = K::Circle;
    s.p[0] = x, s.p[1] = y, s.r = r, s.tint = tint, s.outline = outline;
    return s;
}
// `hx` and `hy` are half sizes, `angle` is in degrees, and a `corner` larger than the smaller half
// is cut down to it in RoundedBoxDistance.
IconShape Box(float x, float y, float hx, float hy, float angle, float corner, Color tint = Color::White(),
              float outline = 0.0f) {
    IconShape s;
    s.kind = K::Box;
    s.p[0] = x, s.p[1] = y, s.p[2] = hx, s.p[3] = hy, s.p[4] = angle, s.r = corner, s.tint = tint, s.outline = outline;
    return s;
}
// `r` is half the stroke's thickness, and the ends are round.
IconShape Segment(float x0, float y0, float x1, float y1, float r) {
    IconShape s;
    s.kind = K::Segment;
    s.p[0] = x0, s.p[1] = y0, s.p[2] = x1, s.p[3] = y1, s.r = r;
    return s;
}
// `facing` and `halfSpan` are in degrees: 0 faces right, and the arc runs `halfSpan` to either
// side. `r` is half the stroke's thickness, not the arc's radius.
IconShape Arc(float x, float y, float radius, float facing, float halfSpan, float r) {
    IconShape s;
    s.kind = K::Arc;
    s.p[0] = x, s.p[1] = y, s.p[2] = radius, s.p[3] = facing, s.p[4] = halfSpan, s.r = r;
    return s;
}
// The corners may be given in either winding, as Distance corrects for it.
IconShape Triangle(float x0, float y0, float x1, float y1, float x2, float y2) {
    IconShape s;
    s.kind = K::Triangle;
    s.p[0] = x0, s.p[1] = y0, s.p[2] = x1, s.p[3] = y1, s.p[4] = x2, s.p[5] = y2;
    return s;
}

// The transparent comparator std::less<> lets FindIcon search with a string_view without building
// a string.
std::map<std::string, Icon, std::less<>> BuildIcons() {
    std::map<std::string, Icon, std::less<>> icons;
    Icon gear;
    // A ring from 0.195 to 0.345. The teeth reach from 0.275 to 0.445 along their middle line, so
    // they overlap it and leave no gap.
    gear.shapes.push_back(Circle(0.5f, 0.5f, 0.27f, Color::White(), 0.15f));
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * 45.0f * Engine::Math::Deg2Rad;
        // Turned by the same angle as its place on the ring, so the box's own x axis points
        // outwards.
        gear.shapes.push_back(Box(0.5f + 0.36f * std::cos(a), 0.5f + 0.36f * std::sin(a), 0.085f, 0.075f,
                                  static_cast<float>(k) * 45.0f, 0.02f));
    }
    icons["gear"] = gear;

    Icon vib;
    vib.shapes.push_back(Box(0.5f, 0.5f, 0.16f, 0.29f, 0.0f, 0.06f, Color::White(), 0.07f));
    vib.shapes.push_back(Box(0.5f, 0.71f, 0.05f, 0.012f, 0.0f, 0.012f));
    for (float side : {-1.0f, 1.0f}) {
        vib.shapes.push_back(Segment(0.5f + side * 0.29f, 0.36f, 0.5f + side * 0.29f, 0.64f, 0.035f));
        vib.shapes.push_back(Segment(0.5f + side * 0.41f, 0.42f, 0.5f + side * 0.41f, 0.58f, 0.035f));
    }
    icons["vibration"] = vib;

    for (bool on : {true, false}) {
        Icon sw;
        sw.aspect = 2.0f;
        // The corner equals the half height, which makes a pill from 0.08 to 1.92. Its round ends
        // are centred at 0.48 and 1.52, exactly where the knob sits.
        sw.shapes.push_back(Box(1.0f, 0.5f, 0.92f, 0.4f, 0.0f, 0.4f, on ? Color{0.30f, 0.85f, 0.39f} : Color{0.74f, 0.74f, 0.74f}));
        sw.shapes.push_back(Circle(on ? 1.52f : 0.48f, 0.5f, 0.31f));
        icons[on ? "switch_on" : "switch_off"] = sw;
    }

    Icon coin;
    coin.shapes.push_back(Circle(0.5f, 0.5f, 0.46f));
    // Tinted parts must follow the white disc, or it would cover them. This ring runs from 0.30 to
    // 0.36.
    coin.shapes.push_back(Circle(0.5f, 0.5f, 0.33f, Color{0.78f, 0.72f, 0.55f}, 0.06f));
    coin.shapes.push_back(Box(0.5f, 0.5f, 0.05f, 0.17f, 0.0f, 0.04f, Color{0.78f, 0.72f, 0.55f}));
    icons["coin"] = coin;

    Icon check;
    check.shapes.push_back(Segment(0.2f, 0.52f, 0.42f, 0.74f, 0.075f));
    check.shapes.push_back(Segment(0.42f, 0.74f, 0.82f, 0.28f, 0.075f));
    icons["check"] = check;

    Icon close;
    close.shapes.push_back(Segment(0.26f, 0.26f, 0.74f, 0.74f, 0.075f));
    close.shapes.push_back(Segment(0.74f, 0.26f, 0.26f, 0.74f, 0.075f));
    icons["close"] = close;

    Icon play;
    play.shapes.push_back(Triangle(0.3f, 0.2f, 0.82f, 0.5f, 0.3f, 0.8f));
    icons["play"] = play;

    Icon sound;
    sound.shapes.push_back(Box(0.24f, 0.5f, 0.09f, 0.12f, 0.0f, 0.02f));
    sound.shapes.push_back(Triangle(0.22f, 0.5f, 0.5f, 0.2f, 0.5f, 0.8f));
    // Both arcs share the cone's right edge as their centre and face away from it.
    sound.shapes.push_back(Arc(0.5f, 0.5f, 0.17f, 0.0f, 45.0f, 0.035f));
    sound.shapes.push_back(Arc(0.5f, 0.5f, 0.31f, 0.0f, 45.0f, 0.035f));
    icons["sound"] = sound;

    Icon music;
    music.shapes.push_back(Circle(0.32f, 0.74f, 0.12f));
    music.shapes.push_back(Circle(0.72f, 0.64f, 0.12f));
    music.shapes.push_back(Segment(0.42f, 0.74f, 0.42f, 0.24f, 0.035f));
    music.shapes.push_back(Segment(0.82f, 0.64f, 0.82f, 0.14f, 0.035f));
    music.shapes.push_back(Segment(0.42f, 0.24f, 0.82f, 0.14f, 0.06f));
    icons["music"] = music;

    // The upgrades: a lightning bolt (faster slaps), a target with an arrow (longer reach), an open hand
    // (stronger hands) and a stack of coins (more money).
    Icon fireRate;
    // The two triangles overlap between 0.44 and 0.56, which joins them into one zigzag.
    fireRate.shapes.push_back(Triangle(0.58f, 0.06f, 0.22f, 0.56f, 0.52f, 0.56f));
    fireRate.shapes.push_back(Triangle(0.46f, 0.44f, 0.78f, 0.44f, 0.40f, 0.94f));
    icons["fire_rate"] = fireRate;

    Icon range;
    range.shapes.push_back(Circle(0.5f, 0.5f, 0.42f, Color::White(), 0.07f));
    range.shapes.push_back(Circle(0.5f, 0.5f, 0.24f, Color::White(), 0.07f));
    range.shapes.push_back(Circle(0.5f, 0.5f, 0.08f));
    range.shapes.push_back(Segment(0.5f, 0.5f, 0.9f, 0.1f, 0.04f));
    range.shapes.push_back(Triangle(0.95f, 0.05f, 0.7f, 0.12f, 0.88f, 0.3f));
    icons["range"] = range;

    Icon hand;
    hand.shapes.push_back(Box(0.5f, 0.66f, 0.21f, 0.2f, 0.0f, 0.09f));
    for (int k = 0; k < 4; ++k) {
        // The fingers start at 0.56, inside the palm whose top is at 0.46, so their round lower
        // ends do not show.
        const float x = 0.33f + 0.113f * static_cast<float>(k);
        const float top = k == 1 || k == 2 ? 0.1f : 0.18f;
        hand.shapes.push_back(Segment(x, 0.56f, x, top, 0.05f));
    }
    hand.shapes.push_back(Segment(0.3f, 0.72f, 0.14f, 0.5f, 0.055f));
    icons["hand"] = hand;

    Icon income;
    // The slabs are 0.12 thick and 0.15 apart, which leaves a gap of 0.03 between them.
    for (int k = 0; k < 3; ++k)
        income.shapes.push_back(Box(0.38f, 0.82f - 0.15f * static_cast<float>(k), 0.26f, 0.06f, 0.0f, 0.06f));
    income.shapes.push_back(Circle(0.7f, 0.36f, 0.22f));
    income.shapes.push_back(Circle(0.7f, 0.36f, 0.14f, Color{0.78f, 0.72f, 0.55f}, 0.04f));
    icons["income"] = income;
    return icons;
}

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// `q` is measured from the box's centre. The box is shrunk by the corner, measured, and grown
// again, which rounds it. For half sizes (10, 5) and corner 2, the point (12, 0) gives d = (4, -3)
// and a distance of 4 - 2 = 2; the centre gives -3 - 2 = -5.
float RoundedBoxDistance(Vector2 q, Vector2 half, float corner) {
    corner = std::min(corner, std::min(half.x, half.y));
    const Vector2 d = glm::abs(q) - (half - Vector2(corner));
    return Length(glm::max(d, Vector2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - corner;
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // Clamping the projection makes points past an end measure to that end. A segment of no length
    // counts as a point, which avoids dividing by zero.
    const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(pa - ba * h);
}

// Signed distance in design units: negative inside.
float Distance(const IconShape& s, Vector2 p) {
    float d = 0.0f;
    switch (s.kind) {
        case K::Circle: d = Length(p - Vector2(s.p[0], s.p[1])) - s.r; break;
        case K::Box: {
            // The point is turned back by the box's angle, so the distance can be taken to an
            // upright box.
            const float a = -s.p[4] * Engine::Math::Deg2Rad;
            const Vector2 v = p - Vector2(s.p[0], s.p[1]);
            const Vector2 q{v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
            d = RoundedBoxDistance(q, {s.p[2], s.p[3]}, s.r);
            break;
        }
        case K::Segment: d = SegmentDistance(p, {s.p[0], s.p[1]}, {s.p[2], s.p[3]}) - s.r; break;
        case K::Arc: {
            const Vector2 c{s.p[0], s.p[1]};
            const Vector2 v = p - c;
            const float angle = std::atan2(v.y, v.x) * Engine::Math::Rad2Deg;
            // DeltaAngle takes the short way round: 170 and -170 degrees are 20 apart, not 340.
            const float off = std::fabs(Engine::Math::DeltaAngle(s.p[3], angle));
            if (off <= s.p[4]) {
                d = std::fabs(Length(v) - s.p[2]) - s.r;
            } else {
                // Outside the span the nearest part is one of the two ends, which gives the stroke
                // round caps.
                float best = 1e9f;
                for (float e : {s.p[3] - s.p[4], s.p[3] + s.p[4]}) {
                    const float r = e * Engine::Math::Deg2Rad;
                    best = std::min(best, Length(p - (c + Vector2(std::cos(r), std::sin(r)) * s.p[2])));
                }
                d = best - s.r;
            }
            break;
        }
        case K::Triangle: {
            const Vector2 v[3] = {{s.p[0], s.p[1]}, {s.p[2], s.p[3]}, {s.p[4], s.p[5]}};
            const float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
            // The sign of the area tells the winding and flips the normals below so that they
            // point outwards.
            const float sign = area >= 0.0f ? 1.0f : -1.0f;
            d = -1e9f;
            for (int i = 0; i < 3; ++i) {
                const Vector2 e = v[(i + 1) % 3] - v[i];
                const float el = Length(e);
                if (el <= 0.0f) continue;
                // Outward normal of a counter-clockwise (in y-down screen terms, sign-corrected) edge.
                const Vector2 n = Vector2(e.y, -e.x) * (sign / el);
                // The largest of the three edge distances: inside, all are negative. Past a corner
                // this is less than the true distance, so corners stay sharp. Edges of no length
                // are skipped above, as they have no normal.
                d = std::max(d, glm::dot(p - v[i], n));
            }
            break;
        }
    }
    // Measured from the edge on both sides: with a width of 0.15, points up to 0.075 inside or
    // outside it are covered.
    if (s.outline > 0.0f) d = std::fabs(d) - s.outline * 0.5f;
    return d;
}

// Straight alpha, not premultiplied, in the order ARGB from the high byte down.
uint32_t Pack(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// `coverage` gets pixel centres, in pixels from the top-left corner, and its result becomes the
// alpha of a white pixel. Sizes below 1 become 1, and callers must apply the same minimum to their
// own geometry.
template <class Coverage>
Pixels WhiteMask(int width, int height, Coverage coverage) {
    Pixels px;
    px.width = std::max(1, width);
    px.height = std::max(1, height);
    px.argb.resize(static_cast<size_t>(px.width) * px.height);
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            px.argb[static_cast<size_t>(y) * px.width + x] =
                Pack(1, 1, 1, coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    return px;
}
}  // namespace

// The table is never changed after it is built, so the pointer stays valid while the program runs.
// An unknown name gives null.
const Icon* FindIcon(std::string_view name) {
    static const auto icons = BuildIcons();
    auto it = icons.find(name);
    return it == icons.end() ? nullptr : &it->second;
}

Pixels RasteriseIcon(const Icon& icon, int width, int height) {
    Pixels px;
    px.width = std::max(1, width);
    px.height = std::max(1, height);
    px.argb.assign(static_cast<size_t>(px.width) * px.height, 0u);
    const float aspect = icon.aspect > 0.0f ? icon.aspect : 1.0f;
    // The icon keeps its shape and is centred in the picture. With aspect 2 in 100×40, the scale
    // is min(50, 40) = 40, so the icon is 80 wide with 10 empty pixels on each side.
    const float scale = std::min(static_cast<float>(px.width) / aspect, static_cast<float>(px.height));   // pixels per unit
    if (scale <= 0.0f) return px;
    const float ox = (static_cast<float>(px.width) - aspect * scale) * 0.5f;
    const float oy = (static_cast<float>(px.height) - scale) * 0.5f;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
            const Vector2 p{(static_cast<float>(x) + 0.5f - ox) / scale, (static_cast<float>(y) + 0.5f - oy) / scale};
            // Premultiplied "over", shape after shape.
            float r = 0, g = 0, b = 0, a = 0;
            for (const IconShape& s : icon.shapes) {
                // The distance is scaled to pixels: half a pixel inside or more is full coverage,
                // half a pixel outside is none, and a centre 0.25 outside gets 0.25.
                const float cov = std::clamp(0.5f - Distance(s, p) * scale, 0.0f, 1.0f);
                if (cov <= 0.0f) continue;
                r = s.tint.r * cov + r * (1.0f - cov);
                g = s.tint.g * cov + g * (1.0f - cov);
                b = s.tint.b * cov + b * (1.0f - cov);
                a = cov + a * (1.0f - cov);
            }
            // The sums are premultiplied and Pack expects straight colour, hence the division.
            // Pixels no shape touches stay 0.
            if (a > 0.0f) px.argb[static_cast<size_t>(y) * px.width + x] = Pack(r / a, g / a, b / a, a);
        }
    return px;
}

Pixels RasteriseRounded(int width, int height, float radius) {
    const Vector2 half{std::max(1, width) * 0.5f, std::max(1, height) * 0.5f};
    // `radius` is in pixels and stops at half the shorter side, so 100×40 with a radius of 50
    // becomes a pill with ends of radius 20.
    const float corner = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    return WhiteMask(width, height, [&](float x, float y) {
        return std::clamp(0.5f - RoundedBoxDistance(Vector2(x, y) - half, half, corner), 0.0f, 1.0f);
    });
}

Pixels RasteriseEllipse(int width, int height) {
    const Vector2 half{std::max(1, width) * 0.5f, std::max(1, height) * 0.5f};
    return WhiteMask(width, height, [&](float x, float y) {
        // Distance scaled by the smaller radius: exact for circles, close enough for ellipses.
        const Vector2 q = (Vector2(x, y) - half) / half;
        // For 40×20, a point 1 pixel beyond the long end has length 1.05 and counts as 0.5 pixels
        // out, so the long ends are a little softer than the flat sides.
        const float d = (Length(q) - 1.0f) * std::min(half.x, half.y);
        return std::clamp(0.5f - d, 0.0f, 1.0f);
    });
}

}  // namespace Render
