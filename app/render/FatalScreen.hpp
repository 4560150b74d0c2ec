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

// The lines of the message a w×h screen shows: when they do not all fit, the last says how many more
// there are.
std::vector<std::string> FatalScreenLines(TextCache& text, const std::string& message, int width, int height);

// Fills the renderer's whole output: a title, the message's lines, and how to close it.
void DrawFatalScreen(SDL_Renderer* renderer, TextCache& text, const std::string& message);

}  // namespace Render
