// The span filler that draws the world into a picture surface: triangles sharing an edge cover every pixel
// once (no gaps for the sky to show through, no doubled pixels that darken a glow's seams), colours blend
// the way SDL's renderer blends them, and triangles reaching off the surface or with broken corners are
// clipped or left out instead of writing outside the pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <limits>
#include <vector>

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

}  // namespace
