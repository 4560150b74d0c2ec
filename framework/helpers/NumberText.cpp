/*
 * Formats numbers independently of the global locale, through to_chars, to_string or a stream
 * imbued with the classic locale.
 */
#include "framework/helpers/NumberText.hpp"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace OrvaneCore::Helpers {

std::string ToDisplayText(float value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0.0f) value = 0.0f;  // no "-0"
    // Fixed notation of the tiniest floats needs nearly fifty characters, sign included, so 64
    // hold any finite value.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

std::string ToDisplayText(int value) { return std::to_string(value); }

std::string ToMessageText(double value) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os << value;
    return os.str();
}

}  // namespace OrvaneCore::Helpers
