/*
 * Checks that byte counts are turned into text with two decimals in a chosen unit, each unit being
 * 1024 times the one before, and that an unknown unit falls back to bytes with a logged error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/services/Log.hpp"
#include "framework/helpers/SizeUnitExtension.hpp"

using OrvaneCore::Essential::SizeUnitExtension;
using Units = SizeUnitExtension::SizeUnits;

TEST(SizeUnitExtensionTest, FormatsInTheChosenUnitWithTwoDecimals) {
    struct Case {
        int64_t value;
        Units unit;
        const char* expected;
    };
    // For example, 1000 / 1024 is 0.9766 and shows as 0.98. The largest int64 shows in bytes as a
    // number ending in 808 and not 807, because a double cannot hold it exactly and rounds up to
    // the next power of two.
    const Case cases[] = {
        {999, Units::Byte, "999.00"},
        {1000, Units::Byte, "1000.00"},
        {999, Units::KB, "0.98"},
        {1000, Units::KB, "0.98"},
        {1023, Units::KB, "1.00"},
        {1024, Units::KB, "1.00"},
        {1536, Units::KB, "1.50"},
        {-1536, Units::KB, "-1.50"},
        {-999, Units::Byte, "-999.00"},
        {128, Units::KB, "0.13"},       // exactly 0.125: halves round away from zero
        {-128, Units::KB, "-0.13"},
        {1536ll * 1024, Units::MB, "1.50"},
        {5ll << 30, Units::GB, "5.00"},
        {0, Units::TB, "0.00"},
        {-1, Units::GB, "0.00"},        // shows as zero: no "-0.00"
        {123456789, Units::Byte, "123456789.00"},
        {std::numeric_limits<int64_t>::max(), Units::EB, "8.00"},
        {std::numeric_limits<int64_t>::min(), Units::EB, "-8.00"},
        {std::numeric_limits<int64_t>::max(), Units::Byte, "9223372036854775808.00"},   // never an exponent
        {1ll << 40, Units::YB, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeUnitExtension::ToSize(c.value, c.unit), c.expected) << c.value << " unit " << static_cast<int>(c.unit);
}

TEST(SizeUnitExtensionTest, UnknownUnitIsLoggedAndShownInBytes) {
    Engine::LogCapture log;
    EXPECT_EQ(SizeUnitExtension::ToSize(2048, static_cast<Units>(12)), "2048.00");
    EXPECT_EQ(log.Errors().size(), 1u);
    // A negative unit must be caught as well as one that is too high.
    EXPECT_EQ(SizeUnitExtension::ToSize(2048, static_cast<Units>(-1)), "2048.00");
    // The count goes from 1 to 2, so a repeated mistake is logged again.
    EXPECT_EQ(log.Errors().size(), 2u);
}
