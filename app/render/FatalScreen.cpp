/*
 * Wraps a message to the screen's width, trims it to the height and paints it between a title and
 * a closing hint. WrapText splits at line breaks and hands each piece to WrapLine, which measures
 * with the same TextCache that later draws the text. FatalScreenLines and DrawFatalScreen each
 * build a Layout from the same size, so the count of lines and the places they are drawn agree.
 */
#include "app/render/FatalScreen.hpp"

#include <SDL.h>

#include <algorithm>

#include "app/render/TextCache.hpp"
#include "app/render/UiRenderer.hpp"

namespace Render {

namespace {
// Bytes of one UTF-8 character starting at `i`.
size_t CharLength(std::string_view s, size_t i) {
    // Bytes of the form 10xxxxxx continue a character, so a cut never parts them from their first
    // byte. The length is at least 1 even on a stray byte, which keeps the caller's loop moving.
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// Greedy: words join `current` as long as the result fits, and the line is pushed when the next
// word does not. Spaces at the start of a line are dropped, since an empty word joined to an empty
// line stays empty.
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
            // A single character wider than the line is still placed on its own; without the empty
            // check the loop would push empty lines forever.
            if (!current.empty() && !fits(longer)) {
                out.push_back(std::exchange(current, std::string()));
                continue;
            }
            current = std::move(longer);
            c += n;
        }
    }
    // Pushed even when empty, so a blank line in the message stays a blank line.
    out.push_back(current);
}

// Where things go on a w×h screen.
struct Layout {
    // The initialisers build on each other, so they need the members declared in this order. At
    // 1920×1080: px 22, titlePx 33, margin 96, width 1728.
    explicit Layout(TextCache& text, int w, int h)
        : px(std::max(12, h / 48)),
          titlePx(px * 3 / 2),
          margin(static_cast<float>(std::max(12, w / 20))),
          width(static_cast<float>(w) - 2.0f * margin),
          titleH(static_cast<float>(text.LineHeight(titlePx))),
          lineH(static_cast<float>(std::max(1, text.LineHeight(px)))),
          top(margin + titleH * 1.5f),
          footerY(static_cast<float>(h) - margin - lineH) {}
    int px, titlePx;
    float margin, width, titleH, lineH, top, footerY;
};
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

std::vector<std::string> FatalScreenLines(TextCache& text, const std::string& message, int w, int h) {
    const Layout l(text, w, h);
    std::vector<std::string> lines = WrapText(text, message, l.px, static_cast<int>(l.width));
    const size_t room = static_cast<size_t>(std::max(1.0f, (l.footerY - l.lineH - l.top) / l.lineH));
    if (lines.size() > room) {
        // The notice takes one of the places: with room for 10 and 14 lines, 9 stay and the notice
        // counts 5. With room for 1, only the notice is left.
        const size_t hidden = lines.size() - (room - 1);
        lines.resize(room - 1);
        lines.push_back("... and " + std::to_string(hidden) + " more line(s) on standard error");
    }
    return lines;
}

void DrawFatalScreen(SDL_Renderer* renderer, TextCache& text, const std::string& message) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 38, 18, 22, 255);
    SDL_RenderClear(renderer);
    const Layout l(text, w, h);
    UiRenderer::DrawTextRuns(renderer, text, {{"The game cannot go on", Engine::Color{1.0f, 0.55f, 0.5f, 1.0f}}},
                             {l.margin, l.margin, l.width, l.titleH}, l.titlePx, 0 /* UpperLeft */);
    float y = l.top;
    for (const auto& line : FatalScreenLines(text, message, w, h)) {
        UiRenderer::DrawTextRuns(renderer, text, {{line, Engine::Color{0.95f, 0.92f, 0.9f, 1.0f}}}, {l.margin, y, l.width, l.lineH}, l.px,
                                 0 /* UpperLeft */);
        y += l.lineH;
    }
    UiRenderer::DrawTextRuns(renderer, text, {{"Close the window, tap or press a key to quit.", Engine::Color{0.7f, 0.7f, 0.7f, 1.0f}}},
                             {l.margin, l.footerY, l.width, l.lineH}, l.px, 0 /* UpperLeft */);
}

}  // namespace Render
