#include "engine/services/JsonNumbers.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace Engine::JsonNumbers {
namespace {

bool StartsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool InNumber(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// True when the whole token is a number that overflows double (an underflow reads as 0 and is kept).
bool Overflows(std::string_view token) {
    // Without an exponent only a number of more than 308 digits can overflow; most tokens stop here.
    if (token.size() <= 308 && token.find_first_of("eE") == std::string_view::npos) return false;
    const std::string copy(token);
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && errno == ERANGE && std::isinf(d);
}

}  // namespace

std::optional<std::string> WithOverflowsAsNull(std::string_view text) {
    std::optional<std::string> out;
    size_t copied = 0;   // text before this offset is already in `out`
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (!StartsNumber(c)) continue;
        size_t end = i + 1;
        while (end < text.size() && InNumber(text[end])) ++end;
        if (Overflows(text.substr(i, end - i))) {
            if (!out) out.emplace();
            out->append(text.substr(copied, i - copied));
            out->append("null");
            copied = end;
        }
        i = end - 1;
    }
    if (out) out->append(text.substr(copied));
    return out;
}

}  // namespace Engine::JsonNumbers
