#include "framework/helpers/SizeUnitExtension.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/services/Log.hpp"

namespace OrvaneCore::Essential {

namespace {

// Fixed two-decimal text. to_chars rounds the exact binary value; a value lying exactly halfway between two
// hundredths is nudged outward first, so halves round away from zero like the usual "0.00" number pattern.
std::string TwoDecimals(double v) {
    const double scaled = v * 200.0;
    if (std::isfinite(scaled) && scaled == std::trunc(scaled) && std::fmod(scaled, 2.0) != 0.0 &&
        std::fma(v, 200.0, -scaled) == 0.0) {
        v = std::nextafter(v, std::copysign(std::numeric_limits<double>::infinity(), v));
    }
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
    std::string text(buffer, result.ptr);
    if (text == "-0.00") text = "0.00";
    return text;
}

}  // namespace

std::string SizeUnitExtension::ToSize(int64_t value, SizeUnits unit) {
    int power = static_cast<int>(unit);
    if (power < static_cast<int>(SizeUnits::Byte) || power > static_cast<int>(SizeUnits::YB)) {
        Engine::Log::Error("Unknown size unit " + std::to_string(power) + ", shown in bytes");
        power = 0;
    }
    return TwoDecimals(static_cast<double>(value) / std::pow(1024.0, power));
}

}  // namespace OrvaneCore::Essential
