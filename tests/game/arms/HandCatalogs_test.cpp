// The catalogs behind hands: levels without an entry fall back to fixed keys, a catalog missing a fallback
// key is a content error naming the file and field, a hand's template is checked when a hand of its level
// is first built, and the shipped hands, holes and road obstacles are what the game expects of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/Layers.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/TextLabel.hpp"
#include "game/arms/Arm.hpp"
#include "game/arms/HandCatalog.hpp"
#include "game/arms/HandColorCatalog.hpp"
#include "game/player/detectors/HandDetector.hpp"
#include "game/player/interactables/BaseInteractable.hpp"
#include "support/TestContent.hpp"
#include "tests/game/arms/HandScene.hpp"

using namespace HandTest;
using Game::Scripts::InGame::HandSystem::HandCatalog;
using Game::Scripts::InGame::HandSystem::HandColorCatalog;

namespace {


// Drives the catalogs from JSON text to the object built out of it. The CatalogTest cases write
// small templates and a catalog into a temporary content directory, load the catalog with
// LoadAsset, then either look levels up in it or search the content errors that came back. SetUp
// supplies the templates those catalogs refer to, so a test writes just its catalog and any
// deliberately faulty template. The ShippedHandsTest cases run on the game's own content instead:
// they instantiate its templates in a live scene and measure the components found there.
class CatalogTest : public ::testing::Test {
protected:
    // Runs before each test body. Every template's name equals its file name, which lets the
    // look-ups be checked by name. The Pit templates carry a VoxHole and no Hand, so Pit0 also
    // serves as the wrong kind of template in the hand tests.
    void SetUp() override {
        for (const char* t : {"H1", "H7", "H20"})
            content.Write(std::string("templates/") + t + ".json",
                          std::string(R"({"name": ")") + t + R"(", "components": [{"type": "Hand"}]})");
        for (const char* t : {"Pit0", "Pit10", "PitM2", "Pit5"})
            content.Write(std::string("templates/") + t + ".json",
                          std::string(R"({"name": ")") + t + R"(", "components": [{"type": "VoxHole"}]})");
    }
    // Builds one value of handDataDict: HandEntry(5, "H1") gives {"damage": 5, "handTemplate":
    // {"template": "H1"}}. The template name goes in unescaped, so it must not contain quotes or
    // backslashes.
    static std::string HandEntry(int damage, const char* t) {
        return R"({"damage": )" + std::to_string(damage) + R"(, "handTemplate": {"template": ")" + t + R"("}})";
    }
    // GoogleTest makes a new fixture object for each test, so this directory object exists before
    // SetUp writes into it. An asset named "Hands" is read from assets/Hands.json below it.
    TestSupport::TempContent content{"hand-catalogs"};
};

TEST_F(CatalogTest, AHandLevelWithoutAnEntryTakesLevelOneUpToTwentyAndLevelTwentyAbove) {
    // Keys and values pair up by position: level 1 gets damage 5, level 7 gets 9 and level 20 gets
    // 40. The three damages differ, so a look-up that picks the wrong entry shows up in the number
    // as well as in the name.
    content.Write("assets/Hands.json", R"({"type": "HandCatalog", "handDataDict": {"keys": [1, 7, 20], "values": [)" +
                                           HandEntry(5, "H1") + "," + HandEntry(9, "H7") + "," + HandEntry(40, "H20") + "]}}");
    auto catalog = Engine::Content::LoadAsset<HandCatalog>("Hands");
    // Level 7 has its own entry. Level 8 must drop to level 1 and not to the nearer 7, and 0 and
    // -4 go to level 1 too; 21 and 30 take level 20.
    for (auto [level, damage, name] : {std::tuple{7, 9.0f, "H7"}, {0, 5.0f, "H1"}, {-4, 5.0f, "H1"}, {8, 5.0f, "H1"},
                                       {20, 40.0f, "H20"}, {21, 40.0f, "H20"}, {30, 40.0f, "H20"}}) {
        const auto* d = catalog->GetHandData(level);
        ASSERT_NE(d, nullptr) << level;
        EXPECT_FLOAT_EQ(d->damage, damage) << level;
        EXPECT_EQ(d->handTemplate.name, name) << level;
    }
}

// Each dictionary breaks one rule and is paired with a piece of the message it must cause. A
// template file that is absent, like "Gone", is already reported at load, whereas one that exists
// but cannot be built passes the load and fails later, as the next test shows.
TEST_F(CatalogTest, AHandCatalogWithoutItsFallbacksOrWithABrokenEntryIsAContentError) {
    struct Case {
        std::string dict;
        const char* error;
    } cases[] = {
        {R"({"keys": [1], "values": [)" + HandEntry(5, "H1") + "]}",
         "assets/Hands.json: /handDataDict: no hand for level 20: levels without an entry fall back to it"},
        {R"({"keys": [20], "values": [)" + HandEntry(5, "H20") + "]}", "/handDataDict: no hand for level 1"},
        {R"({"keys": [1, 20], "values": [{"damage": 5}, )" + HandEntry(5, "H20") + "]}",
         "/handDataDict/values/0: hand data needs \"handTemplate\""},
        {R"({"keys": [1, 20], "values": [{"damage": 5, "handTemplate": {"template": "Pit0"}, "speed": 1}, )" +
             HandEntry(5, "H20") + "]}",
         "/handDataDict/values/0/speed: unknown key 'speed' of hand data"},
        {R"({"keys": [1, 20], "values": [)" + HandEntry(5, "Gone") + ", " + HandEntry(5, "H20") + "]}",
         "assets/Hands.json: /handDataDict/values/0/handTemplate: broken reference: template 'Gone' could not be read"},
    };
    for (const auto& c : cases) {
        // The same path is rewritten for each case, so the load below has to see the new text and
        // not an earlier result.
        content.Write("assets/Hands.json", R"({"type": "HandCatalog", "handDataDict": )" + c.dict + "}");
        const std::string errors = TestSupport::ContentErrorsOf([] { Engine::Content::LoadAsset<HandCatalog>("Hands"); });
        // A substring match, so a case may leave out the file name and other errors may stand
        // beside the expected one.
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.dict << "\n" << errors;
    }
}

// The catalog reads no hand's template when it loads (a start builds only the hands of the level it plays):
// a template that cannot be built, or whose root is no hand, is found when a hand of its level is first
// built, as a content error naming the catalog's entry, and nothing of it is left in the scene; `validate`
// finds it before any run.
TEST_F(CatalogTest, AHandTemplateIsCheckedWhenAHandOfItsLevelIsFirstBuilt) {
    // The closing brace of the outer object is left out on purpose, which makes the file invalid
    // JSON.
    content.Write("templates/Broken.json", R"({"name": "Broken", "components": [{"type": "Hand"}])");
    // Sound JSON this time, but the level is a string where a number is required, so the fault
    // appears when the field is read.
    content.Write("templates/BadField.json", R"({"name": "BadField", "components": [{"type": "Hand", "level": "one"}]})");
    // Index 0 is the position in the values list, not the level: the faulty entry is listed first,
    // under key 1.
    const std::string entry = "assets/Hands.json: /handDataDict/values/0/handTemplate: ";
    const struct {
        const char* hand;
        std::string fault;   // as the build reports it, after the catalog's entry
        std::string inner;   // the fault in the template's own file, when it has one
        std::string validated;   // how `validate` reports it
    } cases[] = {
        {"Pit0", entry + "template 'Pit0' has no Game::Scripts::InGame::HandSystem::Hand on its root object", "",
         entry + "template 'Pit0' has no Game::Scripts::InGame::HandSystem::Hand on its root object"},
        {"Broken", entry + "broken reference: template 'Broken' could not be built", "templates/Broken.json: invalid JSON",
         entry + "broken reference: template 'Broken' could not be read"},
        {"BadField", entry + "broken reference: template 'BadField' could not be built",
         "templates/BadField.json: /components/0/level: expected a number, got a string",
         "templates/BadField.json: /components/0/level: expected a number, got a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hand);
        // The faulty template stands at level 1 beside a sound one at level 20. Both fallback keys
        // are present, so nothing but the template can be at fault.
        content.Write("assets/Hands.json", R"({"type": "HandCatalog", "handDataDict": {"keys": [1, 20], "values": [)" +
                                               HandEntry(5, c.hand) + "," + HandEntry(40, "H20") + "]}}");
        // Declared outside the lambda so that the loaded catalog outlives the call and can be used
        // for the builds below.
        std::shared_ptr<HandCatalog> catalog;
        EXPECT_EQ(TestSupport::ContentErrorsOf([&] { catalog = Engine::Content::LoadAsset<HandCatalog>("Hands"); }), "");
        ASSERT_NE(catalog, nullptr);
        Engine::Runtime rt;
        // Counted before the failing build. The comparison must also come before the level 20 hand
        // is spawned, since that one does add objects.
        const size_t objectsBefore = rt.GetScene().LiveObjectCount();
        const std::string errors = TestSupport::ContentErrorsOf(
            [&] { Game::Scripts::InGame::ArmSystem::Arm::SpawnHand(rt.GetScene(), *catalog->GetHandData(1), nullptr); });
        EXPECT_NE(errors.find(c.fault), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.inner), std::string::npos) << errors;
        // A build that fails halfway must take back what it had already created; one leftover
        // object would make the counts differ.
        EXPECT_EQ(rt.GetScene().LiveObjectCount(), objectsBefore);
        // The level whose entry is sound still builds its hand.
        EXPECT_NE(Game::Scripts::InGame::ArmSystem::Arm::SpawnHand(rt.GetScene(), *catalog->GetHandData(20), nullptr), nullptr);

        Engine::Content::SetRoot(content.Dir());   // as `orvane validate` starts: nothing read yet
        const std::vector<std::string> all = Engine::Content::ValidateAll();
        // The report has to begin with the expected text, not merely contain it. For BadField that
        // means it is filed under the template's own file, while the other two are filed under the
        // catalog's entry.
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const std::string& e) { return e.find(c.validated) == 0; }))
            << testing::PrintToString(all);
    }
}

TEST_F(CatalogTest, AHoleFallsBackByItsLevelAndACatalogWithoutItsFallbacksIsAContentError) {
    // The keys are deliberately out of order, so the look-up may not depend on their being sorted.
    content.Write("assets/Holes.json", R"({"type": "HoleCatalog",
        "voxHoleTemplateDict": {"keys": [0, 10, -2, 5], "values": [{"template": "Pit0"}, {"template": "Pit10"},
                                                                  {"template": "PitM2"}, {"template": "Pit5"}]},
        "voxHoleSpecialTemplateDict": {"keys": [0, 10], "values": [{"template": "Pit0"}, {"template": "Pit10"}]}})");
    auto catalog = Engine::Content::LoadAsset<HoleCatalog>("Holes");
    // Without an entry, levels above 10 take 10 (12 gives Pit10), levels below -2 take -2 (-5
    // gives PitM2), and those between take 0 (4 gives Pit0, although 5 is nearer).
    for (auto [level, name] : {std::pair{5, "Pit5"}, {12, "Pit10"}, {11, "Pit10"}, {10, "Pit10"}, {4, "Pit0"},
                               {-2, "PitM2"}, {-1, "Pit0"}, {-3, "PitM2"}, {-5, "PitM2"}}) {
        ASSERT_NE(catalog->GetHoleTemplate(level), nullptr) << level;
        EXPECT_EQ(catalog->GetHoleTemplate(level)->name, name) << level;
    }
    // The special holes have no fallback for negative levels: -9 goes to level 0, as 7 does.
    for (auto [level, name] : {std::pair{7, "Pit0"}, {10, "Pit10"}, {11, "Pit10"}, {-9, "Pit0"}}) {
        ASSERT_NE(catalog->GetSpecialTemplate(level), nullptr) << level;
        EXPECT_EQ(catalog->GetSpecialTemplate(level)->name, name) << level;
    }

    // Each dictionary now lacks one of its own fallbacks: -2 in the first, 0 in the second. One
    // load must report both, so the first error may not end the check.
    content.Write("assets/Holes.json", R"({"type": "HoleCatalog",
        "voxHoleTemplateDict": {"keys": [0, 10], "values": [{"template": "Pit0"}, {"template": "Pit10"}]},
        "voxHoleSpecialTemplateDict": {"keys": [10], "values": [{"template": "Pit10"}]}})");
    const std::string errors = TestSupport::ContentErrorsOf([] { Engine::Content::LoadAsset<HoleCatalog>("Holes"); });
    EXPECT_NE(errors.find("assets/Holes.json: /voxHoleTemplateDict: no hole for level -2"), std::string::npos) << errors;
    EXPECT_NE(errors.find("assets/Holes.json: /voxHoleSpecialTemplateDict: no hole for level 0"), std::string::npos) << errors;
    // Level 10 is present in both dictionaries and must not be named.
    EXPECT_EQ(errors.find("level 10"), std::string::npos) << errors;
}

TEST_F(CatalogTest, AHandColourFallsBackLikeAHand) {
    // Level 4 must give level 1's red and not the neighbouring level 3's green; 25 gives level
    // 20's blue. A colour written with six digits reads as fully opaque.
    content.Write("assets/Colors.json", R"({"type": "HandColorCatalog",
        "colorDict": {"keys": [1, 3, 20], "values": [{"color": "#FF0000"}, {"color": "#00FF00"}, {"color": "#0000FF"}]}})");
    auto catalog = Engine::Content::LoadAsset<HandColorCatalog>("Colors");
    EXPECT_EQ(catalog->GetHandColor(3)->color, Engine::Color(0, 1, 0, 1));
    EXPECT_EQ(catalog->GetHandColor(4)->color, Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(catalog->GetHandColor(25)->color, Engine::Color(0, 0, 1, 1));
}

// HandScene sets the shipped content root before the runtime is built, so the assets and templates
// named here are the game's own.
class ShippedHandsTest : public ::testing::Test, public HandScene {};

TEST_F(ShippedHandsTest, EveryHandLevelHasAHandThatShowsItsLevelAndGrowsAndHitsHarderWithIt) {
    auto catalog = Engine::Content::LoadAsset<HandCatalog>("hands/HandCatalog");
    const int handLayer = *Engine::Layers::NameToLayer("Hand");
    // Both start at zero and are compared strictly, so level 1 must have a positive damage and
    // size, and two neighbouring levels may not be equal.
    float lastDamage = 0.0f, lastSize = 0.0f;
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        const auto* data = catalog->GetHandData(level);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->handTemplate.name, "hands/Hand" + std::to_string(level));
        EXPECT_GT(data->damage, lastDamage);
        lastDamage = data->damage;
        Engine::GameObject& obj = scene().Instantiate(data->handTemplate.name);
        Hand* hand = obj.GetComponent<Hand>();
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(hand->Level(), level);
        ASSERT_NE(hand->handLevelTextField.Get(), nullptr);
        EXPECT_EQ(hand->handLevelTextField->text, std::to_string(level));
        ASSERT_NE(hand->rb.Get(), nullptr);
        EXPECT_TRUE(hand->rb->isKinematic);
        EXPECT_EQ(obj.Layer(), handLayer);
        auto* collider = obj.GetComponent<Engine::Collider>();
        ASSERT_NE(collider, nullptr);
        // The collider must belong to the same body the hand holds in rb, because detectors get
        // from a collider to its hand through that body.
        EXPECT_EQ(collider->AttachedRigidbody(), hand->rb.Get());
        ASSERT_NE(hand->modelRoot.Get(), nullptr);
        EXPECT_GT(hand->modelRoot->LocalScale().x, lastSize);
        lastSize = hand->modelRoot->LocalScale().x;
        EXPECT_EQ(hand->handSfxList.size(), 3u);
        EXPECT_NE(hand->holeCatalog, nullptr);
        Engine::Scene::Destroy(&obj);
    }
}

// So that slapping shows in every level: obstacles that react to hands from the first seconds on and every
// few seconds after, each with a hand detector and a target the arms' reach can see.
TEST_F(ShippedHandsTest, EveryLevelHasHandTargetsEarlyAndOftenAlongItsRoad) {
    const int targetLayer = *Engine::Layers::NameToLayer("RangeTarget");
    for (const std::string& name : Engine::Content::TemplateNames()) {
        if (!name.starts_with("levels/")) continue;
        SCOPED_TRACE(name);
        Engine::GameObject& level = scene().Instantiate(name);
        // Positions along the road (z) of the hand detectors in this level.
        std::vector<float> at;
        // Obstacles, door buttons, capacity blocks: whatever listens for hands.
        for (auto* detector : scene().FindObjectsOfType<Game::Scripts::InGame::Utility::HandDetector>())
            at.push_back(detector->transform().Position().z);
        std::vector<Engine::Collider*> targets;
        for (auto* c : scene().FindObjectsOfType<Engine::Collider>())
            if (c->gameObject().Layer() == targetLayer) targets.push_back(c);
        // Stops here when the level has no detector, since at.front() below is undefined on an
        // empty vector.
        ASSERT_FALSE(at.empty());
        // Integer division: 9 detectors need at least 3 targets, and so do 11.
        EXPECT_GE(targets.size(), at.size() / 3) << "walls share three detectors per target set";
        // The search promises no order along the road, and both the first position and the gaps
        // need ascending z.
        std::sort(at.begin(), at.end());
        EXPECT_LE(at.front(), 15.0f) << "within the first second and a half";
        // Looks at the gaps between neighbouring detectors; the stretch from the last one to the
        // end of the road is not measured.
        for (size_t i = 1; i < at.size(); ++i) EXPECT_LE(at[i] - at[i - 1], 25.0f) << "after z " << at[i - 1];
        for (auto* c : targets) EXPECT_TRUE(c->isTrigger);
        // The searches above cover the whole scene, so this level has to be gone before the next
        // is instantiated, or its detectors would be counted again.
        Engine::Scene::Destroy(&level);
        Step();
    }
}

}  // namespace
