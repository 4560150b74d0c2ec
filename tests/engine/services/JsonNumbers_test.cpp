/*
 * Runs WithOverflowsAsNull over a table of JSON texts and checks that a number too large for a
 * double turns into null while the other bytes stay as they were.
 */
#include "engine/services/JsonNumbers.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Engine::JsonNumbers::WithOverflowsAsNull;

TEST(JsonNumbers, NumbersNoDoubleCanHoldBecomeNullAndNothingElseChanges) {
    const std::string fourHundredDigits(400, '9');
    struct Case {
        std::string text;
        std::string expected;   // empty: left as it is
    } cases[] = {
        {R"({"a":1e999,"b":2})", R"({"a":null,"b":2})"},
        {R"({"a":-1.5E+400})", R"({"a":null})"},
        {R"([1e308,1e309,1e-999,0.0])", R"([1e308,null,1e-999,0.0])"},   // an underflow is just 0
        {R"({"a":)" + fourHundredDigits + "}", R"({"a":null})"},
        {R"({"1e999":"1e999 \"1e999\" \\","k":[1e999]})", R"({"1e999":"1e999 \"1e999\" \\","k":[null]})"},
        {R"({"a":12345678901234567890123,"b":-0.5e-3})", ""},
        {R"({"a":1e999-1})", ""},   // not a number: stays invalid for the parser to refuse
        {R"({"a": 1e9)", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        auto out = WithOverflowsAsNull(c.text);
        // No result means that nothing needed replacing, so a caller can go on using its own text.
        if (c.expected.empty()) {
            EXPECT_FALSE(out) << c.text;
        } else {
            ASSERT_TRUE(out) << c.text;
            EXPECT_EQ(*out, c.expected) << c.text;
            // The replaced text must also parse, since null has to stand where the number stood.
            EXPECT_FALSE(nlohmann::json::parse(*out, nullptr, false).is_discarded()) << *out;
        }
    }
}
