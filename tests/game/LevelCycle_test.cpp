// The level cycle as a player meets it, on the shipped content: taps, panels, the fader, the settings window,
// and the order in which a win or a fail is reported and saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/services/Input.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/PublisherService.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Storage.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/presentation/SettingsManager.hpp"
#include "framework/presentation/ui/UIManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "support/TestContent.hpp"

using namespace OrvaneGame::Managers;
using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneCore::Managers::Singleton;
using OrvaneCore::Managers::UIManager;

namespace {

// The publisher as the game sees it, noting each report together with the money the core save file holds
// at that moment, so the order of report and save can be read off.
class NotingPublisher final : public Engine::IPublisherService {
public:
    // Only the path is stored; the file need not exist yet, since it is opened afresh for each
    // report.
    explicit NotingPublisher(std::filesystem::path core) : _core(std::move(core)) {}
    std::string GetRemoteString(std::string_view, std::string_view d) override { return std::string(d); }
    float GetRemoteFloat(std::string_view, float d) override { return d; }
    int GetRemoteInt(std::string_view, int d) override { return d; }
    // The getters answer with the caller's default, so the game runs on its built-in values. A
    // test switches a single flag on by putting its key in enabledKey.
    bool GetRemoteBool(std::string_view key, bool d) override { return key == enabledKey ? true : d; }
    int64_t GetRemoteLong(std::string_view, int64_t d) override { return d; }
    void LevelStarted(int n) override { Note("started", n); }
    void LevelCompleted(int n) override { Note("completed", n); }
    void LevelFailed(int n) override { Note("failed", n); }

    // One entry per report, in the order received, such as "completed 1 saved-score 0.0".
    std::vector<std::string> notes;
    std::string enabledKey;

private:
    // Runs inside the game's own report call, so the score it reads is what had reached the disk
    // at that moment. A report made before the save shows the old money, one made after it the
    // new.
    void Note(const char* what, int n) {
        std::string file = Engine::Storage::ReadFile(_core.string()).value_or("");
        // The opening quote is part of the search, so a longer key that merely ends in Score does
        // not match.
        auto at = file.find("\"Score\":");
        // The key with its quotes and colon is 8 characters, and the value runs up to the next
        // comma: for "Score":12.5, found at 0 the comma is at 12, so 4 characters, 12.5, are
        // taken. A file without the key gives "?".
        notes.push_back(std::string(what) + " " + std::to_string(n) + " saved-score " +
                        (at == std::string::npos ? "?" : file.substr(at + 8, file.find(',', at) - at - 8)));
    }
    std::filesystem::path _core;
};

// Plays the shipped game through simulated touches and reads the outcome from three sides: the
// managers, the visible widgets, and the publisher's notes set against the save file.
class LevelCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = TestSupport::MakeTempDir("cycle");
        Engine::Storage::SetPersistentDataPath(data.string());
        publisher = std::make_shared<NotingPublisher>(data / "CoreSaveFile.orvane");
        // Installed before the runtime is built, so reports made while the scene starts are noted
        // too.
        Engine::PublisherService::SetActive(publisher);
        rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        Step(2);
        ui = Singleton::Get<UIManager>().Get();
        gm = Singleton::Get<GameManager>().Get();
        lm = Singleton::Get<LevelManager>().Get();
        // When the framework calls SetUp, a fatal failure here skips the test body, so tests can
        // use the three pointers without checking them.
        ASSERT_TRUE(ui && gm && lm);
    }
    // The runtime goes first, so anything it reports or writes while closing still meets this
    // test's publisher and folder.
    void TearDown() override {
        rt.reset();
        Engine::PublisherService::SetActive(nullptr);
        Engine::Storage::SetPersistentDataPath("");
    }
    void Step(int frames) { TestSupport::StepFrames(*rt, frames); }
    GameState State() { return GameStateHandler::Instance()->CurrentState(); }
    Engine::GameObject* Find(const std::string& name) { return TestSupport::FindByName(*rt, name); }
    void TapAt(Engine::Vector2 p) { TestSupport::TapScreen(*rt, p); }
    // Touches the middle of the widget's rectangle on screen, as a player would, and does not call
    // its handler. A hidden widget fails the check, but the ASSERT leaves only this helper and the
    // test carries on.
    void Tap(const std::string& widget) {
        auto* obj = Find(widget);
        ASSERT_NE(obj, nullptr) << widget;
        ASSERT_TRUE(obj->ActiveInHierarchy()) << widget;
        auto r = Engine::UI::RectTransform::ScreenRectOf(*obj);
        TapAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    // An object that is not found counts as inactive, so EXPECT_FALSE(Active(...)) also passes for
    // a misspelt or renamed widget.
    bool Active(const std::string& name) { return Find(name) && Find(name)->ActiveInHierarchy(); }
    // 1 is a fully covered screen, 0 a clear one.
    float FaderAlpha() { return ui->GetFader()->Alpha(); }

    std::filesystem::path data;
    // Shared with the publisher service; the test keeps its own handle to read the notes.
    std::shared_ptr<NotingPublisher> publisher;
    std::unique_ptr<Engine::Runtime> rt;
    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
};

TEST_F(LevelCycleTest, ATapOnThePlayAreaStartsTheRunATapOnAButtonDoesNot) {
    EXPECT_EQ(State(), GameState::Init);
    EXPECT_TRUE(Active("InGameUI"));
    EXPECT_EQ(Find("levelNumberText")->GetComponent<Engine::UI::Text>()->text, "LEVEL 1");
    Tap("hapticButton");
    EXPECT_EQ(State(), GameState::Init);
    TapAt({270, 600});
    EXPECT_EQ(State(), GameState::InGame);
}

TEST_F(LevelCycleTest, SettingsPauseAndClosingReturnsToThePreviousState) {
    // The run is started first so that the state to return to is InGame; from Init, a close that
    // always went back to the start state would go unnoticed.
    TapAt({270, 600});
    Tap("settingsButton");
    EXPECT_EQ(State(), GameState::Paused);
    EXPECT_TRUE(Active("panel"));
    Tap("exitButton");
    EXPECT_FALSE(Active("panel"));
    EXPECT_EQ(State(), GameState::InGame);
}

TEST_F(LevelCycleTest, AWinReportsBeforeItSavesShowsTheWinPanelAndNextFadesIntoTheNextLevel) {
    TapAt({270, 600});
    Singleton::Get<ScoreManager>()->IncreaseScore(12.5f);
    lm->CurrentLevel()->FireLevelWinStartedCase();
    // Reported while the file still held the old money; then saved.
    ASSERT_EQ(publisher->notes.size(), 2u);
    // The report counts levels from 1, while the record's LevelNumber is the number of wins and is
    // still 0 at this point.
    EXPECT_EQ(publisher->notes[0], "started 1 saved-score 0.0");
    EXPECT_EQ(publisher->notes[1], "completed 1 saved-score 0.0");
    EXPECT_EQ(gm->CoreSaveData().LevelNumber, 1);
    EXPECT_EQ(gm->CoreSaveData().Score, 12.5f);
    EXPECT_TRUE(Active("winPanel"));
    EXPECT_FALSE(Active("InGameUI"));
    EXPECT_EQ(Find("gameScoreText")->GetComponent<Engine::UI::Text>()->text, "12.5");

    Tap("nextLevelButton");
    // At 60 frames a second this is 0.25 s into the 0.5 s cover. The loose bound of 0.3 leaves
    // room for the shape of the fade.
    Step(15);
    EXPECT_GT(FaderAlpha(), 0.3f);       // covering
    Step(20);                            // the cover is complete and the next level loads beneath it
    EXPECT_EQ(lm->CurrentLevel()->gameObject().Name(), "Level2");
    Step(60);                            // uncovered again
    EXPECT_EQ(FaderAlpha(), 0.0f);
    EXPECT_FALSE(ui->GetFader()->IsFading());
    EXPECT_EQ(State(), GameState::Init);
    EXPECT_TRUE(Active("InGameUI"));
    EXPECT_EQ(Find("levelNumberText")->GetComponent<Engine::UI::Text>()->text, "LEVEL 2");
}

// The drag hint teaches steering on the tutorial levels, all through their run, and is gone after them and
// in the random pool.
TEST_F(LevelCycleTest, TheDragHintShowsOnTheTutorialLevelsOnly) {
    // Without a tutorial level, last below would be -1.
    ASSERT_GE(lm->tutorialLevelCount, 1);
    EXPECT_TRUE(Active("tutorialObj"));
    TapAt({270, 600});
    EXPECT_EQ(State(), GameState::InGame);
    EXPECT_TRUE(Active("tutorialObj")) << "the run has started: the hint stays while the player learns";
    // The two indices on either side of the boundary: a count of 1 gives last = 0 and first = 1.
    const int last = lm->tutorialLevelCount - 1, first = lm->tutorialLevelCount;
    struct Case {
        bool random;
        int index;
        // Index 0 appears both ways: in the pool it must not show the hint although it is a
        // tutorial index in the ordered list, and the last case checks that a hidden hint comes
        // back.
        bool shown;
    } cases[] = {{false, last, true}, {false, first, false}, {true, 0, false}, {false, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.random ? " random" : ""));
        // The mode, the record's index and the loaded level are set together so that they agree,
        // whichever of them the hint is decided by.
        lm->SetIsRandom(c.random);
        gm->CoreSaveData().LevelIndex = c.index;
        lm->LoadLevel(c.index);
        Step(2);
        EXPECT_EQ(Active("tutorialObj"), c.shown);
    }
}

TEST_F(LevelCycleTest, AFailSavesBeforeItReportsShowsTheFailPanelOverTheRunAndRestartReplays) {
    TapAt({270, 600});
    Singleton::Get<ScoreManager>()->IncreaseScore(7);
    lm->CurrentLevel()->FireLevelFailStartedCase();
    // The reverse of a win: the file already holds the new 7.0 when the fail is reported.
    EXPECT_EQ(publisher->notes.back(), "failed 1 saved-score 7.0");
    EXPECT_TRUE(Active("gameOverPanel"));
    EXPECT_TRUE(Active("InGameUI"));
    Tap("restartButton");
    // Two seconds at 60 frames a second, enough for the cover, the reload and the uncovering.
    Step(120);
    EXPECT_EQ(lm->CurrentLevel()->gameObject().Name(), "Level1");
    EXPECT_EQ(gm->CoreSaveData().LevelNumber, 0);
    EXPECT_FALSE(Active("gameOverPanel"));
}

// Whatever reports a second end of the same level (a cheat, a second trigger), the first one stands: the
// progress moves on once and the player is told once.
TEST_F(LevelCycleTest, ALevelEndsOnceWhateverReportsItAgain) {
    // levelNumber is checked against LevelIndex as well: from a fresh save one win makes both 1
    // and a fail leaves both at 0.
    struct Case { bool firstWin, secondWin; int levelNumber; const char* panel; const char* report; };
    for (const Case& c : {Case{true, true, 1, "winPanel", "completed 1"}, Case{true, false, 1, "winPanel", "completed 1"},
                          Case{false, true, 0, "gameOverPanel", "failed 1"}, Case{false, false, 0, "gameOverPanel", "failed 1"}}) {
        SCOPED_TRACE(std::string(c.firstWin ? "win" : "fail") + " then " + (c.secondWin ? "win" : "fail"));
        // The framework has already run SetUp once, so that session is closed before a new one
        // opens with an empty data folder. The framework's own TearDown closes the last case.
        TearDown();
        SetUp();
        TapAt({270, 600});
        auto end = [&](bool win) { win ? lm->CurrentLevel()->FireLevelWinStartedCase() : lm->CurrentLevel()->FireLevelFailStartedCase(); };
        end(c.firstWin);
        // Opened only after the first end, so the "already ended" message can come from nothing
        // but the second.
        Engine::LogCapture log;
        end(c.secondWin);
        EXPECT_EQ(gm->CoreSaveData().LevelNumber, c.levelNumber);
        EXPECT_EQ(gm->CoreSaveData().LevelIndex, c.levelNumber);
        // One start and the first end; a second report would make it three.
        ASSERT_EQ(publisher->notes.size(), 2u);
        // rfind with position 0 can match only at the very start, which makes this a prefix test
        // that ignores the saved score.
        EXPECT_EQ(publisher->notes[1].rfind(c.report, 0), 0u) << publisher->notes[1];
        EXPECT_TRUE(Active(c.panel));
        EXPECT_TRUE(log.Contains("already ended"));
    }
}

TEST_F(LevelCycleTest, ANextPressWithTheRemoteSwitchOnAfterAWinReportsNothingMore) {
    // Set once the scene has loaded, so only lookups made from here on see the switch.
    publisher->enabledKey = "v0_enable_level_completed_on_next_button_clicked";
    lm->CurrentLevel()->FireLevelWinStartedCase();
    Tap("nextLevelButton");
    Step(120);
    size_t completed = std::count_if(publisher->notes.begin(), publisher->notes.end(),
                                     [](const std::string& n) { return n.rfind("completed", 0) == 0; });
    EXPECT_EQ(completed, 1u);
}

TEST_F(LevelCycleTest, KillingEveryTweenMidCoverNeverLeavesTheScreenCoveredForGood) {
    auto* fader = ui->GetFader();
    fader->Fade();
    Step(5);
    Engine::Tweens::Get().KillAll(false);  // what every level load does
    // Killing the tween must end in the fully covered state, not at the partial alpha reached
    // after five frames; the uncover that follows then starts from a known point.
    EXPECT_FALSE(fader->IsFading());
    EXPECT_TRUE(fader->IsFadeIn());
    EXPECT_EQ(fader->Alpha(), 1.0f);
    gm->LevelLoadFadeOut();                // the uncover after the load
    Step(60);
    EXPECT_EQ(fader->Alpha(), 0.0f);
    EXPECT_FALSE(fader->IsFadeIn());
}

// A level's parsed file is let go once its level is built, so memory does not grow with every level met:
// the next time the level is played its file is read again, as it now stands on disk.
TEST(LevelFiles, ALevelPlayedAgainIsReadAgainFromItsFile) {
    const std::filesystem::path root = TestSupport::MakeTempDir("levelfiles") / "content";
    // The test rewrites a level file, so it works on a copy and leaves the shipped content alone.
    std::filesystem::copy(Engine::Content::DefaultRoot(), root, std::filesystem::copy_options::recursive);
    Engine::Content::SetRoot(root);
    Engine::Storage::SetPersistentDataPath((root.parent_path() / "data").string());
    {
        Engine::Runtime rt;
        rt.GetScene().LoadSceneNow("GameScene");
        TestSupport::StepFrames(rt, 2);
        LevelManager* lm = Singleton::Get<LevelManager>().Get();
        ASSERT_TRUE(lm && lm->CurrentLevel());
        ASSERT_EQ(lm->CurrentLevel()->gameObject().Name(), "Level1");

        const std::filesystem::path file = root / "templates" / "levels" / "Level1.json";
        std::string text = Engine::Storage::ReadFile(file.string()).value_or("");
        const auto at = text.find("\"name\": \"Level1\"");
        ASSERT_NE(at, std::string::npos);
        // 16 is the length of the matched text, closing quote included; that quote also keeps a
        // name such as Level10 from matching.
        text.replace(at, 16, "\"name\": \"Level1Again\"");
        TestSupport::WriteFile(file, text);

        // The file is changed while its level is still in play, so a parsed copy kept from the
        // first load would bring the old name back.
        lm->DestroyCurrentLevel();
        lm->LoadLevel();
        TestSupport::StepFrames(rt, 1);
        ASSERT_TRUE(lm->CurrentLevel());
        // The object takes its name from the file, so the new name proves that the file was read a
        // second time.
        EXPECT_EQ(lm->CurrentLevel()->gameObject().Name(), "Level1Again");
    }
    Engine::Storage::SetPersistentDataPath("");
    Engine::Content::SetRoot(Engine::Content::DefaultRoot());
}

}  // namespace
