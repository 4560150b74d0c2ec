// The level cycle's bookkeeping on real content: which level is played next, what the core record holds
// after wins and fails, and what reaches the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/content/Content.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Storage.hpp"
#include "framework/core/FloatVariable.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "framework/save/LocalDiskSaveManager.hpp"
#include "framework/save/SavePathHelper.hpp"
#include "game/flow/ScoreManager.hpp"
#include "support/TestContent.hpp"

using namespace OrvaneGame::Managers;
using OrvaneCore::Managers::Singleton;

namespace {

// A missing file reads as empty bytes, the same as an empty one, so a caller that cares whether
// the file exists has to check that separately.
std::string ReadBytes(const std::filesystem::path& p) { return Engine::Storage::ReadFile(p.string()).value_or(""); }

// Boots the game scene of the current content root with a fresh data folder.
class GameFlowTest : public ::testing::Test {
protected:
    // The runtime is not started here: each test calls Boot itself, after writing whatever content
    // or save file the game is to find at startup.
    void SetUp() override {
        data = TestSupport::MakeTempDir("flow-data");
        Engine::Storage::SetPersistentDataPath(data.string());
    }
    // The runtime is destroyed first, while the data folder and content root are still this
    // test's; only then do the process-wide settings go back for the next test.
    void TearDown() override {
        runtime.reset();
        Engine::Storage::SetPersistentDataPath("");
        Engine::Content::SetRoot(Engine::Content::DefaultRoot());
    }
    // Starts one session. A test that wants a second one resets the runtime before calling this
    // again, since plain assignment would build the new runtime while the old one still lives. A
    // failed ASSERT leaves only this function, so the caller runs on unless it wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    void Boot() {
        runtime = std::make_unique<Engine::Runtime>();
        runtime->GetScene().LoadSceneNow("GameScene");
        gm = Singleton::Get<GameManager>().Get();
        lm = Singleton::Get<LevelManager>().Get();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(lm, nullptr);
    }
    // Loads the level the core record names, wins it, and returns the name of the level that was played.
    std::string PlayAndWin() {
        lm->LoadLevel(gm->CoreSaveData().LevelIndex);
        // The name is copied out before the win is fired, so the result does not depend on what
        // the win does to the level object.
        std::string played = lm->CurrentLevel()->gameObject().Name();
        lm->CurrentLevel()->FireLevelWinStartedCase();  // the bindings save the win
        runtime->Step(1.0f / 60);
        return played;
    }
    void Step(int frames) { TestSupport::StepFrames(*runtime, frames); }

    std::filesystem::path data;
    std::unique_ptr<Engine::Runtime> runtime;
    // Both managers belong to the running scene and are looked up by Boot; after runtime.reset()
    // the pointers are stale until the next Boot.
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
};

// The expected order is built from the lists the booted game holds, so levels can be added to the
// content without touching this test.
TEST_F(GameFlowTest, TheShippedListPlaysInOrderThenCyclesThroughTheRandomPool) {
    Boot();
    // The whole ordered list, the whole pool, then the pool again from its start.
    std::vector<std::string> expected;
    std::vector<int> expectedIndex;
    // Turns a template path into the level's object name: "levels/Level2" gives "Level2". Without
    // a slash, rfind returns npos and npos + 1 wraps to 0, which keeps the whole string.
    const auto name = [](const auto& ref) { return ref.name.substr(ref.name.rfind('/') + 1); };
    const int ordered = static_cast<int>(lm->LevelList().size()), pool = static_cast<int>(lm->RandomLevelList().size());
    // An empty pool would make i % pool below divide by zero, and a pool of one could not show an
    // order.
    ASSERT_GE(pool, 2);
    for (int i = 0; i < ordered; ++i) {
        expected.push_back(name(lm->LevelList()[static_cast<size_t>(i)]));
        // The index saved after a win is that of the next level. Three ordered levels give 1, 2,
        // 0: the last win leaves the list, and 0 then means the pool's first entry.
        expectedIndex.push_back(i + 1 < ordered ? i + 1 : 0);
    }
    // Two wins past the pool's end prove the wrap. A pool of 8 plays entries 0 to 7, then 0 and 1,
    // and the saved indices run 1 to 7, then 0, 1, 2.
    for (int i = 0; i < pool + 2; ++i) {
        expected.push_back(name(lm->RandomLevelList()[static_cast<size_t>(i % pool)]));
        expectedIndex.push_back((i + 1) % pool);
    }
    std::vector<std::string> played;
    std::vector<int> savedIndex;
    for (size_t i = 0; i < expected.size(); ++i) {
        played.push_back(PlayAndWin());
        savedIndex.push_back(gm->CoreSaveData().LevelIndex);
    }
    EXPECT_EQ(played, expected);
    EXPECT_EQ(savedIndex, expectedIndex);
    EXPECT_TRUE(gm->CoreSaveData().IsRandom);
    const int won = static_cast<int>(expected.size());
    // LevelNumber counts wins and keeps climbing, while LevelIndex starts over at 0 on entering
    // the pool and on each wrap.
    EXPECT_EQ(gm->CoreSaveData().LevelNumber, won);

    // The record on disk says the same, and a new session carries on from it.
    OrvaneCore::SaveSystem::LocalDiskSaveManager core(OrvaneCore::SaveSystem::SavePathHelper::CorePath);
    // A save manager of the test's own reads the file, so the game's record in memory cannot stand
    // in for what was written.
    auto saved = core.Load<OrvaneCore::SaveSystem::CoreSaveData>();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LevelNumber, won);
    EXPECT_TRUE(saved->IsRandom);
    runtime.reset();
    Boot();
    // The pool + 2 wins left the index at 2 % pool, which is 2 for a pool of 8 and 0 for a pool of
    // 2.
    EXPECT_EQ(PlayAndWin(), name(lm->RandomLevelList()[2 % static_cast<size_t>(pool)]));
}

TEST_F(GameFlowTest, AFailReplaysTheSameLevelAndKeepsTheLevelNumber) {
    Boot();
    // One win first, so that index and level number are both 1 and a fail that wrongly reset them
    // to 0 would show.
    PlayAndWin();
    lm->LoadLevel(gm->CoreSaveData().LevelIndex);
    // Only the shared score variable is set here; the fail has to copy it into the core record for
    // the Score check below to hold.
    gm->gameScore->SetValue(42);
    lm->CurrentLevel()->FireLevelFailStartedCase();
    EXPECT_EQ(gm->CoreSaveData().LevelIndex, 1);
    EXPECT_EQ(gm->CoreSaveData().LevelNumber, 1);
    EXPECT_EQ(gm->CoreSaveData().Score, 42);

    // Restart: after the fade wait (the fader's cover time, 0.5 s), the same level is loaded, once, however
    // often the button is pressed.
    int loads = 0;
    auto c = lm->OnAfterLevelLoad.Add([&] { ++loads; });
    gm->RestartLevelClicked();
    gm->RestartLevelClicked();
    // The next button is pressed during the same wait: it must neither add a load nor turn the
    // restart into a step forward.
    gm->NextLevelButtonClicked();
    EXPECT_TRUE(gm->TransitionPending());
    // At 60 frames a second, 20 frames are about 0.33 s, short of the 0.5 s wait; the next 20
    // bring it to about 0.67 s, past it.
    Step(20);
    EXPECT_EQ(loads, 0);  // still covering
    Step(20);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(lm->CurrentLevel()->gameObject().Name(), "Level2");
    EXPECT_FALSE(gm->TransitionPending());
}

TEST_F(GameFlowTest, FocusLossAndQuitCopyTheScoreAndWriteAllFilesIdentically) {
    Boot();
    gm->gameScore->SetValue(150.5f);
    runtime->SendApplicationFocus(false);
    std::map<std::string, std::string> first;
    // A snapshot of every file in the data folder, keyed by file name, to compare with the bytes
    // left by the later writes.
    for (auto& e : std::filesystem::directory_iterator(data)) first[e.path().filename().string()] = ReadBytes(e.path());
    // Each count is 0 or 1, so the sum is 5 only if every named save file exists; further files in
    // the folder do not disturb it.
    EXPECT_EQ(first.count("CoreSaveFile.orvane") + first.count("UpgradeSaveFile.orvane") + first.count("StoreSaveFile.orvane") +
                  first.count("ZoneSaveFile.orvane") + first.count("RemoteSaveFile.orvane"),
              5u);
    EXPECT_NE(first["CoreSaveFile.orvane"].find("\"Score\":150.5"), std::string::npos) << first["CoreSaveFile.orvane"];
    runtime->SendApplicationFocus(true);   // regaining focus does nothing
    runtime->SendApplicationFocus(false);
    runtime->SendApplicationQuit();
    // The analytics record (no analytics host here) grows with every report by design; the saves do not.
    first.erase("analytics_events.jsonl");
    for (auto& [name, bytes] : first) EXPECT_EQ(ReadBytes(data / name), bytes) << name;
}

// Level lists of a test's own.
class LevelOrderTest : public GameFlowTest {
protected:
    // Writes a complete small game: templates L0, L1... for the ordered list and P0, P1... for the
    // pool, plus the managers, assets and scene that Boot needs. Numbers go into the JSON
    // unchecked, so a test can pass an invalid tutorial count. A second call overwrites the same
    // files and belongs between two sessions.
    void WriteGame(int ordered, int pool, int tutorials, int previous) {
        for (int i = 0; i < std::max(ordered, pool); ++i) {
            content.Write("templates/L" + std::to_string(i) + ".json",
                          R"({"name": "L)" + std::to_string(i) + R"(", "components": [{"type": "Level"}]})");
            content.Write("templates/P" + std::to_string(i) + ".json",
                          R"({"name": "P)" + std::to_string(i) + R"(", "components": [{"type": "Level"}]})");
        }
        // Joins the template references with commas: "L" and 2 give {"template":
        // "L0"},{"template": "L1"}. For n = 0 the string is empty, which leaves an empty JSON
        // array.
        auto list = [](const char* prefix, int n) {
            std::string s;
            for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + R"({"template": ")" + prefix + std::to_string(i) + "\"}";
            return s;
        };
        content.Write("templates/Game.json", R"({"components": [{"type": "GameManager", "gameScore": {"asset": "Score"}}]})");
        content.Write("templates/Levels.json", R"({"components": [{"type": "LevelManager", "levelList": [)" + list("L", ordered) +
                                                   R"(], "randomLevelList": [)" + list("P", pool) + R"(], "tutorialLevelCount": )" +
                                                   std::to_string(tutorials) + R"(, "previousLevelCount": )" + std::to_string(previous) + "}]}");
        content.Write("assets/Score.json", R"({"type": "FloatVariable"})");
        content.Write("assets/Bindings.json", R"({"type": "GameManagerEventBindings"})");
        content.Write("assets/Container.json", R"({"type": "ManagerContainer", "initializeInitialManagers": [{"template": "Game"},
            {"template": "Levels"}], "managerEventBindings": [{"asset": "Bindings"}]})");
        content.Write("scenes/GameScene.json",
                      R"({"objects": [{"name": "Boot", "components": [{"type": "ManagerConstructor", "managerContainer": {"asset": "Container"}}]}]})");
    }
    std::vector<int> Queue() {
        std::vector<int> out;
        // The auto makes q a copy, so popping it empties the copy and not the manager's own queue.
        // The result is ordered oldest first.
        for (auto q = lm->PreviousLevelList(); !q.empty(); q.pop()) out.push_back(q.front());
        return out;
    }
    TestSupport::TempContent content;
};

TEST_F(LevelOrderTest, TheRecentLevelsQueueKeepsTheLastDistinctIndices) {
    WriteGame(10, 0, 0, 2);
    Boot();
    // With room for two, loading 7 pushes 5 out and leaves 6 and 7. Loading 7 once more must not
    // push out 6.
    for (int i : {5, 6, 7}) lm->LoadLevel(i);
    EXPECT_EQ(Queue(), (std::vector<int>{6, 7}));
    lm->LoadLevel(7);
    EXPECT_EQ(Queue(), (std::vector<int>{6, 7}));
    runtime.reset();
    WriteGame(10, 0, 0, 0);
    Boot();
    lm->LoadLevel(3);
    EXPECT_TRUE(Queue().empty());
}

TEST_F(LevelOrderTest, RandomDrawsWithAnEmptyPoolSkipTheTutorials) {
    WriteGame(10, 0, 3, 0);
    Boot();
    // Record and manager are both put on the last of the ten levels, so the next win runs off the
    // ordered list and has to draw.
    gm->CoreSaveData().LevelIndex = 9;
    lm->SetCurrentLevelIndex(9);
    std::set<int> seen;
    // The fixed seed makes the 200 draws the same on every run, so the check for full coverage
    // cannot fail by chance.
    Engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        gm->ExecuteWinCaseSaveActions();
        seen.insert(gm->CoreSaveData().LevelIndex);
    }
    // A std::set is sorted, so begin and rbegin are the lowest and highest draw. Indices 3 to 9
    // are seven values; a size of 7 therefore means none was missed.
    EXPECT_EQ(*seen.begin(), 3);
    EXPECT_EQ(*seen.rbegin(), 9);
    EXPECT_EQ(seen.size(), 7u);
}

// A tutorial count that covers the whole ordered list (or more, or less than none) is a designer's slip the
// game lives with: it boots, plays, draws past the tutorials as far as there is a list, and says so.
TEST_F(LevelOrderTest, ATutorialCountOutsideTheListIsClampedNotRefused) {
    const struct {
        // The list has three levels. Counts of 3 and 7 leave only the last, index 2, to draw; -1
        // counts as no tutorials, so 0 to 2 are all open.
        int tutorials;
        int lowest, highest;
    } cases[] = {{3, 2, 2}, {7, 2, 2}, {-1, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tutorials);
        WriteGame(3, 0, c.tutorials, 0);
        // Opened before validation and boot so that the warning is caught, and made anew for each
        // case so that an earlier case's warning cannot satisfy this one.
        Engine::LogCapture log;
        for (const std::string& e : Engine::Content::ValidateAll()) EXPECT_EQ(e.find("Levels.json"), std::string::npos) << e;
        ASSERT_NO_FATAL_FAILURE(Boot());
        EXPECT_TRUE(log.Contains("templates/Levels.json: /components/0/tutorialLevelCount: " + std::to_string(c.tutorials)))
            << (log.Warnings().empty() ? "no warning" : log.Warnings().front());
        ASSERT_NE(lm->CurrentLevel(), nullptr);
        EXPECT_EQ(lm->CurrentLevel()->gameObject().Name(), "L0");
        std::set<int> seen;
        Engine::Random::InitState(7);
        for (int i = 0; i < 100; ++i) seen.insert(lm->RandomizeLevelIndex());
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
        runtime.reset();
    }
}

TEST_F(LevelOrderTest, IndicesFromAnOlderLongerListAreClampedAndLeadIntoRandomMode) {
    WriteGame(3, 2, 0, 0);
    // A save from a build whose ordered list was longer.
    OrvaneCore::SaveSystem::CoreSaveData old;
    old.LevelIndex = 7;
    old.LevelNumber = 7;
    // The save must be on disk before Boot, because the game takes its record from there at
    // startup.
    ASSERT_TRUE(OrvaneCore::SaveSystem::LocalDiskSaveManager(OrvaneCore::SaveSystem::SavePathHelper::CorePath).Save(old));
    Boot();
    // Index 7 is clamped to 2 in a list of three. Winning that level must count as finishing the
    // list, so the next one comes from the pool.
    EXPECT_EQ(PlayAndWin(), "L2");               // the last level there is, played once
    EXPECT_TRUE(gm->CoreSaveData().IsRandom);    // not replayed for ever
    EXPECT_EQ(PlayAndWin(), "P0");
}

TEST_F(LevelOrderTest, OneOrderedLevelAndNoPoolNeverYieldsANegativeIndex) {
    WriteGame(1, 0, 0, 0);
    Boot();
    // The first win already runs past the end of the list; the others repeat the choice from
    // there, with 0 as the only valid index.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PlayAndWin(), "L0");
        EXPECT_EQ(gm->CoreSaveData().LevelIndex, 0);
    }
}

TEST_F(LevelOrderTest, ASavedIndexBeyondTheRandomPoolLoadsItsLastLevelAndCorrectsTheIndex) {
    WriteGame(2, 3, 0, 0);
    OrvaneCore::SaveSystem::CoreSaveData old;
    old.IsRandom = true;
    old.LevelIndex = 5;
    ASSERT_TRUE(OrvaneCore::SaveSystem::LocalDiskSaveManager(OrvaneCore::SaveSystem::SavePathHelper::CorePath).Save(old));
    Boot();
    // The argument is 0, yet the pool's last level is expected: the saved index 5, clamped to 2 in
    // a pool of three, decides here.
    lm->LoadLevel(0);
    EXPECT_EQ(lm->CurrentLevel()->gameObject().Name(), "P2");
    EXPECT_EQ(lm->CurrentLevelIndex(), 2);
    // Index 1 is the last of the two ordered levels. Stepping on from it must throw, not clamp as
    // loading a saved index does.
    EXPECT_THROW(
        {
            lm->SetCurrentLevelIndex(1);
            lm->LoadNextLevel();
        },
        std::out_of_range);
}

TEST_F(LevelOrderTest, AnEmptyLevelListIsAContentError) {
    WriteGame(0, 0, 0, 0);
    auto errors = Engine::Content::ValidateAll();
    // Fatal on purpose, since front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("templates/Levels.json: /components/0: levelList is empty"), std::string::npos) << errors.front();
}

// ---- score ----

TEST(ScoreManagerTest, DecreaseClampsTheLevelScoreAndEveryChangeIsAnnounced) {
    Engine::Runtime rt;
    auto& score = rt.GetScene().CreateGameObject("Score").AddComponent<ScoreManager>();
    score.gameScore = std::make_shared<OrvaneCore::EventSystemHandler::FloatVariable>();
    score.levelScore = std::make_shared<OrvaneCore::EventSystemHandler::FloatVariable>();
    score.gameScore->value = 100;
    score.levelScore->value = 10;
    int levelChanges = 0, gameChanges = 0, increased = 0, decreased = 0;
    auto a = score.levelScore->OnValueChanged.Add([&] { ++levelChanges; });
    auto b = score.gameScore->OnValueChanged.Add([&] { ++gameChanges; });
    auto c = score.OnScoreIncreased.Add([&] { ++increased; });
    auto d = score.OnScoreDecreased.Add([&] { ++decreased; });

    // The level score would go from 10 to -20 and is held at 0, while the game score drops the
    // full 30 to 70. The level score announces twice during this one call.
    score.DecreaseScore(30);
    EXPECT_EQ(score.levelScore->Value(), 0);
    EXPECT_EQ(score.gameScore->Value(), 70);
    EXPECT_EQ(levelChanges, 2);
    EXPECT_EQ(decreased, 1);

    // Adding zero changes no value but must still be announced, so listeners cannot take a
    // notification as proof of a change.
    score.IncreaseScore(0);
    EXPECT_EQ(levelChanges, 3);
    EXPECT_EQ(gameChanges, 2);
    EXPECT_EQ(increased, 1);

    OrvaneCore::EventSystemHandler::FloatReference ref;
    ref.referenceType = OrvaneCore::EventSystemHandler::ReferenceType::Data;
    // Caught by hand because the message is checked as well as the type. FAIL covers the case
    // where a reference without a variable yields a value instead of throwing.
    try {
        (void)ref.Value();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "variable data is null");
    }
}

}  // namespace
