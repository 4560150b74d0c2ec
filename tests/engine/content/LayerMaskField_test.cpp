// A designer field listing physics layers: names of the project's table and numbers both give their bit,
// anything else is a content error at the entry's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/LayerMaskField.hpp"
#include "support/TestContent.hpp"

namespace {

// One value of the "mask" field, the bits it must give and the error it must raise. A faulty entry
// does not discard the good ones: "Hand" followed by an unknown name still gives 1 << 8.
struct Case {
    const char* json;
    int bits;
    std::string error;   // the first error, empty when none
};

TEST(LayerMaskField, NamesAndNumbersGiveTheirBitsAndAnythingElseIsAnErrorAtItsEntry) {
    TestSupport::TempContent content("layermask");
    // Hand gives bit 8 (256) and Touch bit 12 (4096), together 4352. "Default" is not listed here,
    // yet must resolve to bit 0.
    content.Write("project.json", R"({"productName": "Test", "version": "1", "scenes": [],
        "layers": {"Hand": 8, "Touch": 12}})");
    const std::vector<Case> cases = {
        {R"([])", 0, ""},
        {R"(["Default"])", 1, ""},
        {R"(["Hand", "Touch"])", (1 << 8) | (1 << 12), ""},
        {R"([12, "Hand", 12])", (1 << 8) | (1 << 12), ""},
        {R"([31])", static_cast<int>(1u << 31), ""},
        {R"(["Hand", "Nothing"])", 1 << 8, "T.json: /mask/1: unknown layer 'Nothing' (project.json \"layers\" names them)"},
        {R"([32])", 0, "T.json: /mask/0: expected a layer number 0..31 or a layer name, got 32"},
        {R"([-1])", 0, "T.json: /mask/0: expected a layer number 0..31 or a layer name, got -1"},
        {R"(255)", 0, "T.json: /mask: expected a list of layer names or numbers 0..31, got a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> errors;
        std::vector<std::function<void()>> deferred;
        Engine::LoadContext ctx("T.json", errors, deferred);
        // Kept in a named variable so that "/mask" stays part of the error path while Read runs.
        auto scope = ctx.Enter("mask");
        Engine::LayerMask mask;
        // A leftover value, so that an empty or refused list shows that Read replaces the old bits
        // instead of adding to them.
        mask.value = 77;
        Engine::FieldCodec<Engine::LayerMask>::Read(mask, nlohmann::json::parse(c.json), ctx);
        EXPECT_EQ(mask.value, c.bits);
        EXPECT_EQ(errors.empty() ? std::string() : errors.front(), c.error);
    }
}

TEST(LayerMaskField, ContainsOnlyItsLayers) {
    const Engine::LayerMask mask{(1 << 8) | (1 << 31)};
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_TRUE(mask.Contains(31));
    EXPECT_FALSE(mask.Contains(0));
    EXPECT_FALSE(mask.Contains(32));
    // Shifting an int by -1 or 32 is undefined in C++, so the range must be checked first; on
    // hardware that keeps five bits of the count, -1 would act as 31, which is set here.
    EXPECT_FALSE(mask.Contains(-1));
}

}  // namespace
