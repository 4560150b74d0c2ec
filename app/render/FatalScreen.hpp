// The picture of a run that cannot go on (broken content, a broken precondition): a plain dark screen that
// says so and shows the message, wrapped to the screen's width, so that a player without a terminal sees
// why the game stopped.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;

namespace Render {

class TextCache;

// The message as lines at most `width` pixels wide at `pixelSize`: its own line breaks are kept, lines
// are broken between words, and a word wider than the line is cut. No font: the message's own lines.
std::vector<std::string> WrapText(TextCache& text, std::string_view message, int pixelSize, int width);

// Fills the renderer's whole output; lines that do not fit end in a line saying how many more there are.
void DrawFatalScreen(SDL_Renderer* renderer, TextCache& text, const std::string& message);

}  // namespace Render
