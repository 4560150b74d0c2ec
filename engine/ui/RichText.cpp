/*
 * Splits text with colour tags into runs of one colour each. Tokenize cuts the source into
 * literals and tags, MatchTags marks the tags that form pairs, and ParseRichText walks the tokens
 * with a stack of colours, the innermost on top. A tag that is malformed, names an unknown colour
 * or has no partner is kept as visible text. Tokens only point into the source string, so it must
 * outlive them; the runs own their text.
 */
#include "engine/ui/RichText.hpp"

#include <cctype>
#include <utility>

namespace Engine::UI {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values other than EOF, which a
    // plain char may hold for non-ASCII bytes.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class TokenKind { Literal, Open, Close };

struct Token {
    TokenKind kind;
    std::string_view text;   // the source characters (the whole tag for tags)
    Color color;             // for Open
    // Stays false until MatchTags finds a partner; an unmatched tag is then printed like a
    // literal.
    bool matched = false;    // tags only: part of a matched open/close pair
};

// Reads a tag starting at text[i] == '<'. Returns the tag's length, or 0 when it is not a colour tag.
size_t ReadTag(std::string_view text, size_t i, Token& out) {
    // Stopping at another '<' lets a real tag after a stray one be found: in "a < b <color=red>"
    // the first '<' is rejected and the second still read.
    size_t end = i + 1;
    while (end < text.size() && text[end] != '>' && text[end] != '<') ++end;
    if (end >= text.size() || text[end] != '>') return 0;
    std::string_view inner = text.substr(i + 1, end - i - 1);
    const size_t length = end - i + 1;
    if (EqualsIgnoreCase(inner, "/color")) {
        out = {TokenKind::Close, text.substr(i, length), {}};
        return length;
    }
    constexpr std::string_view prefix = "color=";
    // The strict size test rejects "<color=>", which has no value to parse.
    if (inner.size() > prefix.size() && EqualsIgnoreCase(inner.substr(0, prefix.size()), prefix)) {
        if (auto c = ParseTagColor(inner.substr(prefix.size()))) {
            out = {TokenKind::Open, text.substr(i, length), *c};
            return length;
        }
    }
    return 0;
}

// "a<color=red>b</color>" becomes Literal "a", Open, Literal "b", Close. A '<' that starts no
// colour tag is stepped over and remains part of the current literal.
std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t literalStart = 0;
    size_t i = 0;
    auto flush = [&](size_t upTo) {
        if (upTo > literalStart) tokens.push_back({TokenKind::Literal, text.substr(literalStart, upTo - literalStart), {}});
    };
    while (i < text.size()) {
        if (text[i] == '<') {
            Token tag{TokenKind::Literal, {}, {}};
            if (size_t n = ReadTag(text, i, tag)) {
                flush(i);
                tokens.push_back(tag);
                i += n;
                literalStart = i;
                continue;
            }
        }
        ++i;
    }
    flush(text.size());
    return tokens;
}

// Pairs each closing tag with the innermost opening tag still open; whatever is left over stays text.
void MatchTags(std::vector<Token>& tokens) {
    // Indices of opening tags still waiting for a partner. In "<color=red><color=blue>x</color>"
    // the closing tag takes blue, and the red tag is left as text.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == TokenKind::Close && !open.empty()) {
            tokens[open.back()].matched = true;
            tokens[i].matched = true;
            open.pop_back();
        }
    }
}

// Extends the last run when the colour is the same, so an unmatched tag does not split the text
// around it into several runs.
void Append(std::vector<TextRun>& runs, std::string_view text, const Color& color) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), color});
}

}  // namespace

std::optional<Color> ParseTagColor(std::string_view value) {
    // Strips one pair of equal quotes; the length test keeps a lone quote from counting as both
    // ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1, which is what a six-digit colour keeps; eight digits overwrite it.
        float parts[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (size_t p = 0; p < hex.size() / 2; ++p) {
            int hi = HexDigit(hex[p * 2]);
            int lo = HexDigit(hex[p * 2 + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Two digits make one byte: "80" is 8 * 16 + 0 = 128, or about 0.502.
            parts[p] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(parts[0], parts[1], parts[2], parts[3]);
    }
    static constexpr std::pair<std::string_view, Color> names[] = {
        {"black", {0, 0, 0, 1}},       {"blue", {0, 0, 1, 1}},         {"cyan", {0, 1, 1, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"green", {0, 0.5f, 0, 1}},
        {"magenta", {1, 0, 1, 1}},     {"orange", {1, 0.647f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}},
        {"red", {1, 0, 0, 1}},         {"white", {1, 1, 1, 1}},        {"yellow", {1, 1, 0, 1}},
    };
    for (const auto& [name, color] : names)
        if (EqualsIgnoreCase(value, name)) return color;
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor) {
    std::vector<Token> tokens = Tokenize(text);
    MatchTags(tokens);
    std::vector<TextRun> runs;
    std::vector<Color> stack{baseColor};
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Literal || !t.matched) {
            Append(runs, t.text, stack.back());
        } else if (t.kind == TokenKind::Open) {
            Color c = t.color;
            // Scaled by the base alpha and not by the enclosing tag's, so nested tags replace each
            // other while a faded text fades throughout: base 0.5 and tag 0.5 give 0.25.
            c.a *= baseColor.a;
            stack.push_back(c);
        } else {
            stack.pop_back();   // matched pairs nest, so the base colour is never popped
        }
    }
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // Going through the same parser keeps unmatched tags in the result, just as they would be
    // displayed; the colour passed does not affect the text.
    for (const TextRun& r : ParseRichText(text, Color::White())) out += r.text;
    return out;
}

}  // namespace Engine::UI
