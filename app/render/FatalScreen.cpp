#include "app/render/FatalScreen.hpp"

#include <SDL.h>

#include <algorithm>

#include "app/render/TextCache.hpp"
#include "app/render/UiRenderer.hpp"

namespace Render {

namespace {
// Bytes of one UTF-8 character starting at `i`.
size_t CharLength(std::string_view s, size_t i) {
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

void WrapLine(TextCache& text, std::string_view line, int pixelSize, int width, std::vector<std::string>& out) {
    std::string current;
    auto fits = [&](const std::string& s) { return text.Measure(s, pixelSize) <= width; };
    size_t i = 0;
    while (i < line.size()) {
        const size_t space = line.find(' ', i);
        const std::string_view word = line.substr(i, space == std::string_view::npos ? std::string_view::npos : space - i);
        i = space == std::string_view::npos ? line.size() : space + 1;
        std::string joined = current.empty() ? std::string(word) : current + " " + std::string(word);
        if (fits(joined)) {
            current = std::move(joined);
            continue;
        }
        if (!current.empty()) out.push_back(std::exchange(current, std::string()));
        // A word wider than the whole line (a long path) is cut where it reaches the edge.
        for (size_t c = 0; c < word.size();) {
            const size_t n = CharLength(word, c);
            std::string longer = current + std::string(word.substr(c, n));
            if (!current.empty() && !fits(longer)) {
                out.push_back(std::exchange(current, std::string()));
                continue;
            }
            current = std::move(longer);
            c += n;
        }
    }
    out.push_back(current);
}
}  // namespace

std::vector<std::string> WrapText(TextCache& text, std::string_view message, int pixelSize, int width) {
    std::vector<std::string> out;
    const bool measurable = text.HasFont() && width > 0;
    size_t start = 0;
    while (start <= message.size()) {
        const size_t nl = message.find('\n', start);
        const std::string_view line = message.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (measurable) WrapLine(text, line, pixelSize, width, out);
        else out.emplace_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

void DrawFatalScreen(SDL_Renderer* renderer, TextCache& text, const std::string& message) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 38, 18, 22, 255);
    SDL_RenderClear(renderer);

    const int px = std::max(12, h / 48);
    const int titlePx = px * 3 / 2;
    const float margin = static_cast<float>(std::max(12, w / 20));
    const float width = static_cast<float>(w) - 2.0f * margin;
    float y = margin;
    const float titleH = static_cast<float>(text.LineHeight(titlePx));
    UiRenderer::DrawTextRuns(renderer, text, {{"The game cannot go on", Engine::Color{1.0f, 0.55f, 0.5f, 1.0f}}},
                             {margin, y, width, titleH}, titlePx, 0 /* UpperLeft */);
    y += titleH * 1.5f;

    const float lineH = static_cast<float>(std::max(1, text.LineHeight(px)));
    const float footerH = lineH * 2.0f;
    std::vector<std::string> lines = WrapText(text, message, px, static_cast<int>(width));
    const size_t room = static_cast<size_t>(std::max(1.0f, (static_cast<float>(h) - margin - footerH - y) / lineH));
    if (lines.size() > room) {
        const size_t hidden = lines.size() - (room - 1);
        lines.resize(room - 1);
        lines.push_back("... and " + std::to_string(hidden) + " more line(s) on standard error");
    }
    for (const auto& line : lines) {
        UiRenderer::DrawTextRuns(renderer, text, {{line, Engine::Color{0.95f, 0.92f, 0.9f, 1.0f}}}, {margin, y, width, lineH}, px,
                                 0 /* UpperLeft */);
        y += lineH;
    }
    UiRenderer::DrawTextRuns(renderer, text, {{"Close the window, tap or press a key to quit.", Engine::Color{0.7f, 0.7f, 0.7f, 1.0f}}},
                             {margin, static_cast<float>(h) - margin - lineH, width, lineH}, px, 0 /* UpperLeft */);
}

}  // namespace Render
