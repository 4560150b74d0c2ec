// The save accessor's care for the player's files: unreadable files kept aside, failed writes reported
// with the previous file intact, names that could leave the data folder refused.
#include "framework/save/LocalDiskSaveManager.hpp"

#include <gtest/gtest.h>

#include "engine/services/Log.hpp"
#include "framework/save/CoreSaveData.hpp"
#include "framework/save/SavePathHelper.hpp"
#include "support/TempDataFolder.hpp"

namespace fs = std::filesystem;
using namespace OrvaneCore::SaveSystem;
using namespace TestSupport;

namespace {

// The UTF-8 byte-order mark. The cut-off case starts with it so that the truncation is the only
// damage under test.
const std::string kBom = "\xEF\xBB\xBF";

// LevelIndex follows from the level, so Progress(3) gives 3 and Progress(9) gives 4. Saves of
// different levels therefore differ in their bytes, which the checks for an intact old file rely
// on.
CoreSaveData Progress(int level) {
    CoreSaveData d;
    d.LevelNumber = level;
    d.LevelIndex = level % 5;
    d.Score = 1500.5f;
    return d;
}

// The manager under test is built before the test body, yet one test moves the data folder
// afterwards and expects the save to follow. The path must therefore be worked out at each call,
// not fixed in the constructor.
class SaveManagerTest : public ::testing::Test {
protected:
    fs::path CoreFile() const { return tmp / "CoreSaveFile.orvane"; }
    TempDataFolder tmp;
    LocalDiskSaveManager core{SavePathHelper::CorePath};
};

struct Unreadable {
    const char* name;
    // A std::string with its own length, because one case holds zero bytes.
    std::string bytes;
};
void PrintTo(const Unreadable& c, std::ostream* os) { *os << c.name; }

class UnreadableSaveFile : public ::testing::TestWithParam<Unreadable> {
protected:
    TempDataFolder tmp;
};

}  // namespace

TEST_F(SaveManagerTest, MissingFileLoadsAsNothingWithoutComplaint) {
    Engine::LogCapture log;
    EXPECT_FALSE(core.Load<CoreSaveData>());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_P(UnreadableSaveFile, IsKeptAsideSoTheStartUpSaveCannotWipeIt) {
    const fs::path file = tmp / "CoreSaveFile.orvane";
    WriteBytes(file, GetParam().bytes);
    LocalDiskSaveManager core(SavePathHelper::CorePath);

    Engine::LogCapture log;
    EXPECT_FALSE(core.Load<CoreSaveData>());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(file.string()), std::string::npos) << log.Errors()[0];

    // What the game manager does next on a missing file: save a fresh record.
    ASSERT_TRUE(core.Save(CoreSaveData{}));
    auto aside = NamesStartingWith(tmp.Path(), "CoreSaveFile.orvane.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(tmp / aside[0]), GetParam().bytes);
    EXPECT_TRUE(core.Load<CoreSaveData>());
}

// TrailingGarbage starts with a complete object, so a reader that stops at the first closing brace
// would wrongly accept it. Null and Array are valid JSON but not a record. Utf16 passes the length
// 6 because the literal contains zero bytes and would otherwise end after three.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableSaveFile,
    ::testing::Values(Unreadable{"Empty", ""}, Unreadable{"CutOffMidWrite", kBom + R"({"LevelNumber":41,"LevelIn)"},
                      Unreadable{"NotJson", "LevelNumber=41"}, Unreadable{"Array", "[1,2,3]"},
                      Unreadable{"Null", "null"},
                      Unreadable{"InvalidUtf8InString", "{\"LevelNumber\":41,\"X\":\"caf\xE9\"}"},
                      Unreadable{"Utf16", std::string("\xFF\xFE{\0}\0", 6)},
                      Unreadable{"TrailingGarbage", R"({"LevelNumber":41} {"LevelNumber":2})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTest, SaveIntoUnwritableFolderIsReportedAndOldFileIntact) {
    ASSERT_TRUE(core.Save(Progress(3)));
    const std::string before = ReadBytes(CoreFile());
    // The baseline is saved before the lock, since a locked folder would refuse it too. A process
    // with root rights ignores folder permissions, hence the skip below.
    UnwritableFolder lock(tmp.Path());
    if (!lock.Active()) GTEST_SKIP() << "cannot make a folder unwritable here";

    Engine::LogCapture log;
    EXPECT_FALSE(core.Save(Progress(4)));
    EXPECT_EQ(log.Errors().size(), 1u);
    lock.Release();
    EXPECT_EQ(ReadBytes(CoreFile()), before);
    EXPECT_EQ(Listing(tmp.Path()), std::vector<std::string>{"CoreSaveFile.orvane"});
}

TEST_F(SaveManagerTest, SaveOnFullDiskIsReportedAndOldFileIntact) {
    ASSERT_TRUE(core.Save(Progress(3)));
    const std::string before = ReadBytes(CoreFile());
    {
        // The byte-order mark and the text up to the first colon already take 3 + 15 = 18 bytes,
        // so a limit of 16 stops the write before any value. The scope lifts the limit before the
        // later save.
        FileSizeLimit full(16);
        Engine::LogCapture log;
        EXPECT_FALSE(core.Save(Progress(4)));
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    EXPECT_EQ(ReadBytes(CoreFile()), before);
    EXPECT_EQ(Listing(tmp.Path()), std::vector<std::string>{"CoreSaveFile.orvane"});
    EXPECT_TRUE(core.Save(Progress(4)));   // once there is room again
    EXPECT_EQ(core.Load<CoreSaveData>()->LevelNumber, 4);
}

// A regular file stands where the data folder should be, so nothing can be created below it.
TEST_F(SaveManagerTest, SaveWhenTheDataFolderIsAFileIsReported) {
    WriteBytes(tmp / "blocker", "x");
    Engine::Storage::SetPersistentDataPath((tmp / "blocker").string());
    Engine::LogCapture log;
    EXPECT_FALSE(core.Save(Progress(1)));
    EXPECT_FALSE(log.Errors().empty());
    EXPECT_EQ(ReadBytes(tmp / "blocker"), "x");
}

TEST_F(SaveManagerTest, UnreadableFileThatCannotBeMovedAsideIsNeverOverwritten) {
    const std::string garbage = "{\"LevelNumber\":88,";
    WriteBytes(CoreFile(), garbage);
    {
        UnwritableFolder lock(tmp.Path());
        if (!lock.Active()) GTEST_SKIP() << "cannot make a folder unwritable here";
        Engine::LogCapture log;
        EXPECT_FALSE(core.Load<CoreSaveData>());
        EXPECT_TRUE(log.Contains("could not be moved aside"));
    }
    // The folder is writable again: the save first keeps the old file, then writes.
    ASSERT_TRUE(core.Save(Progress(1)));
    // The load could not rename anything in the locked folder, so this copy comes from the save.
    auto aside = NamesStartingWith(tmp.Path(), "CoreSaveFile.orvane.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(tmp / aside[0]), garbage);
}

namespace {
// A record whose written text never reads back, like a file damaged between write and check.
struct Unverifiable {
    int value = 0;
};
// Declared after the header, so the save template finds both functions only by argument-dependent
// lookup through Unverifiable. The text itself is valid JSON, {"value":5} for 5, so the failure
// comes from the reader alone.
std::string ToSaveJson(const Unverifiable& d) { return "{\"value\":" + std::to_string(d.value) + "}"; }
SaveReadReport FromSaveJson(std::string_view, Unverifiable&) { return {}; }
}  // namespace

TEST_F(SaveManagerTest, WrittenFileThatDoesNotParseBackKeepsTheOldFile) {
    LocalDiskSaveManager other("/Other.orvane");
    WriteBytes(tmp / "Other.orvane", "previous");
    Engine::LogCapture log;
    EXPECT_FALSE(other.Save(Unverifiable{5}));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("does not parse back"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(ReadBytes(tmp / "Other.orvane"), "previous");
    // The old content is not readable JSON either, yet it is not set aside: the new text has to be
    // verified before the existing file is touched.
    EXPECT_EQ(Listing(tmp.Path()), std::vector<std::string>{"Other.orvane"});
}

TEST_F(SaveManagerTest, NamesThatLeaveTheDataFolderAreRefused) {
    // The data folder sits one level below tmp, so a name that escapes with ".." would show up in
    // tmp's listing.
    const fs::path inside = tmp / "data";
    Engine::Storage::SetPersistentDataPath(inside.string());
    ASSERT_EQ(Engine::Storage::PersistentDataPath(), inside.string());
    for (const char* name : {"/../escape.orvane", "/sub/dir.orvane", "/..", "/", "", "/a\\b"}) {
        LocalDiskSaveManager bad(name);
        Engine::LogCapture log;
        EXPECT_FALSE(bad.Save(Progress(1))) << name;
        EXPECT_FALSE(bad.Load<CoreSaveData>()) << name;
        EXPECT_EQ(log.Errors().size(), 2u) << name;
    }
    EXPECT_EQ(Listing(tmp.Path()), std::vector<std::string>{"data"});
    EXPECT_TRUE(Listing(inside).empty());

    // A name without its leading separator still lands inside the folder, not beside it.
    LocalDiskSaveManager bare("CoreSaveFile.orvane");
    EXPECT_EQ(bare.GetInGameSaveDataPath(), (inside / "CoreSaveFile.orvane").string());
    EXPECT_TRUE(bare.Save(Progress(2)));
    EXPECT_EQ(Listing(inside), std::vector<std::string>{"CoreSaveFile.orvane"});
}

TEST_F(SaveManagerTest, AFifoInPlaceOfTheFileIsKeptAsideAndNothingWaitsForIt) {
    ASSERT_EQ(::mkfifo(CoreFile().c_str(), 0644), 0);
    Engine::LogCapture log;
    // Starts filled, so an empty value afterwards proves that the load ran and returned nothing.
    std::optional<CoreSaveData> loaded = Progress(9);
    // Opening a FIFO for reading normally blocks until a writer opens it, so a plain open would
    // hang the game at start-up.
    EXPECT_TRUE(ReturnsWithoutWaitingOn(CoreFile(), [&] { loaded = core.Load<CoreSaveData>(); }));
    EXPECT_FALSE(loaded);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(CoreFile().string()), std::string::npos) << log.Errors()[0];

    // The start-up save then writes a real file; the FIFO itself is kept aside.
    ASSERT_TRUE(core.Save(Progress(1)));
    EXPECT_TRUE(fs::is_regular_file(CoreFile()));
    auto aside = NamesStartingWith(tmp.Path(), "CoreSaveFile.orvane.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_fifo(tmp / aside[0]));
}
