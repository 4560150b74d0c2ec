// The span filler that draws the world into a picture surface: triangles sharing an edge cover every pixel
// once (no gaps for the sky to show through, no doubled pixels that darken a glow's seams), colours blend
// the way SDL's renderer blends them, and triangles reaching off the surface or with broken corners are
// clipped or left out instead of writing outside the pixels. Tinted pictures (the interface's masks and
// texts) land as SDL's own renderer copies them, stretched or not, and a textured quad shows its picture
// once across its seam; a premultiplied picture (a cloud) lands as the tinted copy of its picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "render/SoftwareTarget.hpp"

#include "app/render/SoftwareRaster.hpp"

namespace {

struct Surface {
    SDL_Surface* s;
    explicit Surface(int w = 64, int h = 48) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(s, nullptr, 0xFF000000u);
    }
    ~Surface() { SDL_FreeSurface(s); }
    uint32_t At(int x, int y) const { return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]; }
};

SDL_Vertex V(float x, float y, SDL_Color c = {255, 255, 255, 255}) { return {{x, y}, c, {0, 0}}; }

// Opaque stripes of changing colour, so that a blend shows what it mixed with.
uint32_t Backdrop(int x, int y) {
    return 0xFF000000u | (static_cast<uint32_t>((x * 13) & 0xFF) << 16) | (static_cast<uint32_t>((y * 29) & 0xFF) << 8) | 0x40u;
}
void FillBackdrop(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = Backdrop(x, y);
}

// A mask as the interface draws them: clear corners, a soft (half-clear) white rim, a white opaque
// inside, and a few coloured pixels as an icon has.
std::vector<uint32_t> MaskPixels(int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            uint32_t p = edge == 0 ? 0x00FFFFFFu : edge == 1 ? 0x80FFFFFFu : 0xFFFFFFFFu;
            if (edge >= 2 && (x + y) % 5 == 0) p = 0xB4C8280Au;   // an icon's own colour, partly clear
            if (edge >= 2 && (x * y) % 7 == 3) p = 0xFF2060E0u;
            px[static_cast<size_t>(y) * w + x] = p;
        }
    return px;
}

TEST(SoftwareRaster, TrianglesSharingEdgesCoverEveryPixelOnce) {
    // A fan of thin triangles around an off-centre point, at fractional corners, drawn half transparent:
    // a pixel covered twice would come out brighter than the rest, a gap would stay black.
    const SDL_Color half{200, 200, 200, 128};
    Surface surface;
    const float cx = 30.3f, cy = 21.7f;
    constexpr int kSides = 23;
    std::vector<SDL_FPoint> rim;
    for (int k = 0; k < kSides; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / kSides + 0.1f;
        rim.push_back({cx + 19.0f * std::cos(a), cy + 15.0f * std::sin(a)});
    }
    for (int k = 0; k < kSides; ++k) {
        const SDL_FPoint& p = rim[k];
        const SDL_FPoint& q = rim[(k + 1) % kSides];
        Render::Raster::FillTriangle(*surface.s, V(cx, cy, half), V(p.x, p.y, half), V(q.x, q.y, half), true);
    }
    // Inside the polygon (well away from its rim), every pixel took the colour exactly once.
    const uint32_t once = surface.At(static_cast<int>(cx), static_cast<int>(cy));
    EXPECT_NE(once, 0xFF000000u);
    for (int y = 0; y < surface.s->h; ++y)
        for (int x = 0; x < surface.s->w; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / 19.0f, dy = (static_cast<float>(y) + 0.5f - cy) / 15.0f;
            const float r2 = dx * dx + dy * dy;
            const uint32_t want = r2 < 0.8f ? once : r2 > 1.1f ? 0xFF000000u : surface.At(x, y);
            ASSERT_EQ(surface.At(x, y), want) << "pixel " << x << ", " << y;
        }
    // SDL's blend: 200 at alpha 128 over black.
    EXPECT_NEAR(static_cast<int>((once >> 16) & 0xFF), 200 * 128 / 255, 1);
}

TEST(SoftwareRaster, ColoursAreInterpolatedAndOpaqueFacesReplaceWhatIsThere) {
    Surface surface;
    // Red on the left edge, blue on the right: the middle column is about half of each.
    const SDL_Color red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    Render::Raster::FillTriangle(*surface.s, V(0, 0, red), V(64, 0, blue), V(0, 48, red), false);
    Render::Raster::FillTriangle(*surface.s, V(64, 0, blue), V(64, 48, blue), V(0, 48, red), false);
    const uint32_t mid = surface.At(32, 24);
    EXPECT_NEAR(static_cast<int>((mid >> 16) & 0xFF), 127, 4);
    EXPECT_NEAR(static_cast<int>(mid & 0xFF), 127, 4);
    EXPECT_GT(static_cast<int>((surface.At(0, 10) >> 16) & 0xFF), 245);
    EXPECT_LT(static_cast<int>(surface.At(0, 10) & 0xFF), 10);
    // Opaque: whatever was under it is gone, alpha included.
    EXPECT_EQ(surface.At(32, 24) >> 24, 0xFFu);
}

TEST(SoftwareRaster, AColourFadingAcrossATriangleMixesByItsAlphaAtEachPixel) {
    // Opaque on the left edge, clear on the right, over a grey backdrop: each column is mixed by its own
    // alpha (a soft shadow is black fading out; a glow a colour fading out).
    for (const SDL_Color colour : {SDL_Color{0, 0, 0, 255}, SDL_Color{200, 40, 250, 255}}) {
        SCOPED_TRACE(std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b));
        Surface surface;
        SDL_FillRect(surface.s, nullptr, 0xFF808080u);
        const SDL_Color clear{colour.r, colour.g, colour.b, 0};
        Render::Raster::FillTriangle(*surface.s, V(0, 0, colour), V(64, 0, clear), V(0, 48, colour), true);
        Render::Raster::FillTriangle(*surface.s, V(64, 0, clear), V(64, 48, clear), V(0, 48, colour), true);
        for (int x = 0; x < 64; x += 7) {
            const float alpha = 1.0f - (static_cast<float>(x) + 0.5f) / 64.0f;
            const uint32_t p = surface.At(x, 20);
            const int want[3] = {colour.r, colour.g, colour.b};
            for (int k = 0; k < 3; ++k) {
                const int got = static_cast<int>((p >> (16 - 8 * k)) & 0xFF);
                EXPECT_NEAR(got, want[k] * alpha + 128.0f * (1.0f - alpha), 3) << "column " << x << ", channel " << k;
            }
        }
    }
}

TEST(SoftwareRaster, TrianglesOffTheSurfaceOrBrokenDrawOnlyWhatIsOnIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        SDL_Vertex a, b, c;
        int expectedPainted;   // -1: some, but only on the surface
    };
    const Case cases[] = {
        {"far off every side", V(-1e6f, -1e6f), V(1e6f, -1e6f), V(0, 1e6f), 64 * 48},
        {"wholly off the surface", V(-50, -50), V(-10, -50), V(-30, -10), 0},
        {"a corner that is not a number", V(nan, 0), V(10, 0), V(0, 10), 0},
        {"flat as a line", V(0, 0), V(30, 30), V(60, 60), 0},
        {"reaching past the bottom right", V(40, 30), V(200, 30), V(40, 300), 24 * 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface surface;
        Render::Raster::FillTriangle(*surface.s, c.a, c.b, c.c, false);
        int painted = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) painted += surface.At(x, y) != 0xFF000000u;
        EXPECT_EQ(painted, c.expectedPainted);
    }
}

TEST(SoftwareRaster, TintedPicturesLandAsSdlsRendererCopiesThem) {
    constexpr int kW = 16, kH = 12;
    std::vector<uint32_t> mask = MaskPixels(kW, kH);
    const Render::Raster::Picture picture{mask.data(), kW, kH, kW * 4};
    struct Case {
        const char* what;
        SDL_Rect src;
        SDL_FRect dst;
        SDL_Color tint;
    };
    const Case cases[] = {
        {"its own size at a fractional place", {0, 0, kW, kH}, {10.6f, 7.3f, kW, kH}, {255, 200, 100, 255}},
        {"half clear", {0, 0, kW, kH}, {3, 4, kW, kH}, {90, 255, 255, 128}},
        {"stretched", {0, 0, kW, kH}, {5.2f, 6.8f, 41.0f, 29.5f}, {255, 255, 255, 220}},
        {"shrunk", {0, 0, kW, kH}, {20, 20, 7, 5}, {255, 255, 255, 255}},
        {"a part of it", {3, 2, 9, 7}, {30, 10, 9, 7}, {40, 80, 250, 200}},
        {"hanging off the top left", {0, 0, kW, kH}, {-5.5f, -3.2f, kW, kH}, {255, 255, 255, 255}},
        {"hanging off the bottom right", {0, 0, kW, kH}, {56, 42, 24, 18}, {255, 120, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface ours, sdls;
        FillBackdrop(ours.s);
        FillBackdrop(sdls.s);
        Render::Raster::Copy(*ours.s, picture, c.src, c.dst, c.tint);

        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdls.s);
        ASSERT_NE(renderer, nullptr);
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(mask.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, from);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(texture, c.tint.a);
        SDL_RenderCopyF(renderer, texture, &c.src, &c.dst);
        SDL_RenderFlush(renderer);
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(from);
        SDL_DestroyRenderer(renderer);

        int changed = 0;
        for (int y = 0; y < ours.s->h; ++y)
            for (int x = 0; x < ours.s->w; ++x) {
                ASSERT_LE(RenderTest::LargestDifference(ours.At(x, y), sdls.At(x, y)), 3) << "pixel " << x << ", " << y;
                changed += sdls.At(x, y) != Backdrop(x, y);
            }
        EXPECT_GT(changed, 0) << "the copy drew nothing to compare";
    }
}

TEST(SoftwareRaster, APremultipliedPictureLandsAsATintedCopyOfItsStraightPicture) {
    // The same mask premultiplied once with its tint, then put down whole, at places on the surface and
    // hanging off each side: the pixels a tinted copy leaves there, and nothing outside the surface.
    constexpr int kW = 16, kH = 12;
    std::vector<uint32_t> mask = MaskPixels(kW, kH);
    const Render::Raster::Picture straight{mask.data(), kW, kH, kW * 4};
    const SDL_Color tint{250, 200, 90, 230};
    std::vector<uint32_t> premultiplied;
    for (const uint32_t p : mask) {
        const auto tinted = [](uint32_t channel, Uint8 by) { return static_cast<Uint8>((channel * by + 127) / 255); };
        premultiplied.push_back(Render::Raster::PremultipliedPixel(
            {tinted((p >> 16) & 0xFF, tint.r), tinted((p >> 8) & 0xFF, tint.g), tinted(p & 0xFF, tint.b), tinted(p >> 24, tint.a)}));
    }
    const Render::Raster::Picture picture{premultiplied.data(), kW, kH, kW * 4};
    struct Case {
        const char* what;
        int x, y;
    };
    for (const Case& c : {Case{"inside", 20, 9}, Case{"off the top left", -5, -7}, Case{"off the bottom right", 55, 40},
                          Case{"wholly off", 70, -30}}) {
        SCOPED_TRACE(c.what);
        Surface ours, copy;
        FillBackdrop(ours.s);
        FillBackdrop(copy.s);
        Render::Raster::CopyPremultiplied(*ours.s, picture, c.x, c.y);
        Render::Raster::Copy(*copy.s, straight, {0, 0, kW, kH}, {static_cast<float>(c.x), static_cast<float>(c.y), kW, kH}, tint);
        for (int y = 0; y < ours.s->h; ++y)
            for (int x = 0; x < ours.s->w; ++x) ASSERT_LE(RenderTest::LargestDifference(ours.At(x, y), copy.At(x, y)), 2) << "pixel " << x << ", " << y;
    }
}

TEST(SoftwareRaster, ATexturedQuadShowsItsPictureOnceAcrossItsSeam) {
    // Two triangles over a rectangle with the picture spread over it: the same pixels as a copy of the
    // picture there, so the diagonal is neither blended twice nor left out, and the picture is not shifted.
    constexpr int kW = 16, kH = 12;
    std::vector<uint32_t> mask = MaskPixels(kW, kH);
    const Render::Raster::Picture picture{mask.data(), kW, kH, kW * 4};
    const SDL_Color tint{250, 220, 90, 160};
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const float x0 = 7, y0 = 5, x1 = x0 + kW * scale, y1 = y0 + kH * scale;
        Surface quad, copy;
        FillBackdrop(quad.s);
        FillBackdrop(copy.s);
        const SDL_Vertex a{{x0, y0}, tint, {0, 0}}, b{{x1, y0}, tint, {1, 0}}, c{{x1, y1}, tint, {1, 1}}, d{{x0, y1}, tint, {0, 1}};
        Render::Raster::FillTriangle(*quad.s, a, b, c, picture);
        Render::Raster::FillTriangle(*quad.s, a, c, d, picture);
        Render::Raster::Copy(*copy.s, picture, {0, 0, kW, kH}, {x0, y0, x1 - x0, y1 - y0}, tint);
        for (int y = 0; y < quad.s->h; ++y)
            for (int x = 0; x < quad.s->w; ++x) ASSERT_LE(RenderTest::LargestDifference(quad.At(x, y), copy.At(x, y)), 1) << "pixel " << x << ", " << y;
    }
}

}  // namespace
