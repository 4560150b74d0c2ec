#include "app/render/SoftwareRaster.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

namespace Render::Raster {

namespace {

struct Rgba {
    float r, g, b, a;
};
Rgba Of(const SDL_Color& c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)};
}

uint32_t Pack(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

}  // namespace

bool CanDrawInto(const SDL_Surface* surface) {
    if (!surface || !surface->pixels || SDL_MUSTLOCK(surface)) return false;
    const Uint32 f = surface->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
}

void FillTriangle(SDL_Surface& target, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, bool blend) {
    const SDL_Vertex* v[3] = {&a, &b, &c};
    for (const SDL_Vertex* p : v)
        if (!std::isfinite(p->position.x) || !std::isfinite(p->position.y)) return;
    std::sort(std::begin(v), std::end(v), [](const SDL_Vertex* l, const SDL_Vertex* r) { return l->position.y < r->position.y; });
    const float x0 = v[0]->position.x, y0 = v[0]->position.y;
    const float x1 = v[1]->position.x, y1 = v[1]->position.y;
    const float x2 = v[2]->position.x, y2 = v[2]->position.y;
    const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (std::fabs(area) < 1e-6f) return;

    // Colour as a plane over the screen: c(x, y) = c0 + dx·(x − x0) + dy·(y − y0).
    const Rgba c0 = Of(v[0]->color), c1 = Of(v[1]->color), c2 = Of(v[2]->color);
    const bool uniform = std::equal(&c0.r, &c0.r + 4, &c1.r) && std::equal(&c0.r, &c0.r + 4, &c2.r);
    auto gradient = [&](float q0, float q1, float q2, float& dx, float& dy) {
        dx = ((q1 - q0) * (y2 - y0) - (q2 - q0) * (y1 - y0)) / area;
        dy = ((q2 - q0) * (x1 - x0) - (q1 - q0) * (x2 - x0)) / area;
    };
    Rgba dx{}, dy{};
    if (!uniform) {
        gradient(c0.r, c1.r, c2.r, dx.r, dy.r);
        gradient(c0.g, c1.g, c2.g, dx.g, dy.g);
        gradient(c0.b, c1.b, c2.b, dx.b, dy.b);
        gradient(c0.a, c1.a, c2.a, dx.a, dy.a);
    }
    const uint32_t solid = Pack(c0.r, c0.g, c0.b, c0.a);
    if (uniform && blend && c0.a <= 0.0f) return;

    const int w = target.w, h = target.h;
    const int rowFirst = std::max(0, static_cast<int>(std::ceil(y0 - 0.5f)));
    const int rowEnd = std::min(h, static_cast<int>(std::ceil(y2 - 0.5f)));
    auto* pixels = static_cast<uint8_t*>(target.pixels);
    for (int y = rowFirst; y < rowEnd; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // Where the row's centre line crosses the long edge (v0–v2) and the short one it is beside.
        const float xl = x0 + (x2 - x0) * (py - y0) / (y2 - y0);
        const float xs = py < y1 ? (y1 > y0 ? x0 + (x1 - x0) * (py - y0) / (y1 - y0) : x1)
                                 : (y2 > y1 ? x1 + (x2 - x1) * (py - y1) / (y2 - y1) : x1);
        const float left = std::min(xl, xs), right = std::max(xl, xs);
        const int first = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
        const int end = std::min(w, static_cast<int>(std::ceil(right - 0.5f)));
        if (first >= end) continue;
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * target.pitch);
        if (uniform && !blend) {
            std::fill(row + first, row + end, solid);
            continue;
        }
        if (uniform) {
            // One colour over the pixels: the same weights for the whole span, in integers.
            const uint32_t k = static_cast<uint32_t>(c0.a + 0.5f), keep = 255 - k;
            const uint32_t sr = static_cast<uint32_t>(c0.r + 0.5f) * k, sg = static_cast<uint32_t>(c0.g + 0.5f) * k,
                           sb = static_cast<uint32_t>(c0.b + 0.5f) * k, sa = k * 255;
            for (int x = first; x < end; ++x) {
                const uint32_t d = row[x];
                const uint32_t r = (sr + ((d >> 16) & 0xFF) * keep + 127) / 255, g = (sg + ((d >> 8) & 0xFF) * keep + 127) / 255,
                               b = (sb + (d & 0xFF) * keep + 127) / 255, a = (sa + (d >> 24) * keep + 127) / 255;
                row[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
            continue;
        }
        // Colours stepped along the span in 16.16 fixed point, clamped once at both ends of the span.
        const float ox = static_cast<float>(first) + 0.5f - x0, oy = py - y0;
        const float span = static_cast<float>(end - 1 - first);
        auto fixedAt = [&](float base, float ddx, float ddy, int32_t& value, int32_t& step) {
            const float start = base + ddx * ox + ddy * oy;
            const float a0 = std::clamp(start, 0.0f, 255.0f), a1 = std::clamp(start + ddx * span, 0.0f, 255.0f);
            value = static_cast<int32_t>(a0 * 65536.0f);
            step = span > 0.0f ? static_cast<int32_t>((a1 - a0) / span * 65536.0f) : 0;
        };
        int32_t r, g, bl, al, dr, dg, db, da;
        fixedAt(c0.r, dx.r, dy.r, r, dr);
        fixedAt(c0.g, dx.g, dy.g, g, dg);
        fixedAt(c0.b, dx.b, dy.b, bl, db);
        fixedAt(c0.a, dx.a, dy.a, al, da);
        for (int x = first; x < end; ++x) {
            const uint32_t sr = static_cast<uint32_t>(r >> 16), sg = static_cast<uint32_t>(g >> 16),
                           sb = static_cast<uint32_t>(bl >> 16), sa = static_cast<uint32_t>(al >> 16);
            if (blend) {
                const uint32_t d = row[x], keep = 255 - sa;
                const uint32_t orr = (sr * sa + ((d >> 16) & 0xFF) * keep + 127) / 255,
                               og = (sg * sa + ((d >> 8) & 0xFF) * keep + 127) / 255,
                               ob = (sb * sa + (d & 0xFF) * keep + 127) / 255, oa = (sa * 255 + (d >> 24) * keep + 127) / 255;
                row[x] = (oa << 24) | (orr << 16) | (og << 8) | ob;
            } else {
                row[x] = (sa << 24) | (sr << 16) | (sg << 8) | sb;
            }
            r += dr, g += dg, bl += db, al += da;
        }
    }
}

}  // namespace Render::Raster
