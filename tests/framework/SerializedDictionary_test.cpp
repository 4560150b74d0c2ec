/*
 * Checks a dictionary that is stored as two parallel lists, keys and values, and keeps its pairs
 * in the order they were added. Small asset and component types are registered so that JSON files
 * can fill such dictionaries through the normal content loader, and broken files are compared with
 * the exact error text. Other tests drive the dictionary directly: rebuilding it from its lists,
 * writing it back to them, and changing it at random beside a reference map. A failed rebuild
 * leaves the dictionary reading as empty while the stored lists stay as they were.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/core/Component.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "framework/helpers/AutoBasicRotation.hpp"
#include "framework/helpers/SerializedDictionary.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"
#include "support/TestContent.hpp"

using namespace Engine;
using Orvane::Variable::SerializedDictionary;
using Orvane::Variable::SerializedDictionaryError;
using OrvaneCore::Helpers::SpaceEnum;

namespace {

// An upgrade-style table asset: values by level, and names by an enum key.
class DictionaryTestTables : public Asset {
public:
    static void Fields(FieldVisitor& v) {
        v.Field("levels", &DictionaryTestTables::levels);
        v.Field("spaces", &DictionaryTestTables::spaces);
    }
    SerializedDictionary<int, float> levels;
    SerializedDictionary<SpaceEnum, std::string> spaces;
};
// Makes the class known under its name, so that "type" in an asset file can refer to it.
ORVANE_REGISTER_ASSET(DictionaryTestTables)

// A ring-style component: range objects by index, references into its own template.
class DictionaryTestRing : public Component {
public:
    static void Fields(FieldVisitor& v) { v.Field("rangeObjects", &DictionaryTestRing::rangeObjects); }
    SerializedDictionary<int, Ref<Transform>> rangeObjects;
};
ORVANE_REGISTER_COMPONENT(DictionaryTestRing)

// A catalog-style asset whose own check looks a key up, as a loaded asset with errors is still checked.
class DictionaryTestCatalog : public Asset {
public:
    static void Fields(FieldVisitor& v) { v.Field("levels", &DictionaryTestCatalog::levels); }
    // The results go into statics because loading a faulty asset throws, which leaves the test no
    // object to look at.
    void OnValidate(LoadContext&) {
        lastFound = levels.Find(3) != nullptr;
        lastCount = levels.Count();
    }
    SerializedDictionary<int, float> levels;
    static inline bool lastFound = false;
    static inline size_t lastCount = 0;
};
ORVANE_REGISTER_ASSET(DictionaryTestCatalog)

template <class K, class V>
std::vector<std::pair<K, V>> Pairs(const SerializedDictionary<K, V>& d) {
    // Copies the pairs in iteration order, so comparing two results also compares their order,
    // which a map would hide.
    std::vector<std::pair<K, V>> out;
    for (const auto& [k, v] : d) out.emplace_back(k, v);
    return out;
}

std::vector<std::string> LoadErrors(const char* name) {
    try {
        // The loaded asset is dropped, as only the errors matter. A load that succeeds gives an
        // empty list.
        Content::LoadAsset<DictionaryTestTables>(name);
    } catch (const ContentError& e) {
        return e.Errors();
    }
    return {};
}

class SerializedDictionaryTest : public ::testing::Test {
protected:
    TestSupport::TempContent content;
};

TEST_F(SerializedDictionaryTest, LoadsFromAnAssetAndIteratesInStoredOrder) {
    content.Write("assets/Tables.json", R"({"type": "DictionaryTestTables",
        "levels": {"keys": [5, 1, 3], "values": [0.5, 1.5, 3.25]},
        "spaces": {"keys": ["World", "Local"], "values": ["w", "l"]}})");
    auto tables = Content::LoadAsset<DictionaryTestTables>("Tables");
    // The keys 5, 1, 3 are neither rising nor falling, so a dictionary that sorted them would
    // fail. The values are exact in binary, which allows comparing floats for equality.
    EXPECT_EQ(Pairs(tables->levels), (std::vector<std::pair<int, float>>{{5, 0.5f}, {1, 1.5f}, {3, 3.25f}}));
    EXPECT_EQ(tables->levels.At(3), 3.25f);
    EXPECT_FALSE(tables->levels.ContainsKey(2));
    // Find returns a pointer that is null for a missing key.
    EXPECT_EQ(*tables->spaces.Find(SpaceEnum::Local), "l");
    EXPECT_EQ(tables->spaces.Keys()[0], SpaceEnum::World);
}

TEST_F(SerializedDictionaryTest, ReferencesInValuesResolveInsideTheTemplate) {
    // Keys, values and children are listed in different orders: key 2 comes first and goes with
    // Far, while Near is the first child. Only pairing by position in the two lists gives the
    // right result.
    content.Write("templates/Ring.json", R"({"name": "Ring",
        "components": [{"type": "DictionaryTestRing", "rangeObjects": {"keys": [2, 1],
            "values": [{"path": "Far", "component": "Transform"},
                       {"path": "Near", "component": "Transform"}]}}],
        "children": [{"name": "Near"}, {"name": "Far"}]})");
    Runtime rt;
    GameObject& ring = rt.GetScene().Instantiate("Ring");
    auto& dict = ring.GetComponent<DictionaryTestRing>()->rangeObjects;
    ASSERT_EQ(dict.Count(), 2u);
    // Compares addresses, so the reference must lead to the child of this very instance.
    EXPECT_EQ(dict.At(1).Get(), ring.transform().Find("Near"));
    EXPECT_EQ(dict.At(2).Get(), ring.transform().Find("Far"));
}

TEST_F(SerializedDictionaryTest, BadDictionariesAreContentErrorsNamingFileAndPath) {
    struct Case {
        const char* name;
        const char* levels;
        std::string error;
    };
    // Each case has a single fault. The path points as deep as the fault allows: keys 1, 2, 1 are
    // reported at /levels/keys/2, the second appearance of the key, while lists of unequal length
    // are reported at the dictionary itself.
    const std::vector<Case> cases = {
        {"Mismatch", R"({"keys": [1, 2, 3], "values": [1.0, 2.0]})",
         "assets/Mismatch.json: /levels: there are 3 keys and 2 values after deserialization. Make sure that both "
         "key and value types are serializable."},
        {"Duplicate", R"({"keys": [1, 2, 1], "values": [1.0, 2.0, 3.0]})",
         "assets/Duplicate.json: /levels/keys/2: An item with the same key has already been added. Key: 1"},
        {"NotAnObject", R"([1, 2])",
         "assets/NotAnObject.json: /levels: expected {\"keys\": [...], \"values\": [...]}, got a list"},
        {"UnknownKey", R"({"keys": [], "values": [], "extra": 1})",
         "assets/UnknownKey.json: /levels/extra: unknown key 'extra' of a dictionary (keys, values)"},
        {"BadValue", R"({"keys": [1], "values": ["one"]})",
         "assets/BadValue.json: /levels/values/0: expected a number, got a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content.Write(std::string("assets/") + c.name + ".json",
                      std::string(R"({"type": "DictionaryTestTables", "levels": )") + c.levels + "}");
        // Comparing the whole list also fails if one fault leads to a second message.
        EXPECT_EQ(LoadErrors(c.name), std::vector<std::string>{c.error});
    }
}

TEST_F(SerializedDictionaryTest, ListsOfDifferentLengthsWithABadValueReadAsEmptyInTheAssetsCheck) {
    content.Write("assets/Catalog.json",
                  R"({"type": "DictionaryTestCatalog", "levels": {"keys": [1, 2, 3], "values": [1.0, "two"]}})");
    // Both start with values the check must overwrite, so a check that never ran would show up.
    DictionaryTestCatalog::lastFound = true;
    DictionaryTestCatalog::lastCount = 99;
    try {
        Content::LoadAsset<DictionaryTestCatalog>("Catalog");
        ADD_FAILURE() << "a bad value must be a content error";
    } catch (const ContentError& e) {
        // The lists differ in length too, yet only the bad value is reported.
        EXPECT_EQ(e.Errors(), std::vector<std::string>{"assets/Catalog.json: /levels/values/1: expected a number, got a string"});
    }
    // Key 3 stands in the key list but has no value beside it. Looking it up must find nothing
    // rather than read past the end of the values.
    EXPECT_FALSE(DictionaryTestCatalog::lastFound);
    EXPECT_EQ(DictionaryTestCatalog::lastCount, 0u);
}

TEST_F(SerializedDictionaryTest, AnEmptyOrMissingDictionaryLoadsEmpty) {
    // The two ways to be empty: "levels" is there without its lists, and "spaces" is left out
    // altogether.
    content.Write("assets/Empty.json", R"({"type": "DictionaryTestTables", "levels": {}})");
    auto tables = Content::LoadAsset<DictionaryTestTables>("Empty");
    EXPECT_EQ(tables->levels.Count(), 0u);
    EXPECT_EQ(tables->spaces.Count(), 0u);
}

TEST(SerializedDictionaryRebuildTest, AFailedRebuildThrowsTheMessageAndKeepsTheStoredLists) {
    SerializedDictionary<int, float> d;
    d.SerializedKeys() = {1, 2, 3};
    d.SerializedValues() = {10.0f, 20.0f};
    try {
        d.OnAfterDeserialize();
        FAIL() << "no exception";
    } catch (const SerializedDictionaryError& e) {
        EXPECT_STREQ(e.what(),
                     "there are 3 keys and 2 values after deserialization. Make sure that both key and value types "
                     "are serializable.");
    }
    EXPECT_EQ(d.Count(), 0u);
    EXPECT_FALSE(d.ContainsKey(1));
    // Saving normally copies the live pairs into the lists. Here there are no live pairs, so a
    // plain copy would erase the three keys and two values.
    d.OnBeforeSerialize();  // saving now must not wipe what was authored
    EXPECT_EQ(d.SerializedKeys(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d.SerializedValues(), (std::vector<float>{10.0f, 20.0f}));

    // The lengths match this time, so it is the repeated key that makes the rebuild fail.
    d.SerializedKeys() = {4, 4};
    d.SerializedValues() = {1.0f, 2.0f};
    EXPECT_THROW(d.OnAfterDeserialize(), SerializedDictionaryError);
    // Unlike saving, a change gives up the stored lists: neither 4 comes back, and 7 is the only
    // pair.
    d.Set(7, 7.0f);  // changing a broken dictionary starts it afresh
    EXPECT_EQ(Pairs(d), (std::vector<std::pair<int, float>>{{7, 7.0f}}));
}

TEST_F(SerializedDictionaryTest, SaveThenLoadKeepsEveryPairInOrder) {
    SerializedDictionary<int, float> original;
    for (int k : {9, 2, 40, 7}) original.Add(k, static_cast<float>(k) * 0.5f);
    // Removing 40 closes the gap without moving the others, and setting 2 below changes its value
    // but not its place, which leaves 9, 2, 7.
    original.Remove(40);
    original.Set(2, 100.0f);
    // Must come before the lists are read below, because it is the step that brings them up to
    // date with the pairs.
    original.OnBeforeSerialize();
    nlohmann::json saved = {{"type", "DictionaryTestTables"},
                            {"levels", {{"keys", original.SerializedKeys()}, {"values", original.SerializedValues()}}}};
    content.Write("assets/Saved.json", saved.dump());
    auto loaded = Content::LoadAsset<DictionaryTestTables>("Saved");
    EXPECT_EQ(Pairs(loaded->levels), Pairs(original));
    // The comparison above would also pass if both sides were wrong in the same way, so the
    // expected pairs are written out too.
    EXPECT_EQ(Pairs(loaded->levels), (std::vector<std::pair<int, float>>{{9, 4.5f}, {2, 100.0f}, {7, 3.5f}}));
}

TEST(SerializedDictionaryOpsTest, BehavesLikeAMapThroughRandomChangesAtEverySize) {
    // Small dictionaries are searched, larger ones hashed: both must agree with a reference map.
    std::mt19937 rng(7);
    SerializedDictionary<std::string, int> d;
    std::map<std::string, int> reference;
    // The reference map sorts its keys, so the order of adding has to be kept separately.
    std::vector<std::string> order;
    for (int step = 0; step < 3000; ++step) {
        // Only 40 keys are possible, so adds often meet a key that is present. Half the steps try
        // to add, a quarter remove and a quarter increment, so the size climbs from 0 to around 30
        // and then wavers there.
        const std::string key = "k" + std::to_string(rng() % 40);
        switch (rng() % 4) {
            case 0:
            case 1:
                if (d.TryAdd(key, step)) {
                    ASSERT_FALSE(reference.count(key));
                    reference[key] = step;
                    order.push_back(key);
                } else {
                    ASSERT_TRUE(reference.count(key));
                    // The refused Add must also leave the old value in place, which the comparison
                    // after the switch would reveal.
                    EXPECT_THROW(d.Add(key, step), SerializedDictionaryError);
                }
                break;
            case 2:
                // Erasing from the map returns 0 or 1, so Remove has to report whether the key was
                // there.
                ASSERT_EQ(d.Remove(key), reference.erase(key) == 1);
                std::erase(order, key);
                break;
            case 3:
                // A missing key is created with 0 and then becomes 1, as in std::map.
                d[key] += 1;
                // Has to come before the next line, which would itself create the key in the
                // reference and hide that it was new.
                if (!reference.count(key)) order.push_back(key);
                reference[key] += 1;
                break;
        }
        ASSERT_EQ(d.Count(), reference.size());
        // Checks all the keys after each step, not just the changed one, since a removal may
        // disturb the lookup of others. The asserts stop at the first step where the two differ.
        for (const auto& [k, v] : reference) ASSERT_EQ(d.At(k), v) << k;
        ASSERT_EQ(std::vector<std::string>(d.Keys().begin(), d.Keys().end()), order);
    }
    EXPECT_THROW(d.At("absent"), std::out_of_range);
}

}  // namespace
