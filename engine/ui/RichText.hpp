// Splits a label's string into runs of one colour each, from rich-text colour tags:
//   "Level <color=#FFD000>5</color>"   "<color=#FF000080>half-transparent red</color>"   "<color=red>…</color>"
// Tags nest. Anything that is not a well-formed, matched colour tag (an unknown tag, a bad colour, an
// opening tag that is never closed, a stray closing tag, a lone '<') is shown as the plain text it is.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace Engine::UI {

struct TextRun {
    std::string text;
    Color color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Text outside every tag takes `baseColor`. A tag's colour replaces red, green and blue; its alpha is
// multiplied by the base alpha, so fading a label fades its coloured words too. Adjacent runs of the same
// colour are merged and empty runs dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor);

// The characters a player sees: the runs' texts joined.
std::string StripRichText(std::string_view text);

// "#RRGGBB", "#RRGGBBAA" (either case, optionally in quotes) or one of a few names (black, blue, cyan,
// gray, grey, green, magenta, orange, purple, red, white, yellow).
std::optional<Color> ParseTagColor(std::string_view value);

}  // namespace Engine::UI
