#include "app/render/TextCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/services/Log.hpp"

namespace Render {

namespace {
constexpr uint64_t kKeepFrames = 180;   // ~3 s at 60 fps
constexpr size_t kMaxEntries = 1024;
constexpr size_t kMaxFonts = 24;

int ClampSize(int px) { return std::clamp(px, 4, 400); }

std::string Key(std::string_view text, int px) {
    std::string key = std::to_string(px);
    key += '\x1f';
    key += text;
    return key;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, bool keepPixels) : _renderer(renderer), _keepPixels(keepPixels) {}

void TextCache::Release(Entry& e) {
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    if (e.pixels) SDL_FreeSurface(e.pixels);
    e.tex = {};
    e.pixels = nullptr;
}

TextCache::~TextCache() {
    for (auto& [k, e] : _entries) Release(e);
    for (auto& [px, f] : _fonts) TTF_CloseFont(f);
    if (_ttfStarted) TTF_Quit();
}

std::string TextCache::FindFontFile() {
    std::error_code ec;
    if (const char* env = std::getenv("ORVANE_FONT"); env && *env && std::filesystem::is_regular_file(env, ec))
        return env;
    for (const char* f : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::is_regular_file(f, ec)) return f;
    return {};
}

bool TextCache::HasFont() {
    if (!_fontSearched) {
        _fontSearched = true;
        // SDL_ttf counts its starts: each cache starts it once and ends it once, so one cache going away
        // leaves the fonts of another open.
        if (TTF_Init() != 0) {
            Engine::Log::Error(std::string("text is not drawn: SDL_ttf did not start: ") + TTF_GetError());
            return false;
        }
        _ttfStarted = true;
        _fontFile = FindFontFile();
        if (_fontFile.empty())
            Engine::Log::Error("text is not drawn: no font found (install fonts-dejavu-core or set ORVANE_FONT)");
    }
    return !_fontFile.empty();
}

TTF_Font* TextCache::Font(int px) {
    if (!HasFont()) return nullptr;
    px = ClampSize(px);
    if (auto it = _fonts.find(px); it != _fonts.end()) return it->second;
    if (_fonts.size() >= kMaxFonts) {
        // Sizes drift with window resizes; drop them all rather than track each one's use.
        for (auto& [k, e] : _entries) Release(e);
        _entries.clear();
        for (auto& [k, f] : _fonts) TTF_CloseFont(f);
        _fonts.clear();
    }
    TTF_Font* font = TTF_OpenFont(_fontFile.c_str(), px);
    if (!font) {
        Engine::Log::Error("cannot open the font " + _fontFile + ": " + TTF_GetError());
        _fontFile.clear();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    _fonts.emplace(px, font);
    return font;
}

int TextCache::LineHeight(int px) {
    TTF_Font* f = Font(px);
    return f ? TTF_FontLineSkip(f) : ClampSize(px);
}

int TextCache::Measure(std::string_view text, int px) {
    if (text.empty()) return 0;
    // A text drawn before has been measured by drawing it: shaping it again every frame is the costly part.
    if (auto it = _entries.find(Key(text, ClampSize(px))); it != _entries.end() && it->second.tex.texture)
        return it->second.tex.width;
    TTF_Font* f = Font(px);
    if (!f) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return 0;
    return w;
}

const TextTexture* TextCache::Get(std::string_view text, int px) {
    if (text.empty()) return nullptr;
    px = ClampSize(px);
    std::string key = Key(text, px);
    if (auto it = _entries.find(key); it != _entries.end()) {
        it->second.lastUsed = _frame;
        return it->second.tex.texture ? &it->second.tex : nullptr;
    }
    TTF_Font* f = Font(px);
    if (!f) return nullptr;
    Entry e;
    e.lastUsed = _frame;
    std::string s(text);
    if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255})) {
        e.tex.texture = SDL_CreateTextureFromSurface(_renderer, surf);
        e.tex.width = surf->w;
        e.tex.height = surf->h;
        if (e.tex.texture) SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
        // SDL_ttf's blended text is 32-bit ARGB with straight alpha, as the span filler reads it.
        if (_keepPixels && e.tex.texture && !SDL_MUSTLOCK(surf)) {
            e.pixels = surf;
            e.tex.picture = Raster::PictureOf(surf);
        } else {
            SDL_FreeSurface(surf);
        }
    }
    // A string that cannot be drawn (a bad UTF-8 sequence, say) is remembered as empty, not retried every frame.
    auto [it, inserted] = _entries.emplace(std::move(key), e);
    return it->second.tex.texture ? &it->second.tex : nullptr;
}

void TextCache::EndFrame() {
    ++_frame;
    if (_frame % 30 != 0 && _entries.size() < kMaxEntries) return;
    const uint64_t keep = _entries.size() >= kMaxEntries ? 1 : kKeepFrames;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (_frame - it->second.lastUsed > keep) {
            Release(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Render
