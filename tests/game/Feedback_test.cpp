// Feedback around the level cycle on the shipped game scene: every interface button clicks, a win and a
// fail sound their end, the money rolls up into the result panel's counter with its ticks, and the run's
// progress bar fills towards the bonus section only while the figure runs the road.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Input.hpp"
#include "engine/services/Storage.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "game/levelend/LevelEndStarter.hpp"
#include "game/levelend/LevelEndTypeBase.hpp"
#include "game/levelend/RunProgressBar.hpp"
#include "game/player/Level.hpp"
#include "game/player/PlayerManager.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneCore::Managers::Singleton;

namespace {

// Plays the shipped scene through taps and directly fired level ends, then compares the clips
// recorded by the null audio device, the panel's text and the progress bar with what the player
// should hear and see. The null device sits in a base class because bases are constructed before
// members and before SetUp, so it is in place when the runtime starts. It is shut down last, after
// TearDown has destroyed the runtime and the members are gone. Reading the clips also empties the
// record, so the tests depend on when they read it.
struct AudioFirst {
    AudioFirst() : device(Engine::Audio::UseNullDevice()) {}
    ~AudioFirst() { Engine::Audio::Shutdown(); }
    Engine::NullAudioDevice& device;
};

// Every test gets its own runtime and temporary data folder, so money and switches start afresh.
// SetUp steps two frames before it looks up the level manager, and drops the sounds of loading so
// that they are not counted.
class FeedbackTest : public ::testing::Test, public AudioFirst {
protected:
    void SetUp() override {
        rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        Step(2);
        lm = Singleton::Get<OrvaneGame::Managers::LevelManager>().Get();
        ASSERT_NE(lm, nullptr);
        device.ClearRecords();
    }
    void TearDown() override { rt.reset(); }

    void Step(int frames) { TestSupport::StepFrames(*rt, frames); }
    GameState State() { return GameStateHandler::Instance()->CurrentState(); }

    Engine::GameObject* Find(const std::string& name) { return TestSupport::FindByName(*rt, name); }
    // A widget that does not exist counts as not shown, and so does one whose parent is inactive.
    bool Shown(const std::string& name) {
        auto* o = Find(name);
        return o && o->ActiveInHierarchy();
    }
    void TapAt(Engine::Vector2 p) { TestSupport::TapScreen(*rt, p); }
    // A tap on the widget's centre through the real input path.
    void Tap(const std::string& widget) {
        auto* obj = Find(widget);
        // A failed ASSERT leaves only this helper, not the test; the caller goes on and then
        // misses its click as well.
        ASSERT_TRUE(obj && obj->ActiveInHierarchy()) << widget << " is not on screen";
        auto r = Engine::UI::RectTransform::ScreenRectOf(*obj);
        TapAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    // Hands over the clips since the last call and clears the record, so calling it and ignoring
    // the result discards earlier sounds.
    std::vector<std::string> TakeClips() {
        std::vector<std::string> clips;
        for (const auto& r : device.Records()) clips.push_back(r.clip);
        device.ClearRecords();
        return clips;
    }
    static int Count(const std::vector<std::string>& clips, const std::string& clip) {
        return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
    }
    std::string WinMoneyText() { return Find("Amount")->GetComponent<Engine::UI::Text>()->text; }

    TestSupport::TempDataFolder folder;
    std::unique_ptr<Engine::Runtime> rt;
    OrvaneGame::Managers::LevelManager* lm = nullptr;
};

TEST_F(FeedbackTest, EveryInterfaceButtonClicks) {
    // In the order a player can reach them: the in-game buttons, the settings window's, an advert's badge
    // and the advert's close button, the two result panels' buttons.
    const std::vector<std::string> presses = {"hapticButton", "hapticButton", "settingsButton", "musicButton",
                                              "musicButton",  "hapticButton", "hapticButton",   "exitButton",
                                              "settingsButton", "exitButton2", "WatchFireRate"};
    // The soundButton is not in the list because its click depends on the switch it flips; the
    // next test covers it.
    for (const std::string& button : presses) {
        SCOPED_TRACE(button);
        Tap(button);
        EXPECT_EQ(Count(TakeClips(), "tap"), 1);
    }
    Step(130);   // the advert's close button becomes pressable
    Tap("RewardedClose");
    EXPECT_EQ(Count(TakeClips(), "tap"), 1) << "RewardedClose";

    lm->CurrentLevel()->FireLevelFailStartedCase();
    // Drops the sound of the fail itself, so that only the button's click is counted.
    TakeClips();
    Tap("restartButton");
    EXPECT_EQ(Count(TakeClips(), "tap"), 1) << "restartButton";
    // Gives the restart time to finish; the level is then looked up again, not kept from before.
    Step(90);
    lm->CurrentLevel()->FireLevelWinStartedCase();
    TakeClips();
    Tap("nextLevelButton");
    EXPECT_EQ(Count(TakeClips(), "tap"), 1) << "nextLevelButton";
}

// The switch takes effect before its own click: turning the sound off is silent, turning it on is heard.
TEST_F(FeedbackTest, TheSoundSwitchClicksOnlyWithTheSoundOn) {
    Tap("settingsButton");
    TakeClips();
    Tap("soundButton");
    // Other buttons must be silent too while the sound is off, not just the switch.
    Tap("musicButton");
    Tap("musicButton");
    EXPECT_EQ(Count(TakeClips(), "tap"), 0) << "the sound is off";
    Tap("soundButton");
    EXPECT_EQ(Count(TakeClips(), "tap"), 1) << "back on";
}

TEST_F(FeedbackTest, AWinAndAFailSoundTheirEndOnce) {
    struct Case {
        bool win;
        const char* clip;
        const char* other;
    };
    for (const Case& c : {Case{true, "win", "fail"}, Case{false, "fail", "win"}}) {
        SCOPED_TRACE(c.clip);
        // Each case needs a fresh level, since the previous one has already ended.
        lm->LoadLevel(0);
        Step(60);
        TapAt({270, 600});
        TakeClips();
        c.win ? lm->CurrentLevel()->FireLevelWinStartedCase() : lm->CurrentLevel()->FireLevelFailStartedCase();
        Step(2);
        // Taken once and kept: a second call would find the record empty, and the check for the
        // other clip would pass whatever was played.
        const auto clips = TakeClips();
        EXPECT_EQ(Count(clips, c.clip), 1);
        EXPECT_EQ(Count(clips, c.other), 0);
    }
}

TEST_F(FeedbackTest, TheLevelsMoneyRollsUpIntoTheCounterOverAboutASecondWithTicks) {
    auto score = Singleton::Get<OrvaneGame::Managers::ScoreManager>();
    ASSERT_TRUE(score);
    // Set before the run starts and raised after it, so the counter has to roll from 15 to 15 + 40
    // = 55.
    score->SetScore(15.0f);        // what the player had
    TapAt({270, 600});
    score->IncreaseScore(40.0f);   // the level's takings
    TakeClips();
    lm->CurrentLevel()->FireLevelWinStartedCase();
    Step(1);
    ASSERT_TRUE(Shown("WinMoney"));
    std::vector<int> shown;
    for (int frame = 0; frame < 90; ++frame) {
        // Read before the step, so shown[30] is the text 30 frames after the first sample, and the
        // 90 samples cover a second and a half.
        shown.push_back(std::stoi(WinMoneyText()));
        Step(1);
    }
    EXPECT_LE(shown.front(), 17) << "starts from what the player had before the level";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "never counts down";
    EXPECT_LT(shown[30], 55) << "still rolling half a second in";
    EXPECT_EQ(shown.back(), 55) << "lands on the total after about a second";
    EXPECT_EQ(WinMoneyText(), "55");
    const int ticks = Count(TakeClips(), "coin_tick");
    EXPECT_GE(ticks, 8);
    // One second holds 1 / 0.06 = 16.7 such intervals, hence the limit of 17.
    EXPECT_LE(ticks, 17) << "at most one tick every 0.06 s";
}

TEST_F(FeedbackTest, AWinWithNothingEarnedShowsTheTotalAtOnceAndSilently) {
    TapAt({270, 600});
    TakeClips();
    lm->CurrentLevel()->FireLevelWinStartedCase();
    Step(1);
    // The fresh data folder holds no money, so the total is 0 and must stand there after the first
    // frame.
    EXPECT_EQ(WinMoneyText(), "0");
    Step(60);
    EXPECT_EQ(Count(TakeClips(), "coin_tick"), 0);
}

TEST_F(FeedbackTest, TheProgressBarFillsFromTheStartToTheBonusSectionWhileTheFigureRuns) {
    auto* bar = rt->GetScene().FindFirstObjectOfType<OrvaneGame::LevelEnd::RunProgressBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(Shown("RunProgress") && Find("Bar") && bar->bar->ActiveInHierarchy()) << "hidden in the menu";
    auto* player = OrvaneGame::Player::PlayerManager::Instance();
    auto* end = lm->CurrentLevel()->gameObject().GetComponentInChildren<OrvaneGame::LevelEnd::LevelEndStarter>(true);
    ASSERT_TRUE(player && end);
    // Both ends are read before the tap, because the figure moves once the run has started.
    const float startZ = player->transform().Position().z;
    const float endZ = end->transform().Position().z;
    TapAt({270, 600});
    // Below any real progress, so that even a first reading of 0 counts as a rise.
    float last = -1.0f;
    for (int i = 0; i < 6; ++i) {
        Step(30);
        ASSERT_TRUE(bar->bar->ActiveInHierarchy());
        const float z = player->transform().Position().z;
        // The share of the way covered: with a start at 0 and an end at 60, a figure at 15 gives
        // 0.25.
        EXPECT_NEAR(bar->Progress(), (z - startZ) / (endZ - startZ), 0.01f);
        EXPECT_NEAR(bar->fill->fillAmount, bar->Progress(), 1e-6f);
        EXPECT_GT(bar->Progress(), last);
        last = bar->Progress();
    }
    EXPECT_GT(last, 0.0f);
    // The figure is still short of the bonus section, so it is the win below that hides the bar,
    // not the arrival.
    EXPECT_LT(last, 1.0f);
    ASSERT_TRUE(OrvaneGame::LevelEnd::LevelEndTypeBase::WinCurrentRun());
    Step(2);
    EXPECT_NE(State(), GameState::InGame);
    EXPECT_FALSE(bar->bar->ActiveInHierarchy()) << "hidden once the run is over";
}

}  // namespace
