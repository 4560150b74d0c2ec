// Formats a byte count in a chosen binary unit (1 KB = 1024 bytes) with two decimals, e.g. "1.50".
#pragma once
#include <cstdint>
#include <string>

namespace OrvaneCore::Essential {

class SizeUnitExtension {
public:
    enum class SizeUnits : int32_t { Byte = 0, KB = 1, MB = 2, GB = 3, TB = 4, PB = 5, EB = 6, ZB = 7, YB = 8 };

    // value / 1024^unit with exactly two decimals, '.' as decimal point, halves rounded away from zero.
    // A value that shows as zero carries no sign. A unit outside the enumeration is logged and read as Byte.
    static std::string ToSize(int64_t value, SizeUnits unit);
};

}  // namespace OrvaneCore::Essential
