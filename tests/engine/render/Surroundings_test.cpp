// The palettes of the campaign's looks: which one a level number shows, and what a designer hears about a
// broken palette file.
#include <gtest/gtest.h>

#include <climits>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Surroundings.hpp"
#include "support/TestContent.hpp"

using namespace Engine;

namespace {

// Builds the set in memory, without the loader and its checks. The palettes keep their built-in
// colours.
std::shared_ptr<PaletteSet> Set(int perGroup, size_t count) {
    auto set = std::make_shared<PaletteSet>();
    set->levelsPerPalette = perGroup;
    set->palettes.resize(count);
    return set;
}

TEST(SurroundingsTest, LevelsShowThePaletteOfTheirGroupAndTheListStartsOverAfterTheLast) {
    struct Case {
        int perGroup;
        size_t palettes;
        int level;
        size_t index;
    };
    // The index is (level - 1) / perGroup, modulo the number of palettes: level 29 gives 28 / 5 =
    // 5, level 31 gives 30 / 5 = 6, which wraps to 0. Levels below 1 take the first palette.
    // INT_MAX gives 429496729, which wraps to 1, and guards against overflow in the arithmetic;
    // the expected value is worked out in long long for the same reason.
    const Case cases[] = {
        {5, 6, 1, 0},   {5, 6, 5, 0},  {5, 6, 6, 1},  {5, 6, 29, 5},
        {5, 6, 30, 5},  {5, 6, 31, 0}, {5, 6, 36, 1},                 // past the last group: from the first again
        {5, 6, 0, 0},   {5, 6, -7, 0},                                // before the first level
        {5, 6, INT_MAX, static_cast<size_t>(((INT_MAX - 1LL) / 5) % 6)},
        {1, 3, 2, 1},   {1, 3, 4, 0},  {5, 1, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.perGroup) + " per palette, " + std::to_string(c.palettes) + " palettes, level " +
                     std::to_string(c.level));
        EXPECT_EQ(Set(c.perGroup, c.palettes)->IndexForLevel(c.level), c.index);
    }
}

TEST(SurroundingsTest, TheSurroundingsShowTheChosenPaletteOrTheBuiltInLookWithoutOne) {
    Runtime rt;
    Surroundings& s = rt.GetScene().CreateGameObject("Looks").AddComponent<Surroundings>();
    const LookPalette builtIn{};
    // No set is assigned yet, so choosing a level must leave the built-in look in place.
    s.ShowLevel(12);
    EXPECT_EQ(s.Palette().skyTop, builtIn.skyTop);

    s.palettes = Set(5, 3);
    s.palettes->palettes[2].skyTop = Color(0.1f, 0.2f, 0.3f);
    s.palettes->palettes[2].road = Color(0.4f, 0.5f, 0.6f);
    // (12 - 1) / 5 = 2, the last of the three palettes, whose colours were changed above.
    s.ShowLevel(12);
    EXPECT_EQ(s.PaletteIndex(), 2u);
    EXPECT_EQ(s.Palette().skyTop, Color(0.1f, 0.2f, 0.3f));
    // The second argument is the fallback: a role with a palette colour ignores it, while None has
    // no colour of its own and gives it back.
    EXPECT_EQ(s.Palette().RoleColor(PaletteRole::Road, Color::Black()), Color(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(s.Palette().RoleColor(PaletteRole::None, Color::Red()), Color::Red());
    EXPECT_EQ(Surroundings::Find(rt.GetScene()), &s);
}

TEST(SurroundingsTest, ABrokenPaletteFileNamesTheFileAndTheField) {
    struct Case {
        const char* body;
        const char* expected;
    };
    // Each body is the inside of a JSON object; the type and the braces are added when the file is
    // written.
    const Case cases[] = {
        {R"("levelsPerPalette": 5, "palettes": [{"name": "A", "skyTopp": "#FFFFFF"}])", "unknown key 'skyTopp'"},
        {R"("levelsPerPalette": 5, "palettes": [{"name": "A", "fog": "blue"}])", "fog"},
        {R"("levelsPerPalette": 0, "palettes": [{"name": "A"}])", "levelsPerPalette must be at least 1"},
        {R"("levelsPerPalette": 5, "palettes": [])", "at least one palette"},
        {R"("levelsPerPalette": 5, "palettes": [7])", "expected a palette"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        TestSupport::TempContent content;
        content.Write("assets/looks/Bad.json", std::string(R"({"type": "PaletteSet", )") + c.body + "}");
        const std::string errors = TestSupport::ContentErrorsOf([] { Content::LoadAsset<PaletteSet>("looks/Bad"); });
        // Both parts matter to a designer: which file is broken, and what in it is wrong.
        EXPECT_NE(errors.find("looks/Bad"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
    }
    TestSupport::TempContent content;
    content.Write("assets/looks/Good.json",
                  R"({"type": "PaletteSet", "levelsPerPalette": 2, "palettes": [{"name": "A"}, {"name": "B", "road": "#FF0000"}]})");
    // The same loader on a valid file, so the failures above come from the broken fields and not
    // from the setup.
    auto set = Content::LoadAsset<PaletteSet>("looks/Good");
    ASSERT_EQ(set->palettes.size(), 2u);
    EXPECT_EQ(set->palettes[1].name, "B");
    EXPECT_EQ(set->palettes[1].road, Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(set->palettes[1].fog, LookPalette{}.fog);   // a colour left out keeps the built-in look
}

}  // namespace
