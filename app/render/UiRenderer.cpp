/*
 * Turns a draw list into pixels by one of two paths: through the SDL renderer, or, when a direct
 * surface was given, by the span filler writing into that surface. Images pick a cached mask for
 * their sprite and size and are tinted as they are drawn; labels are split into lines and drawn
 * from the text cache's strings. Both paths share the mask cache, whose entries are stamped with
 * the frame counter, so EndFrame has to run once a frame for old masks to go. Direct writes come
 * after a flush of SDL's queue, which keeps the list's order on screen.
 */
#include "app/render/UiRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/render/IconShapes.hpp"
#include "app/render/SoftwareRaster.hpp"
#include "app/render/TextCache.hpp"
#include "engine/services/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace Render {

namespace {
using Engine::Color;
using Engine::UI::DrawItem;
using Engine::UI::Rect;

// Checked every 60 frames, so a mask goes between 301 and 360 frames after its last use.
constexpr uint64_t kKeepUnusedFrames = 300;
constexpr int kMaxMaskSide = 2048;
// Corner radius of "rounded" sprites, in reference pixels (scaled with the canvas).
constexpr float kCornerRadius = 34.0f;

// NaN and both infinities become 0 before the clamp, since rounding NaN to an integer has no
// defined result; 0.5 gives 127.5, which rounds to 128.
Uint8 ColorByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f)); }

SDL_FRect ToSdl(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// DrawImage divides by the width and height, so Draw lets only rectangles that pass this through.
bool Usable(const Rect& r) { return r.IsFinite() && r.width > 0.0f && r.height > 0.0f; }

SDL_Color Bytes(const Color& c) { return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)}; }

// The tint stays on the texture, and items with the same sprite and size share that texture, so it
// is set again before each SDL copy.
void Tint(SDL_Texture* t, const Color& c) {
    SDL_SetTextureColorMod(t, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b));
    SDL_SetTextureAlphaMod(t, ColorByte(c.a));
}

// The set is static: one warning per name for the whole process, not one per frame or per
// renderer.
void WarnUnknownIcon(const std::string& name) {
    static std::set<std::string> warned;
    if (warned.insert(name).second) Engine::Log::Warning("no icon named '" + name + "'; drawn as a ring");
}
}  // namespace

// SDL frees a renderer's textures along with it, so this object must be destroyed before the
// renderer.
UiRenderer::~UiRenderer() {
    for (auto& [k, m] : _masks)
        if (m.texture) SDL_DestroyTexture(m.texture);
}

// Finds or makes the mask for one sprite, size and radius, under a key such as
// "rounded|200x80r34". The pointer stays good while other masks are added, as the map does not
// move its elements, but EndFrame may release it.
const UiRenderer::Mask* UiRenderer::GetMask(const std::string& sprite, int width, int height, int radius) {
    width = std::clamp(width, 1, kMaxMaskSide);
    height = std::clamp(height, 1, kMaxMaskSide);
    std::string key = sprite + '|' + std::to_string(width) + 'x' + std::to_string(height) + 'r' + std::to_string(radius);
    if (auto it = _masks.find(key); it != _masks.end()) {
        it->second.lastUsed = _frame;
        // A mask whose texture could not be made is kept as an empty entry, so the shape is not
        // rasterised again on each draw.
        return it->second.texture ? &it->second : nullptr;
    }
    Pixels px;
    if (sprite == "rounded") {
        px = RasteriseRounded(width, height, static_cast<float>(radius));
    } else if (sprite == "circle") {
        px = RasteriseEllipse(width, height);
    } else {
        // DrawImage sends only sprites that IsKnownSprite accepts, and what is neither "rounded"
        // nor "circle" is taken to carry the five-character prefix: "icon:star" gives "star".
        const std::string name = sprite.substr(5);   // after "icon:"
        const Icon* icon = FindIcon(name);
        if (!icon) {
            WarnUnknownIcon(name);
            static const Icon ring{1.0f, {[] {
                                       IconShape s;
                                       s.kind = IconShape::Kind::Circle;
                                       s.p[0] = s.p[1] = 0.5f;
                                       s.r = 0.38f;
                                       s.outline = 0.1f;
                                       return s;
                                   }()}};
            icon = &ring;
        }
        px = RasteriseIcon(*icon, width, height);
    }
    Mask m;
    m.width = px.width;
    m.height = px.height;
    m.lastUsed = _frame;
    // The surface borrows px.argb without copying it and the texture takes its own copy, so the
    // pixels must stay put until both calls are done; only then may they be moved into the mask.
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.argb.data(), px.width, px.height, 32, px.width * 4,
                                                             SDL_PIXELFORMAT_ARGB8888)) {
        m.texture = SDL_CreateTextureFromSurface(_renderer, s);
        SDL_FreeSurface(s);
        if (m.texture) SDL_SetTextureBlendMode(m.texture, SDL_BLENDMODE_BLEND);
    }
    if (_direct) m.argb = std::move(px.argb);
    auto [it, inserted] = _masks.emplace(std::move(key), std::move(m));
    return it->second.texture ? &it->second : nullptr;
}

void UiRenderer::Draw(TextCache& text) {
    Engine::UI::BuildDrawList(_items);
    Draw(_items, text);
}

void UiRenderer::Draw(const std::vector<DrawItem>& items, TextCache& text) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    for (const DrawItem& item : items) {
        // Also keeps empty and non-finite rectangles away from the divisions in DrawImage.
        if (item.color.a <= 0.0f || !Usable(item.screenRect)) continue;
        if (item.image) DrawImage(item);
        else if (item.text) DrawText(item, text);
    }
}

void UiRenderer::DrawImage(const DrawItem& item) {
    const Engine::UI::Image& img = *item.image;
    const Rect full = item.screenRect;
    const float fraction = img.FillFraction();
    if (fraction <= 0.0f) return;
    const std::string& sprite = img.sprite.empty() ? std::string("rect") : img.sprite;
    // A sprite name that is not known falls back to a plain rectangle instead of disappearing.
    const bool plain = sprite == "rect" || !Engine::UI::Image::IsKnownSprite(sprite);
    const Color& c = item.color;

    const Mask* mask = nullptr;
    if (!plain) {
        const int w = static_cast<int>(std::lround(full.width)), h = static_cast<int>(std::lround(full.height));
        // Never more than half the shorter side: at scale 0.5 the radius would be 17, but a 200×20
        // rectangle gets 10.
        const int radius = static_cast<int>(std::lround(std::min(kCornerRadius * item.scaleFactor, std::min(full.width, full.height) * 0.5f)));
        // Other sprites pass radius 0, so that it does not split their cache entries.
        mask = GetMask(sprite, w, h, sprite == "rounded" ? radius : 0);
        if (!mask) return;
        if (!_direct) Tint(mask->texture, c);
    }
    const SDL_Color tint = Bytes(c);
    // SDL may still hold queued commands from earlier items; run later, they would land on top of
    // what is written straight into the surface here.
    if (_direct) SDL_RenderFlush(_renderer);

    if (img.fillMethod == Engine::UI::FillMethod::Radial && fraction < 1.0f) {
        // A fan from the centre over the visible sector, textured with the mask (or flat for plain rects).
        const Engine::UI::RadialFill rf = img.Radial();
        // At most six degrees a step: a sweep of 100 degrees takes ceil(16.7) = 17 triangles.
        const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(rf.sweepDegrees) / 6.0f)));
        const float cx = full.x + full.width * 0.5f, cy = full.y + full.height * 0.5f;
        // Far enough out to cover the corners; the rectangle itself is cut by clamping to it.
        const float reach = std::hypot(full.width, full.height);
        auto vertexAt = [&](float x, float y) {
            x = std::clamp(x, full.x, full.XMax());
            y = std::clamp(y, full.y, full.YMax());
            SDL_Vertex v;
            v.position = {x, y};
            // SDL tints the mask's texture; the span filler tints by the vertex colour.
            v.color = plain || _direct ? tint : SDL_Color{255, 255, 255, 255};
            v.tex_coord = {(x - full.x) / full.width, (y - full.y) / full.height};
            return v;
        };
        _fan.clear();
        SDL_Vertex centre = vertexAt(cx, cy);
        SDL_Vertex prev{};
        for (int i = 0; i <= steps; ++i) {
            const float deg = rf.startDegrees + rf.sweepDegrees * static_cast<float>(i) / static_cast<float>(steps);
            const float a = deg * Engine::Math::Deg2Rad;
            // Angles from straight up, clockwise on screen.
            SDL_Vertex v = vertexAt(cx + std::sin(a) * reach, cy - std::cos(a) * reach);
            // The first round only sets prev; each later one closes a triangle, so steps + 1 rim
            // points give steps triangles.
            if (i > 0) {
                _fan.push_back(centre);
                _fan.push_back(prev);
                _fan.push_back(v);
            }
            prev = v;
        }
        if (_direct) {
            for (size_t i = 0; i + 2 < _fan.size(); i += 3) {
                // An alpha of 0.999 already rounds to the byte 255 (254.7), so from there on the
                // pixels can be overwritten without blending.
                if (plain) Raster::FillTriangle(*_direct, _fan[i], _fan[i + 1], _fan[i + 2], c.a < 0.999f);
                else Raster::FillTriangle(*_direct, _fan[i], _fan[i + 1], _fan[i + 2], mask->Picture());
            }
            return;
        }
        SDL_RenderGeometry(_renderer, plain ? nullptr : mask->texture, _fan.data(), static_cast<int>(_fan.size()), nullptr, 0);
        return;
    }

    const Rect part = img.FilledRect(full);
    if (!Usable(part)) return;
    const SDL_FRect dst = ToSdl(part);
    if (plain && _direct) {
        const SDL_Vertex a{{dst.x, dst.y}, tint, {}}, b{{dst.x + dst.w, dst.y}, tint, {}},
            d{{dst.x + dst.w, dst.y + dst.h}, tint, {}}, e{{dst.x, dst.y + dst.h}, tint, {}};
        const bool blend = c.a < 0.999f;
        // The two halves share the diagonal from a to d, and the filler's edge rule gives each
        // pixel on it to one of them, so a translucent rectangle shows no seam.
        Raster::FillTriangle(*_direct, a, b, d, blend);
        Raster::FillTriangle(*_direct, a, d, e, blend);
        return;
    }
    if (plain) {
        SDL_SetRenderDrawBlendMode(_renderer, c.a >= 0.999f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a));
        SDL_RenderFillRectF(_renderer, &dst);
        // Put back because the untextured radial fan takes its blending from the renderer too.
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    // The same part of the mask as of the rectangle.
    SDL_Rect src{static_cast<int>(std::lround((part.x - full.x) / full.width * mask->width)),
                 static_cast<int>(std::lround((part.y - full.y) / full.height * mask->height)),
                 std::max(1, static_cast<int>(std::lround(part.width / full.width * mask->width))),
                 std::max(1, static_cast<int>(std::lround(part.height / full.height * mask->height)))};
    // The mask may be smaller than the rectangle: at a width of 3000 it stops at 2048, so a half
    // fill reads 1024 mask pixels and stretches them over 1500.
    if (_direct) Raster::Copy(*_direct, mask->Picture(), src, dst, tint);
    else SDL_RenderCopyF(_renderer, mask->texture, &src, &dst);
}

// Works in three passes: cut the runs into lines, settle one size at which the widest line fits,
// then place the pieces. It is static and uses no mask or frame state.
void UiRenderer::DrawTextRuns(SDL_Renderer* renderer, TextCache& text, const std::vector<Engine::UI::TextRun>& runs,
                              const Rect& rect, int pixelSize, int alignment, SDL_Surface* direct) {
    // Lines of (text, colour) pieces.
    struct Piece {
        std::string text;
        Color color;
    };
    // Starts with one line so that lines.back() exists. Each newline opens another, even an empty
    // one: "a\n\nb" makes three lines, and the middle one still takes up height.
    std::vector<std::vector<Piece>> lines(1);
    for (const auto& run : runs) {
        size_t start = 0;
        while (true) {
            const size_t nl = run.text.find('\n', start);
            std::string piece = run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!piece.empty()) lines.back().push_back({std::move(piece), run.color});
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }
    auto lineWidth = [&text](const std::vector<Piece>& line, int px) {
        float width = 0.0f;
        for (const auto& p : line) width += static_cast<float>(text.Measure(p.text, px));
        return width;
    };
    auto widest = [&](int px) {
        float w = 0.0f;
        for (const auto& line : lines) w = std::max(w, lineWidth(line, px));
        return w;
    };
    // A label never runs past the sides of its rectangle: a text too wide for it is drawn at the largest
    // size that fits, so a long title or a large amount stays on its plate and on the screen whatever the
    // screen's shape or the font's exact widths.
    if (const float wide = widest(pixelSize); wide > rect.width && wide > 0.0f) {
        // With size 40, a text 500 wide and a rectangle of 300, the first guess is 24. TextCache
        // measures nothing below size 4, so a text still too wide there runs the loop down to 1
        // and is not drawn.
        int px = std::max(1, static_cast<int>(static_cast<float>(pixelSize) * rect.width / wide));
        while (px > 1 && widest(px) > rect.width) --px;   // hinting does not scale exactly
        pixelSize = px;
    }
    if (pixelSize < 2) return;
    const float lineH = static_cast<float>(text.LineHeight(pixelSize));
    const float total = lineH * static_cast<float>(lines.size());
    // Alignment 5, for instance, is row 1 and column 2: middle right.
    const int row = alignment / 3, col = alignment % 3;   // TextAlignment: rows upper/middle/lower, columns left/centre/right
    // A middle block taller than its rectangle gets a negative offset and sticks out equally above
    // and below.
    float y = row == 0 ? rect.y : row == 1 ? rect.y + (rect.height - total) * 0.5f : rect.YMax() - total;
    for (const auto& line : lines) {
        const float width = lineWidth(line, pixelSize);
        float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - width) * 0.5f : rect.XMax() - width;
        for (const auto& p : line) {
            // Use tex before the next Get: opening one font size too many makes the cache drop its
            // strings.
            const TextTexture* tex = text.Get(p.text, pixelSize);
            if (!tex) continue;
            // Whole-pixel corners and the texture's own size keep the copy one to one, so glyphs
            // are not resampled.
            const SDL_FRect dst{std::round(x), std::round(y + (lineH - static_cast<float>(tex->height)) * 0.5f),
                                static_cast<float>(tex->width), static_cast<float>(tex->height)};
            // Without kept pixels the piece goes through SDL, even when a surface was given; hence
            // the flush for each direct piece.
            if (direct && tex->picture.pixels) {
                SDL_RenderFlush(renderer);
                Raster::Copy(*direct, tex->picture, {0, 0, tex->width, tex->height}, dst, Bytes(p.color));
            } else {
                Tint(tex->texture, p.color);
                SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
            }
            x += static_cast<float>(tex->width);
        }
        y += lineH;
    }
}

void UiRenderer::DrawText(const DrawItem& item, TextCache& text) {
    const Engine::UI::Text& label = *item.text;
    const int px = static_cast<int>(std::lround(static_cast<float>(std::max(1, label.fontSize)) * item.scaleFactor));
    if (px < 2) return;
    // The runs carry the label's own colours; the draw list's colour adds tints and group fades on top.
    const Color base = label.color;
    // Recovers what the draw list multiplied in: a label alpha of 0.8 that arrives as 0.4 gives
    // 0.5, which then fades runs with their own colours too. A channel near zero gives 1 to avoid
    // the division.
    auto factor = [](float item, float own) { return own > 1e-3f ? item / own : 1.0f; };
    const float fr = factor(item.color.r, base.r), fg = factor(item.color.g, base.g), fb = factor(item.color.b, base.b),
                fa = factor(item.color.a, base.a);
    std::vector<Engine::UI::TextRun> runs = label.Runs();
    for (auto& run : runs) run.color = {run.color.r * fr, run.color.g * fg, run.color.b * fb, run.color.a * fa};
    DrawTextRuns(_renderer, text, runs, item.screenRect, px, static_cast<int>(label.alignment), _direct);
}

void UiRenderer::EndFrame() {
    ++_frame;
    if (_frame % 60 != 0) return;
    for (auto it = _masks.begin(); it != _masks.end();) {
        if (_frame - it->second.lastUsed > kKeepUnusedFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _masks.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Render
