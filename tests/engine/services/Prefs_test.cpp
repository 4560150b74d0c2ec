/*
 * Exercises Prefs as a typed key-value store whose values live in memory and reach prefs.json in
 * the data folder through Save. Load replaces the memory with what the file holds, so the tests
 * save, load and read again to prove that a value really went to disk. Other tests plant a broken
 * file, an odd entry or a FIFO first and check that the readable part is kept and the original is
 * set aside. Prefs is static, so its state is shared by the whole process, and the fixture gives
 * each test its own folder.
 */
#include "engine/services/Prefs.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/services/Log.hpp"
#include "support/TempDataFolder.hpp"

namespace fs = std::filesystem;
using Engine::Prefs;
using namespace TestSupport;

namespace {
class PrefsTest : public ::testing::Test {
protected:
    // Built before each test body and destroyed after it. Prefs must read and write inside this
    // folder, as the tests plant prefs.json here and look here for the result.
    TempDataFolder tmp;
};
}  // namespace

TEST_F(PrefsTest, ValuesSurviveAReload) {
    Prefs::SetInt("Partial_Level_Income", 7);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("ID", "player-\xC3\xA9-1");
    ASSERT_TRUE(Prefs::Save());

    Prefs::SetInt("unsaved", 1);
    Prefs::Load();   // drops what was not saved

    EXPECT_EQ(Prefs::GetInt("Partial_Level_Income"), 7);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("ID"), "player-\xC3\xA9-1");
    EXPECT_FALSE(Prefs::HasKey("unsaved"));
}

TEST_F(PrefsTest, EachKeyHasOneKindAndOtherKindsReadAsDefault) {
    Prefs::SetFloat("k", 1.5f);
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");
    // Setting the key as an int replaces the float instead of adding a second entry, so from here
    // on the float read gets its default.
    Prefs::SetInt("k", 3);
    EXPECT_EQ(Prefs::GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetInt("k"), 3);
    EXPECT_EQ(Prefs::GetInt("missing", 42), 42);
}

TEST_F(PrefsTest, DeletionsPersist) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::DeleteKey("a");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Load();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));

    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Save());
    Prefs::Load();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, FloatsReadBackBitForBit) {
    // 7.038531e-26 is one of the floats whose shortest text, read through a double, rounds to a neighbour.
    const float values[] = {0.1f, 1.0f / 3.0f, 7.038531e-26f, -7.038531e-26f, FLT_MIN, 1e-45f, FLT_MAX, -0.0f, 16777217.0f};
    for (size_t i = 0; i < std::size(values); ++i) Prefs::SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Load();
    for (size_t i = 0; i < std::size(values); ++i) {
        // The default 12345.0f is not among the values, so a key lost in the file fails the
        // comparison below instead of passing by luck.
        const float back = Prefs::GetFloat("f" + std::to_string(i), 12345.0f);
        // Bytes are compared because == treats -0.0f and 0.0f as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back, &values[i], sizeof(float)), 0) << values[i] << " read back as " << back;
    }
}

TEST_F(PrefsTest, NonFiniteFloatIsRefusedSoSavingKeepsWorking) {
    Prefs::SetFloat("speed", 2.0f);
    Engine::LogCapture log;
    // JSON has no way to write NaN or infinity. A refused set logs one warning and leaves the key
    // as it was: "speed" stays 2.0 and "other" is never created.
    Prefs::SetFloat("speed", NAN);
    Prefs::SetFloat("other", INFINITY);
    EXPECT_EQ(log.Warnings().size(), 2u);
    EXPECT_EQ(Prefs::GetFloat("speed"), 2.0f);
    EXPECT_FALSE(Prefs::HasKey("other"));
    EXPECT_TRUE(Prefs::Save());
}

TEST_F(PrefsTest, CorruptFileIsMovedAsideNotWiped) {
    const std::string garbage = "{\"OrvanePlayerMusic\": 1,";   // cut off mid-write by an old build
    WriteBytes(tmp / "prefs.json", garbage);
    Engine::LogCapture log;
    Prefs::Load();

    EXPECT_FALSE(Prefs::HasKey("OrvanePlayerMusic"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("prefs.json"), std::string::npos);
    auto aside = NamesStartingWith(tmp.Path(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(tmp / aside[0]), garbage);

    // A later save writes a new prefs.json and must not touch the copy, which holds the only
    // remaining bytes of the broken file.
    Prefs::SetInt("fresh", 1);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(ReadBytes(tmp / aside[0]), garbage);
}

TEST_F(PrefsTest, EntriesOfUnknownKindAreSkippedAndTheFileCopied) {
    // "huge" is a valid JSON number but lies above the largest 32-bit int, 2147483647, so it is
    // dropped like the list while "good" still loads.
    WriteBytes(tmp / "prefs.json", R"({"good": 3, "list": [1, 2], "nothing": null, "huge": 9999999999})");
    Engine::LogCapture log;
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("good"), 3);
    EXPECT_FALSE(Prefs::HasKey("list"));
    EXPECT_FALSE(Prefs::HasKey("huge"));
    EXPECT_TRUE(log.Contains("list"));
    EXPECT_EQ(NamesStartingWith(tmp.Path(), "prefs.json.invalid-entries-").size(), 1u);
}

TEST_F(PrefsTest, FailedSaveIsReportedAndValuesStayInMemory) {
    Prefs::SetInt("kept", 1);
    ASSERT_TRUE(Prefs::Save());
    const std::string before = ReadBytes(tmp / "prefs.json");
    Prefs::SetInt("kept", 2);
    {
        // The shortest JSON for this one entry, {"kept":2}, already takes 10 bytes, so a limit of
        // 8 makes the write fail. The inner block ends the limit before the next save.
        FileSizeLimit full(8);
        Engine::LogCapture log;
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    // The failed save must leave the earlier file byte for byte, not cut short.
    EXPECT_EQ(ReadBytes(tmp / "prefs.json"), before);
    EXPECT_EQ(Prefs::GetInt("kept"), 2);
    EXPECT_TRUE(Prefs::Save());   // the next save catches up
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("kept"), 2);
}

TEST_F(PrefsTest, SwitchingDataFolderReloadsAndKeepsUnsavedChanges) {
    Prefs::SetInt("level", 4);   // not saved yet
    const fs::path other = tmp / "other";
    Engine::Storage::SetPersistentDataPath(other.string());
    EXPECT_FALSE(Prefs::HasKey("level"));   // a different player's folder
    Prefs::SetInt("level", 9);
    ASSERT_TRUE(Prefs::Save());

    // Going back needs no explicit Load: the switch itself brings in the values of the folder
    // being entered.
    Engine::Storage::SetPersistentDataPath(tmp.Path().string());
    EXPECT_EQ(Prefs::GetInt("level"), 4);   // written to its own folder on the switch
    Engine::Storage::SetPersistentDataPath(other.string());
    EXPECT_EQ(Prefs::GetInt("level"), 9);
}

TEST_F(PrefsTest, ConcurrentUseFromSeveralThreads) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    std::vector<std::thread> threads;
    // Each thread is the only writer of its own two keys, so their final values are certain: 299
    // for the int and 149.5 for the float. The key "shared" is written by all eight threads, so
    // only its "thread" prefix can be checked.
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            const std::string mine = "thread" + std::to_string(t);
            for (int i = 0; i < kRounds; ++i) {
                Prefs::SetInt(mine, i);
                Prefs::SetFloat(mine + "f", static_cast<float>(i) / 2);
                Prefs::SetString("shared", mine);
                (void)Prefs::GetInt("thread" + std::to_string((t + 1) % kThreads));
                (void)Prefs::GetString("shared");
                (void)Prefs::HasKey(mine);
                // Saves at rounds 0, 50 and so on up to 250, six per thread, so 48 saves run
                // against sets and reads from the other threads.
                if (i % 50 == 0) Prefs::Save();
            }
        });
    }
    for (auto& th : threads) th.join();
    ASSERT_TRUE(Prefs::Save());
    Prefs::Load();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(Prefs::GetInt("thread" + std::to_string(t)), kRounds - 1);
        EXPECT_EQ(Prefs::GetFloat("thread" + std::to_string(t) + "f"), (kRounds - 1) / 2.0f);
    }
    // rfind with position 0 tests only the start of the string, so 0 means that it begins with
    // "thread".
    EXPECT_EQ(Prefs::GetString("shared").rfind("thread", 0), 0u);
}

TEST_F(PrefsTest, ANumberBeyondAnyRangeCostsOnlyItsOwnEntry) {
    const std::string original = R"({"OrvanePlayerSound": 1, "huge": 1e999, "ID": "abc"})";
    WriteBytes(tmp / "prefs.json", original);
    Engine::LogCapture log;
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("OrvanePlayerSound"), 1);
    EXPECT_EQ(Prefs::GetString("ID"), "abc");
    EXPECT_FALSE(Prefs::HasKey("huge"));
    EXPECT_TRUE(log.Contains("huge"));
    // The overflow must not make the whole file count as corrupt, or the two good entries would be
    // lost with it.
    EXPECT_TRUE(NamesStartingWith(tmp.Path(), "prefs.json.corrupt-").empty());
    auto copies = NamesStartingWith(tmp.Path(), "prefs.json.invalid-entries-");
    ASSERT_EQ(copies.size(), 1u);
    // The copy holds the original text, 1e999 included, not a version with the number already
    // replaced.
    EXPECT_EQ(ReadBytes(tmp / copies[0]), original);
}

TEST_F(PrefsTest, AFifoInPlaceOfTheFileIsSetAsideAndNothingWaitsForIt) {
    ASSERT_EQ(::mkfifo((tmp / "prefs.json").c_str(), 0644), 0);
    Engine::LogCapture log;
    // Opening a FIFO for reading normally blocks until a writer appears, which would hang a
    // start-up that loads preferences.
    EXPECT_TRUE(ReturnsWithoutWaitingOn(tmp / "prefs.json", [] { Prefs::Load(); }));
    EXPECT_FALSE(Prefs::HasKey("anything"));
    EXPECT_TRUE(log.Contains("cannot be read"));
    Prefs::SetInt("OrvanePlayerMusic", 1);
    ASSERT_TRUE(Prefs::Save());
    // With the FIFO moved away under the corrupt name, the path is free and the save can create an
    // ordinary file there.
    EXPECT_TRUE(fs::is_regular_file(tmp / "prefs.json"));
    EXPECT_EQ(NamesStartingWith(tmp.Path(), "prefs.json.corrupt-").size(), 1u);
}
