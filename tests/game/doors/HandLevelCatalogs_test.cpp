// The catalogs of the hand-level system: a missing key falls back to a fixed one, a catalog without a
// fallback key (or with an amount that cannot be) is a content error naming the file and field.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/core/Runtime.hpp"
#include "game/doors/HandLevelCollectableCatalog.hpp"
#include "game/doors/HandLevelImageCatalog.hpp"
#include "game/doors/HandLevelXPCatalog.hpp"
#include "game/doors/SpinnerSpriteCatalog.hpp"
#include "support/TestContent.hpp"

using namespace Game::Scripts::InGame::HandLevelSystem;
using Game::Scripts::InGame::Player::PlaneType;
using OrvaneGame::InGame::SpinnerSpriteCatalog;

namespace {


// Builds the JSON of one collectable list that holds a single template reference. The name is
// pasted in unescaped, so a quote or backslash in it would break the surrounding JSON.
std::string List(const char* name) { return R"({"handLevelCollectables": [{"template": ")" + std::string(name) + R"("}]})"; }

class HandLevelCatalogTest : public ::testing::Test {
protected:
    // Both templates are on disk before a test body runs, because the collectable catalogs refer
    // to them by name. They differ only in that name, which is how the lookups tell one list from
    // another.
    HandLevelCatalogTest() {
        content.Write("templates/Pick.json", R"({"name": "Pick", "components": [{"type": "HandLevelCollectable"}]})");
        content.Write("templates/Ten.json", R"({"name": "Ten", "components": [{"type": "HandLevelCollectable"}]})");
    }
    // Initialised before the constructor body, which already writes through it. GoogleTest builds
    // a new fixture for each test, so files written by one test are not carried over through this
    // member.
    TestSupport::TempContent content{"handlevel"};
};

// Each catalog gets different values under its keys, so the returned value alone shows which entry
// answered. Levels with their own entry are mixed with levels that have none.
TEST_F(HandLevelCatalogTest, MissingLevelsAndCountsFallBackToTheirFixedKeys) {
    content.Write("assets/Xp.json", R"({"type": "HandLevelXPCatalog", "handLevelXPDict": {"keys": [1, 2, 10], "values": [5, 7, 50]}})");
    content.Write("assets/Pics.json", R"({"type": "SpinnerSpriteCatalog", "spriteDict": {"keys": [1, 20], "values": ["circle", "icon:hand"]}})");
    content.Write("assets/Hands.json", R"({"type": "HandLevelImageCatalog", "handSpriteDict": {"keys": [1, 3, 20], "values": ["circle", "rounded", "icon:hand"]}})");
    // The two capacity dictionaries share the keys 1 and 10 but hold Pick and Ten in opposite
    // order, so a getter that read the other dictionary would return the wrong name.
    content.Write("assets/Drops.json", R"({"type": "HandLevelCollectableCatalog",
        "handLevelCollectableTemplateDict": {"keys": ["Tile", "Glass"], "values": [0.5, 2]},
        "handCapacityCollectable": {"keys": [1, 10], "values": [)" + List("Pick") + "," + List("Ten") + R"(]},
        "handCapacitySpecialCollectable": {"keys": [1, 10], "values": [)" + List("Ten") + "," + List("Pick") + "]}}");
    auto xp = Engine::Content::LoadAsset<HandLevelXPCatalog>("Xp");
    // Level 2 has its own entry, so its 7 wins over the fallback value 5 of level 1.
    EXPECT_EQ(xp->GetXP(2), 7.0f);
    EXPECT_EQ(xp->GetXP(7), 5.0f);    // up to 10: level 1's
    EXPECT_EQ(xp->GetXP(15), 50.0f);  // above: level 10's
    // Counts the entries, not the highest key: the keys 1, 2 and 10 give 3.
    EXPECT_EQ(xp->HandLevelCount(), 3);
    auto pics = Engine::Content::LoadAsset<SpinnerSpriteCatalog>("Pics");
    // The pictures switch fallback at 20 instead of 10: 7 has no entry and takes key 1's circle,
    // while 25 takes key 20's icon.
    EXPECT_EQ(pics->GetSprite(7)->shape, "circle");
    EXPECT_EQ(pics->GetSprite(25)->shape, "icon:hand");
    auto hands = Engine::Content::LoadAsset<HandLevelImageCatalog>("Hands");
    EXPECT_EQ(hands->GetHandLevelSprite(3)->shape, "rounded");
    EXPECT_EQ(hands->GetHandLevelSprite(20)->shape, "icon:hand");
    // 20 is answered by its own entry and 21 is the first level past it, so the pair pins the
    // upper edge.
    EXPECT_EQ(hands->GetHandLevelSprite(21)->shape, "icon:hand");
    // A level below 1 is no error either; it ends at key 1 like other missing low levels.
    EXPECT_EQ(hands->GetHandLevelSprite(-4)->shape, "circle");
    auto drops = Engine::Content::LoadAsset<HandLevelCollectableCatalog>("Drops");
    EXPECT_EQ(drops->GetCollectableXP(PlaneType::Glass), 2.0f);
    EXPECT_EQ(drops->GetCollectableXP(PlaneType::Obsidian), 0.5f);   // Tile's
    // 4 has no entry and falls to key 1, which lists Pick; 11 is above 10 and falls to key 10,
    // which lists Ten.
    EXPECT_EQ(drops->GetCollectableList(4)->handLevelCollectables.front().name, "Pick");
    EXPECT_EQ(drops->GetCollectableList(11)->handLevelCollectables.front().name, "Ten");
    // With the order swapped, key 10 itself gives Pick, and 3 falls to key 1, which gives Ten.
    EXPECT_EQ(drops->GetSpecialCollectableList(10)->handLevelCollectables.front().name, "Pick");
    EXPECT_EQ(drops->GetSpecialCollectableList(3)->handLevelCollectables.front().name, "Ten");
}

// Each body breaks a single rule and keeps the others, so the expected message can be traced to
// that one defect. A new case should do the same.
TEST_F(HandLevelCatalogTest, ACatalogWithoutAFallbackKeyOrWithAnImpossibleAmountIsAContentError) {
    struct Case {
        const char* name;
        std::string body;
        // The catalog type is a template argument of LoadAsset, so each case carries its own call
        // instead of a type name.
        std::function<void()> load;
        // Only a part of the message, from the file or field path up to the detail that matters.
        const char* expected;
    } cases[] = {
        {"experience without level 10", R"({"type": "HandLevelXPCatalog", "handLevelXPDict": {"keys": [1], "values": [5]}})",
         [] { Engine::Content::LoadAsset<HandLevelXPCatalog>("Bad"); }, "assets/Bad.json: /handLevelXPDict: has no entry for 10"},
        {"a level that takes nothing", R"({"type": "HandLevelXPCatalog", "handLevelXPDict": {"keys": [1, 10], "values": [0, 5]}})",
         [] { Engine::Content::LoadAsset<HandLevelXPCatalog>("Bad"); }, "level 1 must need a positive amount"},
        {"pictures without level 20", R"({"type": "SpinnerSpriteCatalog", "spriteDict": {"keys": [1], "values": ["circle"]}})",
         [] { Engine::Content::LoadAsset<SpinnerSpriteCatalog>("Bad"); }, "/spriteDict: has no entry for 20"},
        {"hand pictures without level 1", R"({"type": "HandLevelImageCatalog", "handSpriteDict": {"keys": [20], "values": ["circle"]}})",
         [] { Engine::Content::LoadAsset<HandLevelImageCatalog>("Bad"); }, "/handSpriteDict: has no entry for 1"},
        {"a picture of an unknown shape", R"({"type": "SpinnerSpriteCatalog", "spriteDict": {"keys": [1, 20], "values": ["circle", "star"]}})",
         [] { Engine::Content::LoadAsset<SpinnerSpriteCatalog>("Bad"); }, "unknown sprite 'star'"},
        {"pick-ups without a Tile value", R"({"type": "HandLevelCollectableCatalog",
            "handCapacityCollectable": {"keys": [1, 10], "values": [)" + List("Pick") + "," + List("Pick") + R"(]},
            "handCapacitySpecialCollectable": {"keys": [1, 10], "values": [)" + List("Pick") + "," + List("Pick") + "]}}",
         [] { Engine::Content::LoadAsset<HandLevelCollectableCatalog>("Bad"); }, "/handLevelCollectableTemplateDict: has no entry for Tile"},
        {"plane pick-ups without the list for 10", R"({"type": "HandLevelCollectableCatalog",
            "handLevelCollectableTemplateDict": {"keys": ["Tile"], "values": [1]},
            "handCapacityCollectable": {"keys": [1, 10], "values": [)" + List("Pick") + "," + List("Pick") + R"(]},
            "handCapacitySpecialCollectable": {"keys": [1], "values": [)" + List("Pick") + "]}}",
         [] { Engine::Content::LoadAsset<HandLevelCollectableCatalog>("Bad"); }, "/handCapacitySpecialCollectable: has no entry for 10"},
        {"a list naming something else", R"({"type": "HandLevelCollectableCatalog",
            "handLevelCollectableTemplateDict": {"keys": ["Tile"], "values": [1]},
            "handCapacityCollectable": {"keys": [1, 10], "values": [{"handLevelCollectables": [{"template": "Nope"}]}, )" + List("Pick") + R"(]},
            "handCapacitySpecialCollectable": {"keys": [1, 10], "values": [)" + List("Pick") + "," + List("Pick") + "]}}",
         [] { Engine::Content::LoadAsset<HandLevelCollectableCatalog>("Bad"); }, "handLevelCollectables/0: broken reference: template 'Nope'"},
    };
    for (const Case& c : cases) {
        // All cases fail at the same expectation below, so the trace is what tells which one it
        // was.
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file, so the check depends on the load reading the body
        // just written and not an earlier one.
        content.Write("assets/Bad.json", c.body);
        const std::string errors = TestSupport::ContentErrorsOf(c.load);
        // A load that reports nothing leaves an empty text, where the search finds no match, so
        // wrongly accepted content fails here too.
        EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
    }
}

TEST_F(HandLevelCatalogTest, TheHandLevelManagerNeedsItsExperienceTable) {
    // The component is given by type alone, with no levelXpCatalog. The file is called Manager and
    // the object M, so the expected path shows that the error names the file.
    content.Write("templates/Manager.json", R"({"name": "M", "components": [{"type": "HandLevelXpManager"}]})");
    Engine::Runtime rt;
    const std::string errors = TestSupport::ContentErrorsOf([&rt] { rt.GetScene().Instantiate("Manager"); });
    // The 0 is the component's position in the template's components array.
    EXPECT_NE(errors.find("templates/Manager.json: /components/0: levelXpCatalog is required"), std::string::npos) << errors;
}

}  // namespace
