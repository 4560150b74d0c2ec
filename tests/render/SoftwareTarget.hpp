// Render-test helpers: a frame drawn with SDL's software renderer into a surface of a chosen size (which
// becomes the screen size while the target lives), and its pixels read back as a player would see them.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/render/FrameRenderer.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Screen.hpp"
#include "engine/ui/Rect.hpp"

namespace RenderTest {

// The largest difference of the two pixels' colour channels (alpha left out).
inline int LargestDifference(uint32_t a, uint32_t b) {
    int m = 0;
    for (int shift = 0; shift < 24; shift += 8)
        m = std::max(m, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return m;
}

struct Rgb {
    int r, g, b;
};

class SoftwareTarget {
public:
    SoftwareTarget(int w, int h) {
        Engine::Screen::SetSize(w, h);
        _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        _frame = std::make_unique<Render::FrameRenderer>(_renderer, _surface);
    }
    ~SoftwareTarget() {
        _frame.reset();
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
        Engine::Screen::SetSize(540, 960);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    void Draw(Engine::Runtime& rt) { _frame->Draw(rt.GetScene()); }
    int Width() const { return _surface->w; }
    int Height() const { return _surface->h; }
    uint32_t Raw(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(_surface->pixels) + static_cast<ptrdiff_t>(y) * _surface->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    Rgb At(int x, int y) const {
        const uint32_t p = Raw(x, y);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    Rgb At(const Engine::Vector3& screen) const { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
    // Pixels in the rectangle whose channels are all at least `min`.
    int CountBright(int x0, int y0, int x1, int y1, int min) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = At(x, y);
                n += c.r >= min && c.g >= min && c.b >= min;
            }
        return n;
    }
    std::vector<uint32_t> Snapshot() const {
        std::vector<uint32_t> out;
        out.reserve(static_cast<size_t>(Width()) * static_cast<size_t>(Height()));
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) out.push_back(Raw(x, y));
        return out;
    }
    // The box around every pixel that differs from `before` (a snapshot of the same size); an empty
    // rectangle when none does.
    Engine::UI::Rect ChangedSince(const std::vector<uint32_t>& before) const {
        int x0 = Width(), y0 = Height(), x1 = -1, y1 = -1;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (Raw(x, y) != before[static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)]) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        if (x1 < 0) return {};
        return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
    }
    Render::FrameRenderer& Frame() { return *_frame; }

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<Render::FrameRenderer> _frame;
};

}  // namespace RenderTest
