/*
 * Builds log text with colour tags and formats numbers. GetColor and GetPureMessage produce the
 * tagged pieces, and the GetMessage overloads put a coloured title in front. GetColoredMessage
 * works in passes: it collects the colour marks with MatchMark, parses all their numbers, and only
 * then cuts the text into coloured pieces, so a number that fails to parse returns the message
 * untouched.
 */
#include "framework/helpers/debug/DebugHelpers.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <vector>

#include "framework/helpers/debug/DebugKeys.hpp"

namespace {

int Channel(float c) {
    if (!(c > 0.0f)) return 0;  // also NaN
    if (c >= 1.0f) return 255;
    // Rounds to the nearest step: 0.5 gives 127.5, which becomes 128.
    return static_cast<int>(std::lround(c * 255.0f));
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool Letter(std::string_view s, size_t i, char lower) {
    // Setting bit 0x20 folds ASCII capitals onto small letters, so 'R' (0x52) becomes 'r' (0x72).
    // The bounds check lets callers probe past the end of the text.
    return i < s.size() && (static_cast<unsigned char>(s[i]) | 0x20u) == static_cast<unsigned char>(lower);
}

struct Mark {
    size_t begin = 0;
    size_t end = 0;
    // Views into the scanned text, valid only while that text lives.
    std::string_view numbers[4];
};

// One colour mark at `at`, in any letter case: RGB or RGBA, "(", then four numbers that start with 0 or 1
// (an optional point and digits follow), separated by commas, each optionally preceded by blanks, then ")".
bool MatchMark(std::string_view s, size_t at, Mark& mark) {
    size_t i = at;
    if (!Letter(s, i, 'r') || !Letter(s, i + 1, 'g') || !Letter(s, i + 2, 'b')) return false;
    i += 3;
    if (Letter(s, i, 'a')) ++i;
    if (i >= s.size() || s[i] != '(') return false;
    ++i;
    for (int k = 0; k < 4; ++k) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        // Only the first digit is restricted, so 1.5 passes as a number and is later limited to
        // full intensity by Channel.
        if (i >= s.size() || (s[i] != '0' && s[i] != '1')) return false;
        const size_t start = i++;
        if (i < s.size() && s[i] == '.') ++i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        // The number must be followed directly by its separator. RGB with three numbers does not
        // match, because the third must be followed by a comma.
        if (i >= s.size() || s[i] != (k < 3 ? ',' : ')')) return false;
        mark.numbers[k] = s.substr(start, i - start);
        ++i;
    }
    mark.begin = at;
    mark.end = i;
    return true;
}

bool ParseChannel(std::string_view text, float& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    // The whole text must be consumed. A number too small for a float also fails, as from_chars
    // reports it out of range.
    return ec == std::errc() && ptr == last;
}

}  // namespace

std::string DebugHelpers::GetColor(const Engine::Color& color) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out(8, '0');
    const int channels[4] = {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    for (int i = 0; i < 4; ++i) {
        // The high four bits give the first digit and the low four the second: 128 becomes 80, so
        // (1, 0.5, 0, 1) reads FF8000FF.
        out[static_cast<size_t>(2 * i)] = kHex[channels[i] >> 4];
        out[static_cast<size_t>(2 * i + 1)] = kHex[channels[i] & 15];
    }
    return out;
}

std::string DebugHelpers::GetPureMessage(std::string_view message, const Engine::Color& color) {
    std::string out;
    // The tags and the colour add 25 characters, so 32 spare ones avoid a second allocation.
    out.reserve(message.size() + 32);
    out += "<color=#";
    out += GetColor(color);
    out += '>';
    out += message;
    out += "</color>";
    return out;
}

std::string DebugHelpers::GetMessage(std::string_view message) {
    return "<color=#" + GetColor(DebugKeys::TitleColor) + "> <<" + DebugKeys::Title + ">> </color> " +
           GetColoredMessage(message);
}

std::string DebugHelpers::GetMessage(std::string_view message, const Engine::Color& color) {
    return "<color=#" + GetColor(DebugKeys::TitleColor) + "> <<" + DebugKeys::Title + ">> </color>" +
           GetPureMessage(message, color);
}

std::string DebugHelpers::GetColoredMessage(std::string_view message) {
    std::vector<Mark> marks;
    for (size_t at = 0; at < message.size();) {
        Mark m;
        if (MatchMark(message, at, m)) {
            marks.push_back(m);
            // Resuming behind the mark keeps marks from overlapping.
            at = m.end;
        } else {
            ++at;
        }
    }
    if (marks.empty()) return std::string(message);

    std::vector<Engine::Color> colors;
    colors.reserve(marks.size());
    for (const Mark& m : marks) {
        float c[4];
        for (int k = 0; k < 4; ++k)
            if (!ParseChannel(m.numbers[k], c[k])) return std::string(message);
        colors.emplace_back(c[0], c[1], c[2], c[3]);
    }

    // The text between the marks that are cut out; each non-empty piece takes the next colour.
    std::string out;
    out.reserve(message.size() + 32 * (marks.size() + 1));
    size_t colorIndex = 0;
    size_t pieceStart = 0;
    auto emit = [&](size_t end) {
        // An empty piece uses up no colour, so a mark at the very start colours the text after it.
        // In "RGBA(1,0,0,1)hi RGBA(0,1,0,1)yo", "hi " is red and "yo" green. When the colours run
        // out, the last one repeats.
        if (end > pieceStart) {
            out += GetPureMessage(message.substr(pieceStart, end - pieceStart), colors[colorIndex]);
            if (colorIndex + 1 < colors.size()) ++colorIndex;
        }
    };
    for (const Mark& m : marks) {
        // Only marks spelt exactly "RGBA(" in capitals are cut out. Others stay in the text,
        // though their colours remain in the list and are handed out in turn.
        if (message.compare(m.begin, 5, "RGBA(") != 0) continue;  // kept as written
        emit(m.begin);
        pieceStart = m.end;
    }
    emit(message.size());
    return out;
}

std::string DebugHelpers::NumberText(double value, bool singlePrecision) {
    char buffer[64];
    // to_chars writes the shortest text that reads back as the same value, so the type matters:
    // 0.1f widened to double would print as 0.10000000149011612, but cast back to float it prints
    // as 0.1.
    std::to_chars_result r = singlePrecision ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                                             : std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, r.ptr);
}
