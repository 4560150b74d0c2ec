/*
 * Paints a frame from back to front: sky, clouds, hills, sea, world, interface, overlay. Draw
 * finds the horizon from the main camera and passes it with the palette and drift to
 * DrawBackground, which splits the screen there. Each background step has two paths: writing
 * pixels into the direct surface, or textures and geometry through SDL. The direct path flushes
 * SDL's queue before it writes, because SDL batches its commands and would otherwise run earlier
 * ones over the new pixels. Gradients and puff pictures are kept between frames and remade when
 * their inputs change.
 */
#include "app/render/FrameRenderer.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <type_traits>
#include <utility>
#include <cmath>

#include "app/render/DebugOverlay.hpp"
#include "app/render/SoftwareRaster.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/render/Surroundings.hpp"

namespace Render {

namespace {
constexpr Engine::Color kNoCamera{0.07f, 0.08f, 0.12f};
constexpr int kDiscSize = 64;

// A NaN or infinite position would turn the drift, and with it each hill vertex, into NaN; it
// counts as 0 instead.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// `v` brought into [0, span).
float Wrap(float v, float span) {
    // fmod keeps the sign of `v`, so a negative remainder is moved up by one span: -16 with a span
    // of 100000 gives 99984.
    const float m = std::fmod(v, span);
    return m < 0.0f ? m + span : m;
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(const Engine::Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// A soft disc's opacity at (dx, dy), both -1..1 across it: opaque in the middle, fading smoothly to
// nothing at the rim.
float SoftDiscAlpha(float dx, float dy) {
    const float d = std::sqrt(dx * dx + dy * dy);
    // Fully opaque out to 0.4 of the radius, then a smoothstep down to 0 at the rim: at d = 0.7, t
    // is 0.5 and so is the opacity. Beyond the rim the clamp gives 0, so callers may ask about
    // points outside the disc.
    const float t = std::clamp((1.0f - d) / 0.6f, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The soft disc in white, as a picture for SDL's renderer.
std::vector<Uint32> SoftDiscPixels() {
    std::vector<Uint32> px(static_cast<size_t>(kDiscSize) * kDiscSize);
    for (int y = 0; y < kDiscSize; ++y)
        for (int x = 0; x < kDiscSize; ++x) {
            // Sampled at pixel centres, which keeps the disc symmetric: the first column lies at
            // about -0.984 and the last at 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / kDiscSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDiscSize * 2.0f - 1.0f;
            // The colour is white throughout, so the vertex colour alone tints the clouds.
            px[static_cast<size_t>(y) * kDiscSize + x] = (Uint32(Byte(SoftDiscAlpha(dx, dy))) << 24) | 0x00FFFFFFu;
        }
    return px;
}

// A handful of flat puffs, each two overlapping soft discs, sliding slowly across and wrapping around:
// where a puff stands (across the screen, and how high between the horizon and the top) and how wide it is
// (share of the screen's width).
struct Puff {
    float x, height, size;
};
constexpr Puff kPuffs[] = {{0.12f, 0.55f, 0.34f}, {0.58f, 0.78f, 0.26f}, {0.86f, 0.40f, 0.30f}, {0.35f, 0.25f, 0.22f}};
// One disc of a puff `w` pixels wide: its middle from the puff's middle, and its size.
struct Disc {
    float ox, oy, w, h;
};
// The second disc is smaller and sits to the right and a little higher. For w = 100 the first
// spans -70..30 and the second -10..60, so a puff is 1.3 times `w` wide and not centred on its
// middle.
std::array<Disc, 2> PuffDiscs(float w) {
    const float h = w * 0.32f;
    return {Disc{-w * 0.2f, 0.0f, w, h}, Disc{w * 0.25f, -h * 0.25f, w * 0.7f, h}};
}

// The surface only borrows `pixels`, so they must live until the texture has its own copy. Returns
// null when SDL fails; the caller owns the texture.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, std::vector<Uint32>& pixels, int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// A repeating skyline: a few sine waves, the same for every frame at the same drift.
float HillHeight(float x) {
    // The sum stays between 0.07 and 1.03, so the skyline never dips below the horizon.
    return 0.55f + 0.25f * std::sin(x * 0.011f) + 0.15f * std::sin(x * 0.027f + 1.3f) + 0.08f * std::sin(x * 0.061f + 0.4f);
}
}  // namespace

// `_text` and `_ui` are built from `_direct`, so it must stay declared before them. A surface the
// raster cannot draw into becomes null here, which sends all later drawing through SDL.
FrameRenderer::FrameRenderer(SDL_Renderer* renderer, SDL_Surface* direct)
    : _renderer(renderer),
      _direct(Raster::CanDrawInto(direct) ? direct : nullptr),
      _text(renderer, _direct != nullptr),
      _ui(renderer, _direct) {
    std::vector<Uint32> disc = SoftDiscPixels();
    _softDisc = MakeTexture(renderer, disc, kDiscSize);
}

// SDL frees a renderer's textures along with it, so this object must be destroyed before the
// renderer.
FrameRenderer::~FrameRenderer() {
    if (_sky) SDL_DestroyTexture(_sky);
    if (_sea) SDL_DestroyTexture(_sea);
    if (_softDisc) SDL_DestroyTexture(_softDisc);
}

void FrameRenderer::Gradient(SDL_Texture*& texture, Engine::Color (&colors)[2], const Engine::Color& top,
                             const Engine::Color& bottom) {
    // After a failed creation the texture is null, so the next frame tries again even though the
    // colours match.
    if (texture && colors[0] == top && colors[1] == bottom) return;
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    colors[0] = top;
    colors[1] = bottom;
    constexpr int kSteps = 256;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, kSteps, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < kSteps; ++i) {
        const Engine::Color c = Engine::Math::Lerp(top, bottom, static_cast<float>(i) / (kSteps - 1));
        // The pitch is in bytes and may include padding, hence the division by 4 to step down one
        // row of 32-bit pixels.
        px[i * (s->pitch / 4)] = 0xFF000000u | (Uint32(Byte(c.r)) << 16) | (Uint32(Byte(c.g)) << 8) | Byte(c.b);
    }
    texture = SDL_CreateTextureFromSurface(_renderer, s);
    SDL_FreeSurface(s);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

void FrameRenderer::DrawGradient(SDL_Texture*& texture, Engine::Color (&colors)[2], const Engine::Color& top,
                                 const Engine::Color& bottom, const SDL_FRect& dst) {
    if (!_direct) {
        Gradient(texture, colors, top, bottom);
        if (texture) SDL_RenderCopyF(_renderer, texture, nullptr, &dst);
        return;
    }
    SDL_RenderFlush(_renderer);
    // A row belongs to the gradient when its centre, y + 0.5, lies inside: a top of 10.3 starts at
    // row 10, one of 10.6 at row 11. The end is rounded the same way, so sky and sea meet without
    // a gap or a shared row. `dst.x` and `dst.w` play no part, as whole rows are filled.
    const int first = std::max(0, static_cast<int>(std::ceil(dst.y - 0.5f)));
    const int end = std::min(_direct->h, static_cast<int>(std::ceil(dst.y + dst.h - 0.5f)));
    for (int y = first; y < end; ++y) {
        const float t = dst.h > 0.0f ? (static_cast<float>(y) + 0.5f - dst.y) / dst.h : 0.0f;
        const Engine::Color c = Engine::Math::Lerp(top, bottom, t);
        Raster::FillRow(*_direct, y, 0xFF000000u | (Uint32(Byte(c.r)) << 16) | (Uint32(Byte(c.g)) << 8) | Byte(c.b));
    }
}

void FrameRenderer::DrawHills(const Engine::LookPalette& palette, float width, float horizonY, float drift) {
    // Two ranges: the far one paler and slower, the near one a little darker.
    constexpr int kColumns = 24;
    _background.clear();
    for (int range = 0; range < 2; ++range) {
        const float height = width * (range == 0 ? 0.10f : 0.06f);
        // The fixed offset makes the near range sample another stretch of the same skyline, so the
        // two do not rise and fall together.
        const float shift = drift * (range == 0 ? 0.3f : 0.6f) + (range == 0 ? 0.0f : 517.0f);
        const Engine::Color c = Engine::Math::Lerp(palette.hills, palette.skyHorizon, range == 0 ? 0.45f : 0.1f);
        const SDL_Color col = ToSdl({c.r, c.g, c.b, 1.0f});
        for (int i = 0; i < kColumns; ++i) {
            const float x0 = width * static_cast<float>(i) / kColumns, x1 = width * static_cast<float>(i + 1) / kColumns;
            const float y0 = horizonY - height * HillHeight(x0 + shift), y1 = horizonY - height * HillHeight(x1 + shift);
            // Each column is two triangles reaching one pixel below the horizon, which hides a
            // seam at the waterline; the sea, drawn afterwards, covers the excess.
            const SDL_Vertex a{{x0, y0}, col, {}}, b{{x1, y1}, col, {}}, c0{{x1, horizonY + 1.0f}, col, {}},
                d{{x0, horizonY + 1.0f}, col, {}};
            _background.insert(_background.end(), {a, b, c0, a, c0, d});
        }
    }
    if (_direct) {
        SDL_RenderFlush(_renderer);
        for (size_t i = 0; i + 2 < _background.size(); i += 3)
            Raster::FillTriangle(*_direct, _background[i], _background[i + 1], _background[i + 2], false);
        return;
    }
    SDL_RenderGeometry(_renderer, nullptr, _background.data(), static_cast<int>(_background.size()), nullptr, 0);
}

// Renders both discs of each puff into one picture per entry of kPuffs. The width and colour are
// stored as the key DrawClouds compares before reusing the pictures.
void FrameRenderer::MakePuffPictures(float width, const Engine::Color& color) {
    static_assert(std::size(kPuffs) == std::extent_v<decltype(_puffs)>);
    _puffsWidth = width;
    _puffsColor = color;
    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
    for (size_t i = 0; i < std::size(kPuffs); ++i) {
        const std::array<Disc, 2> discs = PuffDiscs(width * kPuffs[i].size);
        // The box around both discs, measured from the puff's middle. For a disc width of 100 it
        // runs from -70 to 60 and from -24 to 16, giving a 130×40 picture.
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        for (const Disc& d : discs) {
            left = std::min(left, d.ox - d.w * 0.5f), right = std::max(right, d.ox + d.w * 0.5f);
            top = std::min(top, d.oy - d.h * 0.5f), bottom = std::max(bottom, d.oy + d.h * 0.5f);
        }
        PuffPicture& p = _puffs[i];
        p.left = left, p.top = top;
        p.width = static_cast<int>(std::ceil(right - left)), p.height = static_cast<int>(std::ceil(bottom - top));
        p.pixels.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // The second disc over the first, as two blended copies would leave them.
                float clear = 1.0f;
                for (const Disc& d : discs) {
                    const float dx = (left + static_cast<float>(x) + 0.5f - d.ox) / (d.w * 0.5f);
                    const float dy = (top + static_cast<float>(y) + 0.5f - d.oy) / (d.h * 0.5f);
                    // What shows through is multiplied: two discs at half opacity leave 0.25
                    // clear, so the pixel's alpha is 0.75. The order of the discs does not matter,
                    // since they share one colour.
                    clear *= 1.0f - alpha * SoftDiscAlpha(dx, dy);
                }
                const Uint8 a = Byte(1.0f - clear);
                if (a) p.pixels[static_cast<size_t>(y) * p.width + x] = Raster::PremultipliedPixel({Byte(color.r), Byte(color.g), Byte(color.b), a});
            }
    }
}

void FrameRenderer::DrawClouds(const Engine::LookPalette& palette, float width, float horizonY, float drift) {
    if (horizonY <= 0.0f) return;
    const auto middle = [&](const Puff& p) {
        // The track is wider than the screen, from -0.3 to 1.3 widths. The widest puff reaches
        // about 0.24 widths left and 0.2 right of its middle, so it is out of sight at either end
        // when it wraps.
        const float span = width * 1.6f;
        return std::pair{Wrap(p.x * span + drift, span) - width * 0.3f, horizonY * (1.0f - p.height)};
    };
    if (_direct) {
        // Each puff is a picture made once for the screen's width and the clouds' colour, put down at the
        // nearest whole pixel: an eighth of what drawing its discs as textured triangles cost every frame.
        if (_puffsWidth != width || !(_puffsColor == palette.clouds)) MakePuffPictures(width, palette.clouds);
        SDL_RenderFlush(_renderer);
        for (size_t i = 0; i < std::size(kPuffs); ++i) {
            const PuffPicture& p = _puffs[i];
            const auto [cx, cy] = middle(kPuffs[i]);
            Raster::CopyPremultiplied(*_direct, {p.pixels.data(), p.width, p.height, p.width * 4},
                                      static_cast<int>(std::lround(cx + p.left)), static_cast<int>(std::lround(cy + p.top)));
        }
        return;
    }
    if (!_softDisc) return;
    const SDL_Color col = ToSdl(palette.clouds);
    _background.clear();
    for (const Puff& p : kPuffs) {
        const auto [cx, cy] = middle(p);
        for (const Disc& d : PuffDiscs(width * p.size)) {
            const float x0 = cx + d.ox - d.w * 0.5f, x1 = cx + d.ox + d.w * 0.5f, y0 = cy + d.oy - d.h * 0.5f, y1 = cy + d.oy + d.h * 0.5f;
            const SDL_Vertex a{{x0, y0}, col, {0, 0}}, b{{x1, y0}, col, {1, 0}}, c{{x1, y1}, col, {1, 1}}, e{{x0, y1}, col, {0, 1}};
            _background.insert(_background.end(), {a, b, c, a, c, e});
        }
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_renderer, _softDisc, _background.data(), static_cast<int>(_background.size()), nullptr, 0);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
}

void FrameRenderer::DrawBackground(const Engine::LookPalette& palette, int width, int height, float horizonY,
                                   const BackgroundDrift& drift) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // At 0 the sea fills the screen and at `h` the sky does; a horizon that is not finite counts
    // as 0.
    const float y = std::clamp(std::isfinite(horizonY) ? horizonY : 0.0f, 0.0f, h);
    // The sky's gradient always spans at least a fifth of the screen, so a low horizon still shows blue.
    if (y > 0.0f) {
        // With h = 1000 and a horizon at 100, the span is 200 and starts at -100, so only the
        // gradient's lower half is on screen.
        const float span = std::max(y, h * 0.2f);
        DrawGradient(_sky, _skyColors, palette.skyTop, palette.skyHorizon, {0.0f, y - span, w, span});
        DrawClouds(palette, w, y, drift.clouds);
        DrawHills(palette, w, y, drift.hills);
    }
    // Drawn after the hills so that it covers their feet.
    if (y < h) DrawGradient(_sea, _seaColors, palette.waterFar, palette.waterNear, {0.0f, y, w, h - y});
}

// Without a main camera only the backdrop and the world are replaced by a plain fill; the
// interface and overlay are still drawn.
void FrameRenderer::Draw(const Engine::Scene& scene, const std::vector<std::string>& overlayLines) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w < 1 || h < 1) return;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) {
        SDL_SetRenderDrawColor(_renderer, Byte(kNoCamera.r), Byte(kNoCamera.g), Byte(kNoCamera.b), 255);
        SDL_RenderClear(_renderer);
    } else {
        // The horizon: where the level direction of the camera's view meets the screen.
        const Engine::Transform& t = camera->transform();
        Engine::Vector3 flat = t.Forward();
        flat.y = 0.0f;
        // Stays 0 when the view is vertical, as there is then no level direction to project, or
        // when the far point falls behind the camera.
        float horizon = 0.0f;
        if (glm::length(flat) > 1e-4f) {
            // The point is at eye height and short of the far plane, so its place on screen marks
            // the horizon however the camera is pitched.
            const Engine::Vector3 far = t.Position() + glm::normalize(flat) * (camera->farClipPlane * 0.9f);
            const Engine::Vector3 v = camera->WorldToViewportPoint(far);
            horizon = v.z > 0.0f ? v.y * static_cast<float>(h) : 0.0f;
        }
        static const Engine::LookPalette kCoast{};
        const Engine::Surroundings* surroundings = Engine::Surroundings::Find(scene);
        const Engine::Vector3 eye = t.Position();
        // The hills shift a little as the figure steers, the clouds as it runs; wrapped so long runs stay exact.
        DrawBackground(surroundings ? surroundings->Palette() : kCoast, w, h, horizon,
                       {Wrap(-Finite(eye.x) * 8.0f, 100000.0f), Wrap(Finite(eye.z) * 0.8f, 100000.0f)});
        // The world goes over the finished background, and Build must fill it before Submit.
        _world.Build(scene, *camera, w, h, &_text);
        _world.Submit(_renderer, _direct);
    }
    _ui.Draw(_text);
    if (!overlayLines.empty()) DrawOverlay(_renderer, _text, overlayLines, h);
    // Frames end only after the overlay, which still draws with `_text`.
    _text.EndFrame();
    _ui.EndFrame();
}

}  // namespace Render
