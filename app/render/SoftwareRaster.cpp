#include "app/render/SoftwareRaster.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Render::Raster {

namespace {

struct Rgba {
    float r, g, b, a;
};
Rgba Of(const SDL_Color& c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)};
}

// x / 255 rounded to the nearest, exact for x in [0, 255·255].
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}
// The same for two results at once, held in the 16-bit lanes of 0x00XX00YY.
inline uint32_t Div255Pair(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// A colour ready to be mixed over pixels by SDL's blend (out = src·a + dst·(1 − a), alpha out = a +
// dst alpha·(1 − a)): red and blue premultiplied by alpha in one pair of lanes, alpha and green in the
// other, and what is kept of the pixel under it. Two multiplications mix it over a pixel.
struct Premultiplied {
    uint32_t rb, ag, keep;
};
inline Premultiplied Premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return {Div255Pair(((r << 16) | b) * a), (a << 16) | Div255(g * a), 255 - a};
}
inline uint32_t Over(uint32_t d, const Premultiplied& s) {
    const uint32_t rb = Div255Pair((d & 0x00FF00FFu) * s.keep) + s.rb;
    const uint32_t ag = Div255Pair(((d >> 8) & 0x00FF00FFu) * s.keep) + s.ag;
    return rb | (ag << 8);
}

// `n` pixels of one value. The runs are short (a row of a triangle is a few dozen pixels), where
// std::fill spends more on lining its vector stores up and finishing the rest one by one than on the
// stores: here blocks of four pixels are stored unaligned, two at a time, the last one overlapping the
// one before.
inline void FillRun(uint32_t* out, int n, uint32_t value) {
    if (n < 4) {
        for (int i = 0; i < n; ++i) out[i] = value;
        return;
    }
    const uint32_t block[4] = {value, value, value, value};
    int i = 0;
    for (; i + 8 < n; i += 8) {
        std::memcpy(out + i, block, sizeof block);
        std::memcpy(out + i + 4, block, sizeof block);
    }
    if (i + 4 < n) std::memcpy(out + i, block, sizeof block);
    std::memcpy(out + n - 4, block, sizeof block);
}

// One colour mixed over a run of pixels (a loop the compiler turns into vector code).
inline void OverRun(uint32_t* out, int n, const Premultiplied& s) {
    if (s.keep == 0) {
        FillRun(out, n, s.rb | (s.ag << 8));
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = Over(out[i], s);
}

// A tint (0..255 a channel) that pictures' pixels are multiplied by before they are mixed over the target.
struct Tint {
    uint32_t r, g, b, a;
    Premultiplied white;   // a white, opaque pixel tinted: the inside of most masks and glyphs

    explicit Tint(SDL_Color c) : r(c.r), g(c.g), b(c.b), a(c.a), white(Premultiply(c.r, c.g, c.b, c.a)) {}
    uint32_t Over(uint32_t d, uint32_t s) const {
        if (s == 0xFFFFFFFFu) return Raster::Over(d, white);
        const uint32_t sa = Div255((s >> 24) * a);
        if (sa == 0) return d;
        if ((s & 0x00FFFFFFu) == 0x00FFFFFFu) return Raster::Over(d, Premultiply(r, g, b, sa));
        return Raster::Over(d, Premultiply(Div255(((s >> 16) & 0xFF) * r), Div255(((s >> 8) & 0xFF) * g), Div255((s & 0xFF) * b), sa));
    }
};

// The first pixel whose centre lies at or after `v` (ceil(v − ½)), within [0, limit], as a clamp and one
// truncation: this runs twice for every row of every triangle, and std::ceil without SSE 4.1 is a dozen
// instructions. A centre less than a billionth of a pixel past an edge counts as before it; both
// triangles sharing the edge agree on that, so neither a gap nor an overlap comes of it. `v` is finite.
inline int FirstCentre(double v, int limit) {
    constexpr double kJustUnderHalf = 0.5 - 1e-9;
    const double c = std::min(std::max(v, 0.5), static_cast<double>(limit) + 0.5);
    return static_cast<int>(c + kJustUnderHalf);
}

// Where an edge crosses a row's centre line `py`: x = at0 + slope·py, from the edge's upper corner alone,
// so that the two triangles sharing an edge find the same pixels on it from either side.
struct Edge {
    double at0, slope;
    Edge(double x, double y, double s) : at0(x - s * y), slope(s) {}
    double At(double py) const { return at0 + slope * py; }
};

// A triangle's corners sorted top to bottom, with twice its signed area.
struct Corners {
    const SDL_Vertex* v[3];
    float x0, y0, x1, y1, x2, y2, area;

    // False for a triangle that draws nothing (a corner that is not a number, or no area).
    bool Set(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        v[0] = &a, v[1] = &b, v[2] = &c;
        for (const SDL_Vertex* p : v)
            if (!std::isfinite(p->position.x) || !std::isfinite(p->position.y)) return false;
        // Three compare-and-swaps (a general sort costs more than the rest of a small triangle).
        auto order = [this](int i, int j) {
            if (v[j]->position.y < v[i]->position.y) std::swap(v[i], v[j]);
        };
        order(0, 1);
        order(1, 2);
        order(0, 1);
        x0 = v[0]->position.x, y0 = v[0]->position.y;
        x1 = v[1]->position.x, y1 = v[1]->position.y;
        x2 = v[2]->position.x, y2 = v[2]->position.y;
        area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
        return std::fabs(area) >= 1e-6f;
    }
    // A quantity given at the three corners as a plane over the screen: q(x, y) = q0 + dx·(x − x0) + dy·(y − y0).
    void Gradient(float q0, float q1, float q2, float& dx, float& dy) const {
        dx = ((q1 - q0) * (y2 - y0) - (q2 - q0) * (y1 - y0)) / area;
        dy = ((q2 - q0) * (x1 - x0) - (q1 - q0) * (x2 - x0)) / area;
    }
    // Calls span(row, first, end, py) for every row's run [first, end) of covered pixel centres on a
    // `w` × `h` target; `py` is the row's centre line.
    template <class Span>
    void ForEachSpan(const SDL_Surface& target, Span&& span) const {
        const int w = target.w, h = target.h;
        auto* pixels = static_cast<uint8_t*>(target.pixels);
        // The rows above the middle corner lie between the long edge (v0–v2) and the upper one, those below
        // between the long edge and the lower one; the winding says which side the long edge is on. In
        // double, so a huge or nearly flat triangle stays exact.
        const double dx0 = x0, dy0 = y0, dx1 = x1, dy1 = y1, dx2 = x2, dy2 = y2;
        const Edge longEdge(dx0, dy0, (dx2 - dx0) / (dy2 - dy0));
        const Edge shortEdges[2] = {Edge(dx0, dy0, y1 > y0 ? (dx1 - dx0) / (dy1 - dy0) : 0.0),
                                    Edge(dx1, dy1, y2 > y1 ? (dx2 - dx1) / (dy2 - dy1) : 0.0)};
        const bool longOnLeft = area > 0.0f;
        const int rows[3] = {FirstCentre(y0, h), FirstCentre(y1, h), FirstCentre(y2, h)};
        for (int part = 0; part < 2; ++part) {
            const Edge& left = longOnLeft ? longEdge : shortEdges[part];
            const Edge& right = longOnLeft ? shortEdges[part] : longEdge;
            for (int y = rows[part]; y < rows[part + 1]; ++y) {
                const double py = static_cast<double>(y) + 0.5;
                const int first = FirstCentre(left.At(py), w), end = FirstCentre(right.At(py), w);
                if (first < end)
                    span(reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * target.pitch), first, end,
                         static_cast<float>(py));
            }
        }
    }
};

}  // namespace

void FillRow(SDL_Surface& target, int y, Uint32 pixel) {
    if (y < 0 || y >= target.h) return;
    FillRun(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target.pixels) + static_cast<ptrdiff_t>(y) * target.pitch), target.w, pixel);
}

bool CanDrawInto(const SDL_Surface* surface) {
    if (!surface || !surface->pixels || SDL_MUSTLOCK(surface)) return false;
    const Uint32 f = surface->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
}

void FillTriangle(SDL_Surface& target, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, bool blend) {
    Corners k;
    if (!k.Set(a, b, c)) return;
    const auto same = [](const SDL_Color& p, const SDL_Color& q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; };
    if (same(a.color, b.color) && same(a.color, c.color)) {
        // One colour (most faces): filled, or mixed over the pixels with the same weights for the whole
        // triangle, in integers.
        const SDL_Color& u = a.color;
        if (!blend) {
            const uint32_t solid = (uint32_t{u.a} << 24) | (uint32_t{u.r} << 16) | (uint32_t{u.g} << 8) | u.b;
            k.ForEachSpan(target, [&](uint32_t* row, int first, int end, float) { FillRun(row + first, end - first, solid); });
            return;
        }
        if (u.a == 0) return;
        const Premultiplied p = Premultiply(u.r, u.g, u.b, u.a);
        k.ForEachSpan(target, [&](uint32_t* row, int first, int end, float) { OverRun(row + first, end - first, p); });
        return;
    }
    const Rgba c0 = Of(k.v[0]->color), c1 = Of(k.v[1]->color), c2 = Of(k.v[2]->color);
    if (blend && std::equal(&c0.r, &c0.r + 3, &c1.r) && std::equal(&c0.r, &c0.r + 3, &c2.r)) {
        // One colour fading in or out (a soft shadow, a glow): only its alpha is stepped.
        const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
        const uint32_t rb = (byte(c0.r) << 16) | byte(c0.b), g = byte(c0.g);
        float adx, ady;
        k.Gradient(c0.a, c1.a, c2.a, adx, ady);
        k.ForEachSpan(target, [&](uint32_t* row, int first, int end, float py) {
            const float span = static_cast<float>(end - 1 - first);
            const float start = c0.a + adx * (static_cast<float>(first) + 0.5f - k.x0) + ady * (py - k.y0);
            const float a0 = std::clamp(start, 0.0f, 255.0f), a1 = std::clamp(start + adx * span, 0.0f, 255.0f);
            int32_t al = static_cast<int32_t>(a0 * 65536.0f);
            const int32_t da = span > 0.0f ? static_cast<int32_t>((a1 - a0) / span * 65536.0f) : 0;
            for (int x = first; x < end; ++x, al += da) {
                const uint32_t a = static_cast<uint32_t>(al >> 16);
                row[x] = Over(row[x], {rb ? Div255Pair(rb * a) : 0u, (a << 16) | (g ? Div255(g * a) : 0u), 255 - a});
            }
        });
        return;
    }
    Rgba dx{}, dy{};
    k.Gradient(c0.r, c1.r, c2.r, dx.r, dy.r);
    k.Gradient(c0.g, c1.g, c2.g, dx.g, dy.g);
    k.Gradient(c0.b, c1.b, c2.b, dx.b, dy.b);
    k.Gradient(c0.a, c1.a, c2.a, dx.a, dy.a);
    k.ForEachSpan(target, [&](uint32_t* row, int first, int end, float py) {
        // Colours stepped along the span in 16.16 fixed point, clamped once at both ends of the span.
        const float ox = static_cast<float>(first) + 0.5f - k.x0, oy = py - k.y0;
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
            row[x] = blend ? Over(row[x], Premultiply(sr, sg, sb, sa)) : (sa << 24) | (sr << 16) | (sg << 8) | sb;
            r += dr, g += dg, bl += db, al += da;
        }
    });
}

Picture PictureOf(const SDL_Surface* surface) {
    if (!surface || !surface->pixels || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return {};
    return {static_cast<const Uint32*>(surface->pixels), surface->w, surface->h, surface->pitch};
}

namespace {
const Uint32* PictureRow(const Picture& p, int y) {
    return reinterpret_cast<const Uint32*>(reinterpret_cast<const uint8_t*>(p.pixels) + static_cast<ptrdiff_t>(y) * p.pitch);
}

// The end of the run of target pixels from `x` on (before `end`) whose source pixels `row[x + shift]`
// `one` holds for: four pixels at a time while `four` holds for two pairs of them, then one by one.
template <class One, class Four>
int RunEnd(const Uint32* row, int shift, int x, int end, One one, Four four) {
    for (; x + 4 <= end; x += 4) {
        uint64_t p, q;
        std::memcpy(&p, row + x + shift, sizeof p);
        std::memcpy(&q, row + x + shift + 2, sizeof q);
        if (!four(p, q)) break;
    }
    while (x < end && one(row[x + shift])) ++x;
    return x;
}
}  // namespace

void Copy(SDL_Surface& target, const Picture& picture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint) {
    if (!picture.pixels || tint.a == 0 || !std::isfinite(dst.x) || !std::isfinite(dst.y) || !std::isfinite(dst.w) ||
        !std::isfinite(dst.h))
        return;
    // The source cut to the picture; the destination to whole pixels as SDL's software renderer cuts it.
    const int sx0 = std::max(0, src.x), sy0 = std::max(0, src.y);
    const int sw = std::min(picture.width, src.x + src.w) - sx0, sh = std::min(picture.height, src.y + src.h) - sy0;
    const auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    const int dx0 = whole(dst.x), dy0 = whole(dst.y), dw = whole(dst.w), dh = whole(dst.h);
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    // 16.16 steps through the source, starting half a step in (SDL's nearest stretch).
    const int64_t incx = (static_cast<int64_t>(sw) << 16) / dw, incy = (static_cast<int64_t>(sh) << 16) / dh;
    const int xFirst = std::max(0, dx0), xEnd = std::min(target.w, dx0 + dw);
    const int yFirst = std::max(0, dy0), yEnd = std::min(target.h, dy0 + dh);
    if (xFirst >= xEnd || yFirst >= yEnd) return;
    const bool same = sw == dw && sh == dh;
    const Tint t(tint);
    auto* pixels = static_cast<uint8_t*>(target.pixels);
    for (int y = yFirst; y < yEnd; ++y) {
        const int sy = same ? sy0 + (y - dy0) : sy0 + static_cast<int>(((y - dy0) * incy + incy / 2) >> 16);
        const Uint32* in = PictureRow(picture, sy);
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * target.pitch);
        if (same) {
            // Masks and glyphs are mostly runs of white, opaque pixels (one colour over the run) and of
            // clear ones (nothing to do), found four pixels at a time.
            const int shift = sx0 - dx0;
            for (int x = xFirst; x < xEnd;) {
                const uint32_t s = in[x + shift];
                if (s == 0xFFFFFFFFu) {
                    const int e = RunEnd(in, shift, x + 1, xEnd, [](uint32_t p) { return p == 0xFFFFFFFFu; },
                                         [](uint64_t p, uint64_t q) { return (p & q) == ~uint64_t{0}; });
                    OverRun(out + x, e - x, t.white);
                    x = e;
                    continue;
                }
                if ((s >> 24) == 0) {
                    x = RunEnd(in, shift, x + 1, xEnd, [](uint32_t p) { return (p >> 24) == 0; },
                               [](uint64_t p, uint64_t q) { return ((p | q) & 0xFF000000FF000000ull) == 0; });
                    continue;
                }
                out[x] = t.Over(out[x], s);
                ++x;
            }
            continue;
        }
        for (int x = xFirst; x < xEnd; ++x) {
            const uint32_t s = in[sx0 + static_cast<int>(((x - dx0) * incx + incx / 2) >> 16)];
            if (s >> 24) out[x] = t.Over(out[x], s);
        }
    }
}

Uint32 PremultipliedPixel(SDL_Color colour) {
    const Premultiplied p = Premultiply(colour.r, colour.g, colour.b, colour.a);
    return p.rb | (p.ag << 8);
}

void CopyPremultiplied(SDL_Surface& target, const Picture& picture, int x, int y) {
    if (!picture.pixels) return;
    const int xFirst = std::max(0, x), xEnd = std::min(target.w, static_cast<int>(std::min<int64_t>(INT32_MAX, int64_t{x} + picture.width)));
    const int yFirst = std::max(0, y), yEnd = std::min(target.h, static_cast<int>(std::min<int64_t>(INT32_MAX, int64_t{y} + picture.height)));
    auto* pixels = static_cast<uint8_t*>(target.pixels);
    for (int row = yFirst; row < yEnd; ++row) {
        const Uint32* in = PictureRow(picture, row - y);
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(row) * target.pitch);
        // No test for clear pixels: mixing one in keeps the pixel exactly (Div255 of v·255 is v), and
        // without the branch the loop becomes vector code.
        for (int col = xFirst; col < xEnd; ++col) {
            const uint32_t s = in[col - x];
            out[col] = Over(out[col], {s & 0x00FF00FFu, (s >> 8) & 0x00FF00FFu, 255 - (s >> 24)});
        }
    }
}

void FillTriangle(SDL_Surface& target, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                  const Picture& texture) {
    if (!texture.pixels || texture.width < 1 || texture.height < 1 || a.color.a == 0) return;
    Corners k;
    if (!k.Set(a, b, c)) return;
    // Texture coordinates in pixels of the picture, as planes over the screen.
    const float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
    float udx, udy, vdx, vdy;
    k.Gradient(k.v[0]->tex_coord.x * tw, k.v[1]->tex_coord.x * tw, k.v[2]->tex_coord.x * tw, udx, udy);
    k.Gradient(k.v[0]->tex_coord.y * th, k.v[1]->tex_coord.y * th, k.v[2]->tex_coord.y * th, vdx, vdy);
    if (!std::isfinite(udx + udy + vdx + vdy)) return;
    const float u0 = k.v[0]->tex_coord.x * tw, v0 = k.v[0]->tex_coord.y * th;
    const Tint t(a.color);
    k.ForEachSpan(target, [&](uint32_t* row, int first, int end, float py) {
        const float ox = static_cast<float>(first) + 0.5f - k.x0, oy = py - k.y0;
        float u = u0 + udx * ox + udy * oy, v = v0 + vdx * ox + vdy * oy;
        for (int x = first; x < end; ++x, u += udx, v += vdx) {
            const int tx = static_cast<int>(std::clamp(u, 0.0f, tw - 0.5f));
            const int ty = static_cast<int>(std::clamp(v, 0.0f, th - 0.5f));
            row[x] = t.Over(row[x], PictureRow(texture, ty)[tx]);
        }
    });
}

}  // namespace Render::Raster
