/*
 * Checks that ToDisplayText writes numbers as plain decimal text and shows negative zero, NaN and
 * infinity as "0".
 */
#include <gtest/gtest.h>

#include <limits>

#include "framework/helpers/NumberText.hpp"

using OrvaneCore::Helpers::ToDisplayText;

TEST(NumberTextTest, MoneyReadsInTheShortestInvariantFormWithoutAnExponent) {
    // 0.1f and 123456.7f have no exact binary form, so printing their full stored value would show
    // extra digits.
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0"}, {-0.0f, "0"}, {12.0f, "12"}, {12.5f, "12.5"}, {0.1f, "0.1"}, {100000.0f, "100000"},
                 {1e7f, "10000000"}, {123456.7f, "123456.7"}, {-30.25f, "-30.25"},
                 {std::numeric_limits<float>::quiet_NaN(), "0"}, {std::numeric_limits<float>::infinity(), "0"}};
    for (const auto& c : cases) EXPECT_EQ(ToDisplayText(c.value), c.text) << c.value;
    EXPECT_EQ(ToDisplayText(42), "42");
}
