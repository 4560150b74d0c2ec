// Rendered strings for the interface, world labels and the debug overlay: DejaVu Sans through SDL_ttf,
// one white texture per (string, pixel size), tinted when drawn; a cache for a picture drawn in software also
// keeps the string's pixels, which the span filler copies straight into the picture. Strings unused for a while are released,
// so a changing money counter does not pile up textures.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/render/SoftwareRaster.hpp"

typedef struct _TTF_Font TTF_Font;

namespace Render {

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    Raster::Picture picture;   // the white pixels, when the cache keeps them
};

class TextCache {
public:
    // `keepPixels`: keep each string's pixels beside its texture (see TextTexture::picture).
    explicit TextCache(SDL_Renderer* renderer, bool keepPixels = false);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False when no font could be opened (text is then left out, and that is logged once).
    bool HasFont();
    // The string drawn in white at `pixelSize` (clamped to [4, 400]); nullptr for an empty string or when
    // there is no font. Valid until the next EndFrame.
    const TextTexture* Get(std::string_view text, int pixelSize);
    // Width of the string in pixels without making a texture; 0 without a font.
    int Measure(std::string_view text, int pixelSize);
    int LineHeight(int pixelSize);
    // Releases strings not used for a few seconds of frames.
    void EndFrame();
    size_t CachedCount() const { return _entries.size(); }

    // Where the font is looked for: $ORVANE_FONT, then DejaVu Sans Bold, then DejaVu Sans.
    static std::string FindFontFile();

private:
    struct Entry {
        TextTexture tex;
        SDL_Surface* pixels = nullptr;   // owned; kept only with keepPixels
        uint64_t lastUsed = 0;
    };
    TTF_Font* Font(int pixelSize);
    static void Release(Entry& e);

    SDL_Renderer* _renderer;
    bool _keepPixels;
    std::string _fontFile;
    bool _fontSearched = false;
    bool _ttfStarted = false;
    std::map<int, TTF_Font*> _fonts;
    std::unordered_map<std::string, Entry> _entries;
    uint64_t _frame = 0;
};

}  // namespace Render
