// Formats developer log lines: the coloured tag prefix, rich-text colour tags, and inline colour marks
// written RGBA(r,g,b,a) that colour the text in front of them.
#pragma once
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.hpp"

class DebugHelpers {
public:
    // The colour as eight upper-case hex digits RRGGBBAA (channels clamped to [0, 1]).
    static std::string GetColor(const Engine::Color& color);

    // "<color=#RRGGBBAA>" + message + "</color>".
    static std::string GetPureMessage(std::string_view message, const Engine::Color& color);
    template <class T>
    static std::string GetPureMessage(const T& message, const Engine::Color& color) {
        return GetPureMessage(std::string_view(ToText(message)), color);
    }

    // The tag prefix, a blank, then the message with its colour marks applied.
    static std::string GetMessage(std::string_view message);
    template <class T>
    static std::string GetMessage(const T& message) {
        return GetMessage(std::string_view(ToText(message)));
    }
    // The tag prefix directly followed by the whole message in one colour.
    static std::string GetMessage(std::string_view message, const Engine::Color& color);
    template <class T>
    static std::string GetMessage(const T& message, const Engine::Color& color) {
        return GetMessage(std::string_view(ToText(message)), color);
    }

    // Colours the text in front of each RGBA(r,g,b,a) mark with that mark's colour and cuts the marks out;
    // text after the last mark keeps the last colour. A message without marks comes back unchanged. Marks are
    // recognised in any letter case and also without the A, but only marks spelled exactly "RGBA(" are cut
    // out of the text; the others stay as written (inside coloured text).
    static std::string GetColoredMessage(std::string_view message);
    template <class T>
    static std::string GetColoredMessage(const T& message) {
        return GetColoredMessage(std::string_view(ToText(message)));
    }

    // Text of any loggable value: strings as they are, booleans "True"/"False", numbers in the invariant
    // culture (shortest round-trip form), anything else through its stream operator.
    template <class T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_floating_point_v<T>) {
            return NumberText(static_cast<double>(value), std::is_same_v<T, float>);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return std::to_string(value);
        } else {
            std::ostringstream os;
            os.imbue(std::locale::classic());
            os << value;
            return os.str();
        }
    }

private:
    static std::string NumberText(double value, bool singlePrecision);
};
