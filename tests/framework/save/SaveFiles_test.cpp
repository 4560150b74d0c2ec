// The five save files byte for byte, and how their text reads back.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/services/Log.hpp"
#include "framework/save/CoreSaveData.hpp"
#include "framework/save/LocalDiskSaveManager.hpp"
#include "framework/save/RemoteSaveData.hpp"
#include "framework/save/SaveJson.hpp"
#include "framework/save/SavePathHelper.hpp"
#include "framework/save/StoreSaveData.hpp"
#include "framework/save/UpgradeSaveData.hpp"
#include "framework/save/ZoneSaveData.hpp"
#include "support/TempDataFolder.hpp"

namespace fs = std::filesystem;
using namespace OrvaneCore::SaveSystem;
using namespace TestSupport;
using OrvaneGame::InGame::UpgradeSystem::StringToInt;
using OrvaneGame::InGame::UpgradeSystem::UpgradeSave;

namespace {

const std::string kBom = "\xEF\xBB\xBF";

struct Golden {
    const char* name;
    const char* file;
    // Hides the record type, so one table can hold cases for records with different Save calls.
    std::function<bool(LocalDiskSaveManager&)> save;
    std::string json;   // the file after the byte-order mark
};
void PrintTo(const Golden& c, std::ostream* os) { *os << c.name; }

// The values make formatting visible: 123.456f and 0.1f have no exact binary form, 1e20f needs an
// exponent, and HandStartLevelIndex differs from its default of 1.
CoreSaveData PlayedCore() {
    CoreSaveData d;
    d.LevelNumber = 12;
    d.LevelIndex = 3;
    d.IsRandom = true;
    d.PreviousLevelIndexList.push(2);   // never written
    d.HighDistance = 123.456f;
    d.LevelEndCompleteCount = 11;
    d.Score = 0.1f;
    d.HandStartLevelIndex = 4;
    d.HandStartLevelXp = 1e20f;
    return d;
}

// A level of 0 is still an entry: Bullet_Power must be written, not dropped as a default.
UpgradeSaveData PlayedUpgrades() {
    UpgradeSaveData d;
    d.UpgradeList = {{"FireRate", 3}, {"Bullet_Power", 0}};
    d.UpgradeButtonSaveList = {{"Income", 2}};
    return d;
}

StoreSaveData PlayedStore() {
    StoreSaveData d;
    // The second name holds a quote and a backslash, which JSON strings must escape.
    d.CostumeList = {"ninja", "quote\"and\\slash"};
    d.CurrentCostume = "ninja";
    d.LastUnlockedCosmeticLevel = 5;
    return d;
}

// Gives the record two children that its file does not keep: the expected text is {} and a reload
// has an empty list.
ZoneSaveData ZoneWithChildren() {
    ZoneSaveData d;
    d.ZoneSaveDataList.resize(2);
    return d;
}

// The texts fix key order, the absence of spaces and the float form, so reordering fields in a
// writer fails here even though the files would still load. CoreFresh also pins the defaults of a
// new record, among them HandStartLevelIndex 1. PreviousLevelIndexList appears in neither core
// text, although PlayedCore fills it.
const Golden kGoldens[] = {
    {"CoreFresh", SavePathHelper::CorePath, [](LocalDiskSaveManager& m) { return m.Save(CoreSaveData{}); },
     R"({"LevelNumber":0,"LevelIndex":0,"IsRandom":false,"HighDistance":0.0,"LevelEndCompleteCount":0,"Score":0.0,"HandStartLevelIndex":1,"HandStartLevelXp":0.0})"},
    {"CorePlayed", SavePathHelper::CorePath, [](LocalDiskSaveManager& m) { return m.Save(PlayedCore()); },
     R"({"LevelNumber":12,"LevelIndex":3,"IsRandom":true,"HighDistance":123.456,"LevelEndCompleteCount":11,"Score":0.1,"HandStartLevelIndex":4,"HandStartLevelXp":1e+20})"},
    {"UpgradeFresh", SavePathHelper::UpgradePath, [](LocalDiskSaveManager& m) { return m.Save(UpgradeSaveData{}); },
     R"({"UpgradeList":[],"UpgradeButtonSaveList":[]})"},
    {"UpgradePlayed", SavePathHelper::UpgradePath, [](LocalDiskSaveManager& m) { return m.Save(PlayedUpgrades()); },
     R"({"UpgradeList":[{"UpgradeKey":"FireRate","UpgradeLevel":3},{"UpgradeKey":"Bullet_Power","UpgradeLevel":0}],"UpgradeButtonSaveList":[{"Key":"Income","Value":2}]})"},
    {"StoreFresh", SavePathHelper::StorePath, [](LocalDiskSaveManager& m) { return m.Save(StoreSaveData{}); },
     R"({"CostumeList":[],"CurrentCostume":"","AccessoryList":[],"CurrentAccessory":"","LastUnlockedCosmeticLevel":0})"},
    {"StorePlayed", SavePathHelper::StorePath, [](LocalDiskSaveManager& m) { return m.Save(PlayedStore()); },
     R"({"CostumeList":["ninja","quote\"and\\slash"],"CurrentCostume":"ninja","AccessoryList":[],"CurrentAccessory":"","LastUnlockedCosmeticLevel":5})"},
    {"Zone", SavePathHelper::ZonePath, [](LocalDiskSaveManager& m) { return m.Save(ZoneWithChildren()); }, "{}"},
    {"Remote", SavePathHelper::RemotePath, [](LocalDiskSaveManager& m) { return m.Save(RemoteSaveData{}); }, "{}"},
};

class SaveFileGolden : public ::testing::TestWithParam<Golden> {
protected:
    TempDataFolder tmp;
};

}  // namespace

// Saves the same record twice: the second save has to replace a file that now exists, and must
// leave identical bytes and no extra file.
TEST_P(SaveFileGolden, ExactBytesAndStableOnResave) {
    LocalDiskSaveManager manager(GetParam().file);
    // Plain concatenation works because the file names begin with their separator.
    EXPECT_EQ(manager.GetInGameSaveDataPath(), tmp.Path().string() + GetParam().file);
    ASSERT_TRUE(GetParam().save(manager));
    const std::string first = ReadBytes(manager.GetInGameSaveDataPath());
    EXPECT_EQ(first, kBom + GetParam().json);

    ASSERT_TRUE(GetParam().save(manager));
    EXPECT_EQ(ReadBytes(manager.GetInGameSaveDataPath()), first);
    // substr(1) drops that separator, as the listing holds bare names.
    EXPECT_EQ(Listing(tmp.Path()), std::vector<std::string>{std::string(GetParam().file).substr(1)});
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFileGolden, ::testing::ValuesIn(kGoldens),
                         [](const auto& info) { return std::string(info.param.name); });

// Whole numbers get ".0" unless the text has an exponent: 1.0f gives 1.0 but 1e20f gives 1e+20.
// Otherwise the fewest digits that identify the float are used, so one third ends after eight,
// 0.33333334. The sign of negative zero is kept.
TEST(SaveFloatFormat, ShortestFloatFormWithWholeNumbersEndingInPointZero) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0.0"},          {-0.0f, "-0.0"},        {0.1f, "0.1"},          {1.0f, "1.0"},
        {1.5f, "1.5"},          {-250.0f, "-250.0"},    {16777216.0f, "16777216.0"}, {123.456f, "123.456"},
        {1e20f, "1e+20"},       {FLT_MAX, "3.4028235e+38"}, {1e-45f, "1e-45"},  {1.0f / 3.0f, "0.33333334"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatSaveFloat(value), text) << value;
}

// Three managers share one folder, each bound to its own file. The floats can be compared exactly
// because the shortest text identifies one float.
TEST(SaveFileRead, RecordsRoundTripThroughTheirFiles) {
    TempDataFolder tmp;
    LocalDiskSaveManager core(SavePathHelper::CorePath), upgrades(SavePathHelper::UpgradePath),
        store(SavePathHelper::StorePath);
    ASSERT_TRUE(core.Save(PlayedCore()));
    ASSERT_TRUE(upgrades.Save(PlayedUpgrades()));
    ASSERT_TRUE(store.Save(PlayedStore()));

    auto c = core.Load<CoreSaveData>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->LevelNumber, 12);
    EXPECT_TRUE(c->IsRandom);
    EXPECT_EQ(c->HighDistance, 123.456f);
    EXPECT_EQ(c->Score, 0.1f);
    EXPECT_EQ(c->HandStartLevelXp, 1e20f);
    EXPECT_TRUE(c->PreviousLevelIndexList.empty());   // the queue never survives a restart

    auto u = upgrades.Load<UpgradeSaveData>();
    ASSERT_TRUE(u);
    EXPECT_EQ(u->UpgradeList, PlayedUpgrades().UpgradeList);
    EXPECT_EQ(u->UpgradeButtonSaveList, PlayedUpgrades().UpgradeButtonSaveList);

    auto s = store.Load<StoreSaveData>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->CostumeList, PlayedStore().CostumeList);
    EXPECT_EQ(s->CurrentCostume, "ninja");
    EXPECT_EQ(s->LastUnlockedCosmeticLevel, 5);

    LocalDiskSaveManager zone(SavePathHelper::ZonePath);
    // Reading {} must succeed with an empty list rather than count as an unreadable file.
    ASSERT_TRUE(zone.Save(ZoneWithChildren()));
    auto z = zone.Load<ZoneSaveData>();
    ASSERT_TRUE(z);
    EXPECT_TRUE(z->ZoneSaveDataList.empty());
}

TEST(SaveFileRead, EveryFloatComesBackBitForBit) {
    // 7.038531e-26 is one of the floats whose shortest text, read through a double, lands on a neighbour.
    TempDataFolder tmp;
    LocalDiskSaveManager core(SavePathHelper::CorePath);
    // The set covers the smallest subnormal, the smallest normal and the largest float. 16777217
    // is 2^24 + 1, which float cannot hold; the literal is already 16777216 before it is saved.
    for (float f : {7.038531e-26f, -7.038531e-26f, 0.1f, 1e-45f, FLT_MIN, FLT_MAX, -0.0f, 16777217.0f}) {
        CoreSaveData d;
        d.Score = f;
        ASSERT_TRUE(core.Save(d));
        auto back = core.Load<CoreSaveData>();
        ASSERT_TRUE(back);
        // memcmp, because == treats -0.0f and 0.0f as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back->Score, &f, sizeof f), 0) << f << " came back as " << back->Score;
    }
}

TEST(SaveFileRead, WithoutByteOrderMarkMissingKeysAndUnknownKeys) {
    TempDataFolder tmp;
    // An older build: no hand fields; a newer one: a key this build does not know.
    WriteBytes(tmp / "CoreSaveFile.orvane", R"({"LevelNumber":7,"LevelIndex":2,"Score":55.5,"FutureKey":{"a":[1]}})");
    Engine::LogCapture log;
    auto c = LocalDiskSaveManager(SavePathHelper::CorePath).Load<CoreSaveData>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->LevelNumber, 7);
    EXPECT_EQ(c->LevelIndex, 2);
    EXPECT_EQ(c->Score, 55.5f);
    // The default comes from the record, so a missing field gives 1 here, not 0.
    EXPECT_EQ(c->HandStartLevelIndex, 1);
    EXPECT_EQ(c->HandStartLevelXp, 0.0f);
    EXPECT_FALSE(c->IsRandom);
    EXPECT_TRUE(log.Errors().empty());
    // Missing and unknown keys are normal between builds and must not be reported as damage.
    EXPECT_TRUE(log.Warnings().empty());
}

TEST(SaveFileRead, WrongKindsTakeTheirDefaultsAndTheRestLoads) {
    TempDataFolder tmp;
    const std::string original = kBom +
        R"({"LevelNumber":"5","LevelIndex":3,"IsRandom":1,"HighDistance":null,"LevelEndCompleteCount":2.5,)"
        R"("Score":1e39,"HandStartLevelIndex":4.0,"HandStartLevelXp":"x"})";
    WriteBytes(tmp / "CoreSaveFile.orvane", original);
    Engine::LogCapture log;
    auto c = LocalDiskSaveManager(SavePathHelper::CorePath).Load<CoreSaveData>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->LevelNumber, 0);
    EXPECT_EQ(c->LevelIndex, 3);
    EXPECT_FALSE(c->IsRandom);
    EXPECT_EQ(c->HighDistance, 0.0f);
    EXPECT_EQ(c->LevelEndCompleteCount, 0);
    EXPECT_EQ(c->Score, 0.0f);                 // beyond float's range
    EXPECT_EQ(c->HandStartLevelIndex, 4);      // a whole number written as "4.0" is still 4
    EXPECT_EQ(c->HandStartLevelXp, 0.0f);

    // One warning names all six fields; a warning per field would fail this count.
    ASSERT_EQ(log.Warnings().size(), 1u);
    for (const char* key : {"LevelNumber", "IsRandom", "HighDistance", "LevelEndCompleteCount", "Score", "HandStartLevelXp"})
        EXPECT_NE(log.Warnings()[0].find(key), std::string::npos) << key;
    // The original stays recoverable once the next save writes the defaults.
    auto copies = NamesStartingWith(tmp.Path(), "CoreSaveFile.orvane.invalid-fields-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(tmp / copies[0]), original);
    // Loading copies the file and does not rewrite or move it.
    EXPECT_EQ(ReadBytes(tmp / "CoreSaveFile.orvane"), original);
}

// An element of the wrong kind is dropped, while an object with one bad field stays with that
// field at its default. So 5 vanishes, and the third element loads as {"", 1}. A list that is an
// object loads as empty.
TEST(SaveFileRead, BadListElementsAreLeftOutAndGoodOnesKept) {
    TempDataFolder tmp;
    WriteBytes(tmp / "UpgradeSaveFile.orvane",
               R"({"UpgradeList":[{"UpgradeKey":"FireRate","UpgradeLevel":2},5,{"UpgradeKey":7,"UpgradeLevel":1}],)"
               R"("UpgradeButtonSaveList":{"Key":"x"}})");
    WriteBytes(tmp / "StoreSaveFile.orvane", R"({"CostumeList":["a",1,"b"],"CurrentCostume":null})");
    Engine::LogCapture log;

    auto u = LocalDiskSaveManager(SavePathHelper::UpgradePath).Load<UpgradeSaveData>();
    ASSERT_TRUE(u);
    const std::vector<UpgradeSave> expected = {{"FireRate", 2}, {"", 1}};
    EXPECT_EQ(u->UpgradeList, expected);
    EXPECT_TRUE(u->UpgradeButtonSaveList.empty());
    EXPECT_TRUE(log.Contains("UpgradeList[1]"));
    // The index counts elements in the file: this one is [2] there but ends up at position 1 in
    // the loaded list.
    EXPECT_TRUE(log.Contains("UpgradeList[2].UpgradeKey"));

    auto s = LocalDiskSaveManager(SavePathHelper::StorePath).Load<StoreSaveData>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->CostumeList, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s->CurrentCostume, "");
}

// JSON has no literal for NaN or infinity, so the save replaces them: NaN becomes 0 and positive
// infinity the largest float. LevelIndex shows that the rest of the record is unaffected.
TEST(SaveFileWrite, NonFiniteFloatIsSavedAsAFiniteValueNotAsABrokenFile) {
    TempDataFolder tmp;
    LocalDiskSaveManager core(SavePathHelper::CorePath);
    CoreSaveData d;
    d.Score = NAN;
    d.HighDistance = INFINITY;
    d.LevelIndex = 4;
    Engine::LogCapture log;
    ASSERT_TRUE(core.Save(d));
    EXPECT_TRUE(std::isnan(d.Score));   // the record in memory is not touched
    EXPECT_TRUE(log.Contains("CoreSaveData.Score"));
    auto back = core.Load<CoreSaveData>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Score, 0.0f);
    EXPECT_EQ(back->HighDistance, FLT_MAX);
    EXPECT_EQ(back->LevelIndex, 4);
}

// The written text is read back before it replaces the old file, so the writer must respect the
// reader's limits. The maximum int is saved as MaxLevelNumber and -3 as 0, each with a log entry.
TEST(SaveFileWrite, ALevelNumberOutsideItsRangeIsSavedAsTheNearestAllowedValue) {
    TempDataFolder tmp;
    LocalDiskSaveManager core(SavePathHelper::CorePath);
    for (const auto& [inMemory, saved] : {std::pair{std::numeric_limits<int>::max(), CoreSaveData::MaxLevelNumber},
                                          std::pair{-3, 0}}) {
        CoreSaveData d;
        d.LevelNumber = inMemory;
        d.Score = 5.0f;
        Engine::LogCapture log;
        ASSERT_TRUE(core.Save(d)) << inMemory;   // a value the reader would clamp must not fail every save
        EXPECT_TRUE(log.Contains("CoreSaveData.LevelNumber")) << inMemory;
        auto back = core.Load<CoreSaveData>();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->LevelNumber, saved);
        EXPECT_EQ(back->Score, 5.0f);
    }
}

// 0xE9 opens a multi-byte UTF-8 sequence that is not completed here. The save replaces it with
// U+FFFD, the bytes EF BF BD, so the four-byte name comes back with six.
TEST(SaveFileWrite, InvalidUtf8InAStringStillGivesAReadableFile) {
    TempDataFolder tmp;
    LocalDiskSaveManager store(SavePathHelper::StorePath);
    StoreSaveData d;
    d.CurrentCostume = "caf\xE9";   // Latin-1, not UTF-8
    ASSERT_TRUE(store.Save(d));
    auto back = store.Load<StoreSaveData>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->CurrentCostume, "caf\xEF\xBF\xBD");
}

namespace {
// One record's file with numbers beyond any number's range among good values.
struct BeyondRange {
    const char* name;
    const char* file;
    std::string text;
    // Nested fields are named with their list index, such as UpgradeList[0].UpgradeLevel.
    std::vector<std::string> defaulted;   // fields named in the warning
    std::function<void()> check;          // what the loaded record holds
};
void PrintTo(const BeyondRange& c, std::ostream* os) { *os << c.name; }

template <class T>
T LoadFrom(const char* file) {
    auto loaded = LocalDiskSaveManager(file).Load<T>();
    // ASSERT_TRUE needs a function returning void, so this records the failure and the default
    // record lets the caller's checks go on.
    EXPECT_TRUE(loaded) << file;
    return loaded.value_or(T{});
}

class SaveNumbersBeyondRange : public ::testing::TestWithParam<BeyondRange> {
protected:
    // Created before the test body runs, so the check callbacks, which take no folder, load from
    // it.
    TempDataFolder tmp;
};
}  // namespace

TEST_P(SaveNumbersBeyondRange, ReadAsTheirDefaultsWhileTheRestOfTheRecordLoads) {
    // Skips the leading separator; std::filesystem would otherwise treat the name as absolute and
    // drop the folder.
    const fs::path file = tmp / (GetParam().file + 1);
    WriteBytes(file, kBom + GetParam().text);
    Engine::LogCapture log;
    GetParam().check();
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find(file.string()), std::string::npos) << log.Warnings()[0];
    for (const auto& field : GetParam().defaulted)
        EXPECT_NE(log.Warnings()[0].find(field), std::string::npos) << field << ": " << log.Warnings()[0];
    // A number that is too large is a bad field, not a corrupt file: the original is copied, not
    // set aside.
    EXPECT_TRUE(NamesStartingWith(tmp.Path(), file.filename().string() + ".corrupt-").empty());
    auto copies = NamesStartingWith(tmp.Path(), file.filename().string() + ".invalid-fields-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(tmp / copies[0]), kBom + GetParam().text);
}

// 1e400 and 1e999 exceed a double's range of about 1.8e308, and the run of 400 nines does so as a
// plain integer. Each field takes its own default, so HandStartLevelIndex becomes 1 and the others
// 0. In the store case the same digits also sit inside strings, one of them after an escaped
// quote, and must come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Records, SaveNumbersBeyondRange,
    ::testing::Values(
        BeyondRange{"Core", SavePathHelper::CorePath,
                    R"({"LevelNumber":41,"LevelIndex":1e400,"IsRandom":true,"HighDistance":-1e999,)"
                    R"("LevelEndCompleteCount":3,"Score":1e999,"HandStartLevelIndex":)" + std::string(400, '9') +
                        R"(,"HandStartLevelXp":2.5})",
                    {"LevelIndex", "HighDistance", "Score", "HandStartLevelIndex"},
                    [] {
                        auto c = LoadFrom<CoreSaveData>(SavePathHelper::CorePath);
                        EXPECT_EQ(c.LevelNumber, 41);
                        EXPECT_EQ(c.LevelIndex, 0);
                        EXPECT_TRUE(c.IsRandom);
                        EXPECT_EQ(c.HighDistance, 0.0f);
                        EXPECT_EQ(c.LevelEndCompleteCount, 3);
                        EXPECT_EQ(c.Score, 0.0f);
                        EXPECT_EQ(c.HandStartLevelIndex, 1);
                        EXPECT_EQ(c.HandStartLevelXp, 2.5f);
                    }},
        BeyondRange{"UpgradeElement", SavePathHelper::UpgradePath,
                    R"({"UpgradeList":[{"UpgradeKey":"FireRate","UpgradeLevel":1e999},{"UpgradeKey":"Range","UpgradeLevel":2}],)"
                    R"("UpgradeButtonSaveList":[{"Key":"Income","Value":3}]})",
                    {"UpgradeList[0].UpgradeLevel"},
                    [] {
                        auto u = LoadFrom<UpgradeSaveData>(SavePathHelper::UpgradePath);
                        // FireRate stays in the list with level 0; only the bad field is lost, not
                        // its element.
                        EXPECT_EQ(u.UpgradeList, (std::vector<UpgradeSave>{{"FireRate", 0}, {"Range", 2}}));
                        EXPECT_EQ(u.UpgradeButtonSaveList, (std::vector<StringToInt>{{"Income", 3}}));
                    }},
        BeyondRange{"StoreWithLookalikeStrings", SavePathHelper::StorePath,
                    R"({"CostumeList":["1e999"],"CurrentCostume":"x\"1e999","AccessoryList":[],)"
                    R"("CurrentAccessory":"","LastUnlockedCosmeticLevel":-1e999})",
                    {"LastUnlockedCosmeticLevel"},
                    [] {
                        auto s = LoadFrom<StoreSaveData>(SavePathHelper::StorePath);
                        EXPECT_EQ(s.CostumeList, std::vector<std::string>{"1e999"});
                        EXPECT_EQ(s.CurrentCostume, "x\"1e999");
                        EXPECT_EQ(s.LastUnlockedCosmeticLevel, 0);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A level number that is whole but out of bounds moves to the nearest bound instead of the
// default. This holds for values too large for int, such as 99999999999, and for the forms 3e9 and
// -5.0. A neighbouring field shows that the rest loads.
TEST(SaveFileRead, ALevelNumberOutsideWhatCanBeShownIsClampedAndReported) {
    const struct {
        std::string value;
        int loaded;
    } cases[] = {{"2147483647", CoreSaveData::MaxLevelNumber}, {"99999999999", CoreSaveData::MaxLevelNumber},
                 {"3e9", CoreSaveData::MaxLevelNumber},       {"-1", 0},
                 {"-2147483648", 0},                           {"-5.0", 0}};
    for (const auto& c : cases) {
        // A new folder per case keeps the count of copies at one.
        TempDataFolder tmp;
        const std::string text = R"({"LevelNumber":)" + c.value + R"(,"LevelIndex":2})";
        WriteBytes(tmp / "CoreSaveFile.orvane", text);
        Engine::LogCapture log;
        auto core = LocalDiskSaveManager(SavePathHelper::CorePath).Load<CoreSaveData>();
        ASSERT_TRUE(core) << c.value;
        EXPECT_EQ(core->LevelNumber, c.loaded) << c.value;
        EXPECT_EQ(core->LevelIndex, 2) << c.value;
        ASSERT_EQ(log.Warnings().size(), 1u) << c.value;
        EXPECT_NE(log.Warnings()[0].find("LevelNumber"), std::string::npos) << log.Warnings()[0];
        EXPECT_NE(log.Warnings()[0].find("clamped"), std::string::npos) << log.Warnings()[0];
        EXPECT_EQ(NamesStartingWith(tmp.Path(), "CoreSaveFile.orvane.invalid-fields-").size(), 1u) << c.value;
    }
    // The largest number that can be shown is kept without a word.
    TempDataFolder tmp;
    // One below the maximum int, so 2147483647 in the table above is the first value to be
    // clamped.
    WriteBytes(tmp / "CoreSaveFile.orvane", R"({"LevelNumber":2147483646})");
    Engine::LogCapture log;
    EXPECT_EQ(LocalDiskSaveManager(SavePathHelper::CorePath).Load<CoreSaveData>()->LevelNumber, 2147483646);
    EXPECT_TRUE(log.Entries().empty());
}
