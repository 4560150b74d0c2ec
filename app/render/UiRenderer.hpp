// Draws the interface's draw list over the world: rectangles, rounded rectangles, circles and icons
// (anti-aliased masks made once per size and tinted), partial fills (horizontal, vertical, radial) and
// rich-text labels, with the colours and alphas the draw list worked out.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "app/render/SoftwareRaster.hpp"
#include "engine/ui/DrawList.hpp"
#include "engine/ui/RichText.hpp"

namespace Render {

class TextCache;

class UiRenderer {
public:
    // `direct`: the surface a software `renderer` draws into; rectangles, masks and texts are then drawn
    // straight into it, far cheaper than SDL's blended fills and copies (see SoftwareRaster). The text
    // cache must then keep its pixels.
    explicit UiRenderer(SDL_Renderer* renderer, SDL_Surface* direct = nullptr) : _renderer(renderer), _direct(direct) {}
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Builds this frame's draw list and draws it.
    void Draw(TextCache& text);
    void Draw(const std::vector<Engine::UI::DrawItem>& items, TextCache& text);
    // Releases masks unused for a while.
    void EndFrame();

    // Rich text inside a screen rectangle, aligned as the label asks, made smaller when it is too wide for
    // the rectangle; used by the overlay too. With `direct` (see above) the strings are copied into it.
    static void DrawTextRuns(SDL_Renderer* renderer, TextCache& text, const std::vector<Engine::UI::TextRun>& runs,
                             const Engine::UI::Rect& rect, int pixelSize, int alignment, SDL_Surface* direct = nullptr);

    int MaskCount() const { return static_cast<int>(_masks.size()); }

private:
    struct Mask {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
        std::vector<uint32_t> argb;   // the pixels, kept when drawing straight into a surface

        Raster::Picture Picture() const { return {argb.data(), width, height, width * 4}; }
    };
    void DrawImage(const Engine::UI::DrawItem& item);
    void DrawText(const Engine::UI::DrawItem& item, TextCache& text);
    const Mask* GetMask(const std::string& sprite, int width, int height, int radius);

    SDL_Renderer* _renderer;
    SDL_Surface* _direct;
    std::unordered_map<std::string, Mask> _masks;
    std::vector<Engine::UI::DrawItem> _items;
    std::vector<SDL_Vertex> _fan;
    uint64_t _frame = 0;
};

}  // namespace Render
