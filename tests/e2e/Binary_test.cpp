// Runs the real orvane binary and checks what a player or a script sees: its summary, exit codes, messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>

#include "support/Shell.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

namespace {

using TestSupport::Result;
using TestSupport::RunOrvane;

// A copy of the shipped content with one file changed.
class BrokenContent {
public:
    // The copy lives in its own temporary folder, so a test can overwrite files in it without
    // touching the shipped content that the other tests run on.
    BrokenContent() : _dir(TestSupport::MakeTempDir("e2e-content")) {
        // The recursive option is needed: without it copy takes only the files at the top level,
        // and folders such as assets and scenes would be missing. A failed copy throws, so a test
        // does not go on with half a folder.
        std::filesystem::copy(ORVANE_TEST_CONTENT_DIR, _dir, std::filesystem::copy_options::recursive);
    }
    // The path is relative to the copy's root, and its folder must already be there, since an
    // ofstream creates files but not folders. The temporary stream is closed at the end of the
    // statement, so the whole text is on disk before a run reads it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(_dir / rel, std::ios::trunc) << text; }
    std::string Dir() const { return _dir.string(); }

private:
    std::filesystem::path _dir;
};

TEST(BinaryTest, HeadlessRunBootsThroughLogoAndLoadingIntoTheGameScene) {
    auto data = TestSupport::MakeTempDir("e2e-data");
    // Twelve frames at the default step of 1/60 s are 0.2 s, well inside the logo's 2 s, so the
    // run has to end while the Logo scene is still up.
    Result early = RunOrvane("--headless --frames 12 --summary - --data-dir " + data.string());
    EXPECT_EQ(early.status, 0) << early.out;
    // The expected text has no closing brace, so the exit line may carry more fields after the
    // scene. The order of the fields before it is fixed by this match.
    EXPECT_NE(early.out.find(R"({"event":"exit","frames":12,"state":"none","scene":"Logo")"), std::string::npos) << early.out;
    // Logo 2 s, loading 2 s: the first level waits for its first tap.
    Result r = RunOrvane("--headless --frames 300 --summary - --data-dir " + data.string());
    // 300 frames are 5 s: 4 s of logo and loading, then about a second in the game scene. As
    // nothing taps, the state must still be Init.
    EXPECT_NE(r.out.find(R"({"event":"exit","frames":300,"state":"Init","scene":"GameScene")"), std::string::npos) << r.out;
}

TEST(BinaryTest, AFirstRunCreatesTheFiveSaveFilesAndASecondLeavesThemByteIdentical) {
    auto data = TestSupport::MakeTempDir("e2e-saves");
    ASSERT_EQ(RunOrvane("--headless --scene GameScene --frames 5 --data-dir " + data.string()).status, 0);
    const char* names[] = {"CoreSaveFile.orvane", "UpgradeSaveFile.orvane", "StoreSaveFile.orvane", "ZoneSaveFile.orvane",
                           "RemoteSaveFile.orvane"};
    // Holds each file's bytes after the first run, keyed by file name, as the reference for the
    // comparison after the second run.
    std::map<std::string, std::string> first;
    for (const char* n : names) {
        std::ifstream in(data / n, std::ios::binary);
        ASSERT_TRUE(in) << n << " was not created";
        // Reading through istreambuf_iterator takes the raw bytes and skips no whitespace, which a
        // byte-for-byte comparison needs. The empty braces are the end-of-stream iterator.
        first[n] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The file starts with the three bytes of a UTF-8 byte-order mark. Key order and number style
    // (0.0 for a fraction, 0 for a whole number) are part of the match, so a change in how the
    // save is written shows up here.
    EXPECT_EQ(first["CoreSaveFile.orvane"],
              "\xEF\xBB\xBF{\"LevelNumber\":0,\"LevelIndex\":0,\"IsRandom\":false,\"HighDistance\":0.0,"
              "\"LevelEndCompleteCount\":0,\"Score\":0.0,\"HandStartLevelIndex\":1,\"HandStartLevelXp\":0.0}");
    EXPECT_EQ(first["ZoneSaveFile.orvane"], "\xEF\xBB\xBF{}");
    // The second run must get the same data folder: it then finds the files of the first one, and
    // any rewrite with different bytes is caught below.
    ASSERT_EQ(RunOrvane("--headless --scene GameScene --frames 5 --data-dir " + data.string()).status, 0);
    for (const char* n : names) {
        std::ifstream in(data / n, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), first[n]) << n;
    }
}

TEST(BinaryTest, ValidateAcceptsTheShippedContent) {
    Result r = RunOrvane("validate");
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(BinaryTest, BadArgumentsExitTwoWithUsageAndSayWhatIsWrong) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"--no-such-option", "--no-such-option"},
        {"--frames nope", "--frames: 'nope' is not a number"},
        {"--frames 1.5", "--frames: '1.5' is not a whole number"},
        {"--frames 0", "--frames: '0' is out of range 1 to 1000000000"},
        {"--dt -1", "--dt: '-1' is out of range"},
        {"--dt nan", "--dt: 'nan' is not a finite number"},
        {"--dt inf", "--dt: 'inf' is not a finite number"},
        {"--seed -1", "--seed: '-1' is out of range 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "--seed: '18446744073709551616' is out of range"},
        {"--levels 1e3", "--levels: '1e3' is not written as a plain whole number"},
    };
    // Each case is added after a valid "--frames 2", so in the --frames cases the option appears
    // twice and the later value must still be checked. The two frames also keep the run short if a
    // bad argument were accepted.
    for (const auto& c : cases) {
        Result r = RunOrvane(std::string("--headless --frames 2 ") + c.args);
        // Status 2 is for input refused as written, such as arguments here and script lines
        // further down. Content errors and script commands that fail while running give 1, so the
        // exact number matters.
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << c.args;
    }
}

TEST(BinaryTest, NumbersAreReadAsTheDecimalsTheyAreWritten) {
    auto data = TestSupport::MakeTempDir("e2e-decimal");
    // Read as octal, "010" would stop the run after 8 frames.
    Result r = RunOrvane("--headless --frames 010 --summary - --data-dir " + data.string());
    EXPECT_EQ(r.status, 0) << r.out;
    // The comma after 10 is part of the match, so a longer number such as 100 cannot pass for it.
    EXPECT_NE(r.out.find(R"("frames":10,)"), std::string::npos) << r.out;
    // This is 2^64 - 1, the largest seed allowed. The test of bad arguments has the number one
    // above it refused, so the two together fix the limit.
    EXPECT_EQ(RunOrvane("--headless --frames 1 --seed 18446744073709551615 --data-dir " + data.string()).status, 0);
}

TEST(BinaryTest, VersionAndHelpSayWhatTheyShould) {
    // The product name and version are written into a copy of the content, which shows that
    // --version reads them from the project.json of the folder given by --content.
    BrokenContent c;
    c.Write("project.json", R"({"productName": "Orvane Arm Runner", "version": "9.8.7", "scenes": ["Logo"]})");
    Result version = RunOrvane("--version --content " + c.Dir());
    EXPECT_EQ(version.status, 0) << version.out;
    // The whole output is compared, not searched: one line and its newline, with nothing before or
    // after, so that a script can read it as it is.
    EXPECT_EQ(version.out, "Orvane Arm Runner 9.8.7\n");

    Result help = RunOrvane("--help");
    EXPECT_EQ(help.status, 0) << help.out;
    // Every default a run depends on is stated.
    for (const char* said : {"else 600 frames", "until its --script ends", "(default: 1/60)", "(default: 1)",
                             "$ORVANE_DATA_DIR", "Content folder (default: ", "--version"})
        EXPECT_NE(help.out.find(said), std::string::npos) << said << "\n" << help.out;
}

// Each call makes a folder of its own, so a test can write several scripts without one replacing
// another. The path is returned as text because callers pass it on the command line and also look
// for it in error messages, as in "path:2: ".
std::string WriteScript(const std::string& text) {
    auto dir = TestSupport::MakeTempDir("e2e-script");
    std::ofstream(dir / "script.txt") << text;
    return (dir / "script.txt").string();
}

TEST(BinaryTest, ScriptsDriveTheGameAndBadLinesAreNamedWithExitTwo) {
    auto data = TestSupport::MakeTempDir("e2e-script-data");
    Result ok = RunOrvane("--headless --scene GameScene --frames 50 --summary - --data-dir " + data.string() + " --script " +
                          WriteScript("# money, then the app loses focus: the score is saved\nwait 2\ncheat money 100\nfocus off\nquit\n"));
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find(R"("frames":3)"), std::string::npos) << ok.out;  // quit ends the run
    std::ifstream core(data / "CoreSaveFile.orvane", std::ios::binary);
    // The score reaches the file because "focus off" comes after the cheat. The file is read once
    // the run has ended, so this is its final state.
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(core), {}).find("\"Score\":100.0"), std::string::npos);

    // These lines cover the ways a line can be malformed: a missing count or coordinate, a drag
    // over 0 frames, an unknown command, an unknown word after cheat or focus, and an argument
    // where none belongs.
    for (const char* bad : {"wait\n", "tap 1\n", "drag 0 0 1 1 0\n", "jump\n", "cheat gold\n", "focus maybe\n", "up now\n"}) {
        std::string path = WriteScript(std::string("wait 1\n") + bad);
        Result r = RunOrvane("--headless --frames 5 --script " + path);
        EXPECT_EQ(r.status, 2) << bad << r.out;
        // The bad line comes after a good "wait 1", so ":2: " shows that lines are counted from 1
        // and that the right one is blamed.
        EXPECT_NE(r.out.find(path + ":2: "), std::string::npos) << bad << r.out;
    }
}

TEST(BinaryTest, AHeadlessScriptedRunLastsUntilTheScriptEndsUnlessFramesSayOtherwise) {
    struct Case {
        const char* script;
        const char* args;
        // The frame count the exit line must give. In the second case 3 waited frames leave 7 for
        // a drag of 5 steps, 10 in all. The 900 of the first case is above the 600 frames of a run
        // that has neither a script nor --frames, so that default must not cut it short.
        int frames;
    } cases[] = {
        {"wait 900\n", "", 900},                                   // longer than a run without a script
        {"wait 3\ndrag 10 10 20 20 5\n", "", 10},                  // the drag's five moves and its lift
        {"\xEF\xBB\xBF# saved with a byte-order mark\nwait 4\n", "", 4},
        {"wait 900\n", "--frames 100", 100},
        {"wait 2\n", "--frames 30", 30},                           // --frames outlasts the script
    };
    for (const auto& c : cases) {
        auto data = TestSupport::MakeTempDir("e2e-script-length");
        Result r = RunOrvane(std::string("--headless --summary - ") + c.args + " --data-dir " + data.string() + " --script " +
                             WriteScript(c.script));
        EXPECT_EQ(r.status, 0) << c.script << r.out;
        // The match starts at the exit event and ends with the comma after the number, so neither
        // another line's field nor a longer number such as 1000 for 100 can satisfy it.
        EXPECT_NE(r.out.find("{\"event\":\"exit\",\"frames\":" + std::to_string(c.frames) + ","), std::string::npos)
            << c.script << c.args << "\n" << r.out;
    }
}

TEST(BinaryTest, AScriptCommandThatCannotBeCarriedOutEndsTheRunWithStatusOneAndItsLine) {
    // Each command here is well formed, so the script is accepted and the failure comes only when
    // the command's turn arrives. That is why the status is 1 and not the 2 of a line that cannot
    // be read.
    struct Case {
        const char* scene;
        const char* command;
        const char* why;
    } cases[] = {
        {"--scene GameScene", "tap-ui noSuchWidget", "tap-ui: no visible widget named 'noSuchWidget'"},
        {"--scene GameScene", "tap-ui nextLevelButton", "tap-ui: no visible widget named 'nextLevelButton'"},  // hidden
        {"", "cheat win", "cheat win: no level is loaded"},   // still on the logo
        {"", "cheat money 5", "cheat money: no score manager is running"},
    };
    for (const auto& c : cases) {
        auto data = TestSupport::MakeTempDir("e2e-script-fails");
        const std::string path = WriteScript(std::string("wait 10\n") + c.command + "\ncheat money 50\n");
        Result r = RunOrvane(std::string("--headless --summary - ") + c.scene + " --data-dir " + data.string() + " --script " + path);
        EXPECT_EQ(r.status, 1) << c.command << "\n" << r.out;
        EXPECT_NE(r.out.find(path + ":2: " + c.why), std::string::npos) << c.command << "\n" << r.out;
        // The run still ends as every run does, and nothing after the failed command ran.
        EXPECT_NE(r.out.find(R"({"event":"exit","frames":10,)"), std::string::npos) << c.command << "\n" << r.out;
        EXPECT_EQ(TestSupport::ReadBytes(data / "CoreSaveFile.orvane").find("\"Score\":50"), std::string::npos) << c.command;
    }
}

TEST(BinaryTest, AScriptedCycleReportsEveryLevelEndAndTheSoundSwitchOutlivesARestart) {
    auto data = TestSupport::MakeTempDir("e2e-cycle");
    // The order matters. Level 1 is won, then level 2 is failed, restarted and won, so the failed
    // and the won line of level 2 must carry the same number and index: only a win moves on. The
    // waits of 90 frames give the next level time to load before it is tapped.
    std::string script = WriteScript(
        "wait 10\n"
        "tap-ui settingsButton\nwait 5\ntap-ui soundButton\nwait 5\ntap-ui exitButton2\nwait 5\n"  // sound off
        "tap 270 600\nwait 5\ncheat money 25\ncheat win\nwait 5\n"      // level 1 won with 25 money
        "tap-ui nextLevelButton\nwait 90\n"                             // fade, load, uncover
        "tap 270 600\nwait 5\ncheat fail\nwait 5\ntap-ui restartButton\nwait 90\n"
        "tap 270 600\nwait 5\ncheat win\nwait 5\n");
    // The waits add up to 235 frames and the eight taps take a few more each, so 400 frames leave
    // room for the whole script and some frames after the last win.
    Result r = RunOrvane("--headless --scene GameScene --frames 400 --summary - --data-dir " + data.string() + " --script " + script);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(R"({"event":"level_end","result":"won","level_number":1,"level_index":0,"money":25.0)"), std::string::npos) << r.out;
    // The 25 money earned in level 1 is still there when level 2 fails, so the field is the
    // player's running total and not what this level paid.
    EXPECT_NE(r.out.find(R"({"event":"level_end","result":"failed","level_number":2,"level_index":1,"money":25.0)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"({"event":"level_end","result":"won","level_number":2,"level_index":1,"money":25.0)"), std::string::npos) << r.out;
    std::ifstream prefs(data / "prefs.json");
    std::string text(std::istreambuf_iterator<char>(prefs), {});
    // The stored value is 1 when the sound is off: the script pressed the sound button once in a
    // fresh data folder.
    EXPECT_NE(text.find("\"OrvanePlayerSound\": 1"), std::string::npos) << text;
    // A new session keeps the sound off and carries on at the third level.
    Result again = RunOrvane("--headless --scene GameScene --frames 20 --summary - --data-dir " + data.string() +
                             " --script " + WriteScript("wait 10\ntap 270 600\nwait 2\ncheat win\n"));
    // Two levels were won in the first session, so the saved progress puts this one at index 2,
    // shown as number 3. The run uses the same data folder, which is what makes it a restart.
    EXPECT_NE(again.out.find(R"("result":"won","level_number":3,"level_index":2)"), std::string::npos) << again.out;
    std::ifstream prefs2(data / "prefs.json");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(prefs2), {}).find("\"OrvanePlayerSound\": 1"), std::string::npos);
}

// The level-end line's value of `key` (a number), or NaN.
double NumberAfter(const std::string& out, const std::string& key) {
    // The search takes in the opening quote and the colon, so "money" does not match inside
    // "bonus_money". It returns the first match in the text, so for a field found on several lines
    // the caller should pass just the line it wants.
    auto at = out.find("\"" + key + "\":");
    // The 3 skips the two quotes and the colon: for "time" the number starts 4 + 3 = 7 characters
    // on. stod stops at the comma or brace after the number and throws if the value is not a
    // number. NaN for a missing key makes a comparison such as EXPECT_GT or EXPECT_EQ fail.
    return at == std::string::npos ? std::nan("") : std::stod(out.substr(at + key.size() + 3));
}

TEST(BinaryTest, WithTheStraightBotTheFigureRunsIntoTheBonusSectionWhereAStandingColumnWinsTheLevel) {
    auto data = TestSupport::MakeTempDir("e2e-straight");
    Result r = RunOrvane("--headless --scene GameScene --bot straight --levels 1 --summary - --data-dir " + data.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(R"({"event":"level_end","result":"won","level_number":1,"level_index":0)"), std::string::npos) << r.out;
    // The straight bot does not steer, so the figure must still be on the middle line at the end.
    EXPECT_NEAR(NumberAfter(r.out, "player_x"), 0.0, 1e-3) << r.out;
    // The first road is 260 units long; the hands break the section's first wall, 10 further, and a column
    // before the finish (264 into the section) bounces the figure 4 back.
    EXPECT_GT(NumberAfter(r.out, "player_z"), 270.0) << r.out;
    // The sum, 524, is where the finish lies. A figure stopped short of it was stopped by a column
    // and did not simply run out of road.
    EXPECT_LT(NumberAfter(r.out, "player_z"), 260.0 + 264.0) << r.out;
    EXPECT_NE(r.out.find(R"("state":"Finished")"), std::string::npos) << r.out;
}

// The level-end lines of a run's output, in order.
std::vector<std::string> LevelEndLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // Only lines that begin with the level-end event count, so log messages and the exit line are
    // passed over. The number of lines returned is the number of levels that ended, which callers
    // check before they index into the list.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(R"({"event":"level_end")")) lines.push_back(line);
    return lines;
}

TEST(BinaryTest, TheWheelSlapsThroughTheRunAndTheSummaryCountsItsArmsAndSlaps) {
    // Five arms at a 3 s turn slap five times every 3 s: the count grows with the run, and a whole first level
    // (about 5 s from the first tap) gets most of three turns' worth.
    double before = -1.0;
    // At 1/60 s a frame these are 1.5, 3 and 4.5 s, or roughly 2, 5 and 7 slaps at five every 3 s.
    // The steps are far enough apart for the count to rise strictly. The start value of -1 lets
    // the first run pass with any count from 0 up.
    for (int frames : {90, 180, 270}) {
        auto data = TestSupport::MakeTempDir("e2e-slaps");
        Result r = RunOrvane("--headless --scene GameScene --bot straight --frames " + std::to_string(frames) +
                             " --summary - --data-dir " + data.string());
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(R"("arms":5,)"), std::string::npos) << r.out;
        const double slaps = NumberAfter(r.out, "slaps");
        EXPECT_GT(slaps, before) << "after " << frames << " frames\n" << r.out;
        before = slaps;
    }
    auto data = TestSupport::MakeTempDir("e2e-slaps-level");
    Result r = RunOrvane("--headless --scene GameScene --bot straight --levels 1 --summary - --data-dir " + data.string());
    auto lines = LevelEndLines(r.out);
    // ASSERT and not EXPECT, because the lines below read lines[0], which must not be touched when
    // the list is empty.
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_NE(lines[0].find(R"("arms":5,)"), std::string::npos) << lines[0];
    // Five seconds at five slaps every 3 s come to about 8, so 6 leaves some room for the level's
    // exact length.
    EXPECT_GE(NumberAfter(lines[0], "slaps"), 6.0) << lines[0];
}

TEST(BinaryTest, ACheatWinEndsTheRunAsTheBonusSectionDoesSoTheWonLevelStaysWon) {
    auto data = TestSupport::MakeTempDir("e2e-cheat-win");
    // Mid-run, far from the road's end: afterwards the figure and the wheel stand still for good.
    Result r = RunOrvane("--headless --scene GameScene --summary - --data-dir " + data.string() + " --script " +
                         WriteScript("wait 10\ntap 270 600\nwait 60\ncheat win\nwait 900\n"));
    EXPECT_EQ(r.status, 0) << r.out;
    auto lines = LevelEndLines(r.out);
    // One line only, although the run goes on for 900 frames after the win: the level must not end
    // a second time.
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_NE(lines[0].find(R"("result":"won")"), std::string::npos) << lines[0];
    EXPECT_NE(r.out.find(R"("state":"Finished")"), std::string::npos) << r.out;
    // The output is cut at the exit event because NumberAfter returns the first match, which would
    // otherwise be the level-end line again. In the 900 frames (15 s) between the two lines a
    // turning wheel would add about 25 slaps, so equal counts mean that it stopped.
    const std::string exitLine = r.out.substr(r.out.find(R"({"event":"exit")"));
    EXPECT_EQ(NumberAfter(exitLine, "slaps"), NumberAfter(lines[0], "slaps")) << "the wheel turned on after the win\n" << r.out;
}

TEST(BinaryTest, ABonusSectionsLevelEndLineCountsItsColumnsAndMoneyAndTheExitLineTheUpgrades) {
    auto data = TestSupport::MakeTempDir("e2e-bonus-summary");
    Result r = RunOrvane("--headless --scene GameScene --bot straight --levels 1 --summary - --data-dir " + data.string());
    auto lines = LevelEndLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_NE(lines[0].find(R"("result":"won")"), std::string::npos) << lines[0];
    EXPECT_GT(NumberAfter(lines[0], "columns"), 0.0) << lines[0];
    // The run started with no money and nothing else pays: all of it came from the section's columns.
    EXPECT_GT(NumberAfter(lines[0], "bonus_money"), 0.0) << lines[0];
    // Equality of the two fields depends on the fresh data folder: with a saved score, "money"
    // would include it and "bonus_money" would not.
    EXPECT_EQ(NumberAfter(lines[0], "bonus_money"), NumberAfter(lines[0], "money")) << lines[0];
    EXPECT_NE(r.out.find(R"("upgrades":{"FireRate":0,"Range":0,"HandLevel":0,"Income":0})"), std::string::npos) << r.out;
}

TEST(BinaryTest, ALevelEndLineCarriesTheGameTimeFromTheRunsFirstTap) {
    struct Case {
        const char* dt;
        // The time one frame adds. Both cases wait about a second, 60 frames or 20, so a level
        // time that took every frame for 1/60 s would be far off in the second case.
        double seconds;   // one frame
        int wait;
    } cases[] = {{"0.0166666667", 1.0 / 60.0, 60}, {"0.05", 0.05, 20}};
    for (const auto& c : cases) {
        auto data = TestSupport::MakeTempDir("e2e-time");
        // The run starts with the tap's frame; the tap's lift and the wait follow; the cheat ends the level
        // before the next frame. The second level ends before its first tap; its restart is timed from its own.
        const std::string wait = std::to_string(c.wait);
        Result r = RunOrvane(std::string("--headless --scene GameScene --summary - --dt ") + c.dt + " --data-dir " + data.string() +
                             " --script " +
                             WriteScript("wait 10\ntap 270 600\nwait " + wait + "\ncheat win\nwait 5\ntap-ui nextLevelButton\n"
                                         "wait 90\ncheat fail\nwait 5\ntap-ui restartButton\nwait 90\ntap 270 600\nwait " + wait +
                                         "\ncheat fail\n"));
        EXPECT_EQ(r.status, 0) << r.out;
        auto lines = LevelEndLines(r.out);
        // The three lines are, in order, level 1 won, level 2 failed before any tap, and level 2
        // failed after its restart and a tap.
        ASSERT_EQ(lines.size(), 3u) << r.out;
        // The two extra frames are the tap's press and lift: 62 / 60 = 1.033 s in the first case,
        // 22 * 0.05 = 1.1 s in the second. The tolerance is far below one frame, so a count that
        // is off by one fails.
        EXPECT_NEAR(NumberAfter(lines[0], "time"), (c.wait + 2) * c.seconds, 0.0011) << c.dt << "\n" << lines[0];
        EXPECT_EQ(NumberAfter(lines[1], "time"), 0.0) << "a level that ends before its first tap took no time\n" << lines[1];
        // The same length as the first level shows that the clock starts afresh with each level's
        // first tap and carries nothing over from the levels before.
        EXPECT_NEAR(NumberAfter(lines[2], "time"), (c.wait + 2) * c.seconds, 0.0011) << c.dt << "\n" << lines[2];
    }
}

TEST(BinaryTest, EveryBotPlaysOnThroughTheLevelEndPanels) {
    for (const char* bot : {"straight", "random", "greedy"}) {
        auto data = TestSupport::MakeTempDir("e2e-bot-levels");
        // No --frames: the run lasts until the bot has played both levels (more than 600 frames).
        Result r = RunOrvane(std::string("--headless --scene GameScene --bot ") + bot + " --levels 2 --summary - --data-dir " +
                             data.string());
        EXPECT_EQ(r.status, 0) << bot << "\n" << r.out;
        EXPECT_EQ(LevelEndLines(r.out).size(), 2u) << bot << "\n" << r.out;
        EXPECT_NE(r.out.find(R"("level_ends":2,)"), std::string::npos) << bot << "\n" << r.out;
    }
    // A won level shows NEXT, and the bot's press starts the level after it.
    auto data = TestSupport::MakeTempDir("e2e-bot-next");
    // The script wins level 1 after 30 frames while the bot goes on playing, so the press on NEXT
    // has to come from the bot. The 3000 frames (50 s) let the run go on well past the end of the
    // script.
    Result won = RunOrvane("--headless --scene GameScene --bot straight --levels 2 --frames 3000 --summary - --data-dir " +
                           data.string() + " --script " + WriteScript("wait 30\ncheat win\n"));
    auto lines = LevelEndLines(won.out);
    ASSERT_EQ(lines.size(), 2u) << won.out;
    EXPECT_NE(lines[0].find(R"("result":"won","level_number":1,"level_index":0)"), std::string::npos) << lines[0];
    // The result of this line is left open: the check is only that the level after the won one was
    // played.
    EXPECT_NE(lines[1].find(R"("level_number":2,"level_index":1)"), std::string::npos) << lines[1];
}

// The greedy bot steers for what pays (coin gates beside the middle, doors its wheel raises, the capacity
// door's arms) and away from obstacles: with the same seed it wins the same levels and ends richer.
TEST(BinaryTest, TheGreedyBotWinsLevelsAndEarnsClearlyMoreThanTheStraightOne) {
    std::map<std::string, double> money;
    for (const char* bot : {"straight", "greedy"}) {
        auto data = TestSupport::MakeTempDir("e2e-greedy");
        Result r = RunOrvane(std::string("--headless --scene GameScene --seed 7 --bot ") + bot +
                             " --levels 3 --summary - --data-dir " + data.string());
        ASSERT_EQ(r.status, 0) << bot << "\n" << r.out;
        const auto lines = LevelEndLines(r.out);
        // ASSERT guards lines.back() below, which needs a list that is not empty.
        ASSERT_EQ(lines.size(), 3u) << bot << "\n" << r.out;
        for (const auto& line : lines) {
            EXPECT_NE(line.find(R"("result":"won")"), std::string::npos) << bot << "\n" << line;
            EXPECT_GT(NumberAfter(line, "bonus_money"), 0.0) << bot << " is paid in the bonus section\n" << line;
        }
        // Money carries over from level to level, so the last line holds what the bot earned in
        // all three.
        money[bot] = NumberAfter(lines.back(), "money");
    }
    // The factor asks for a clear lead: if the straight bot ends with 100, the greedy one needs
    // more than 120.
    EXPECT_GT(money["greedy"], 1.2 * money["straight"]) << "greedy " << money["greedy"] << ", straight " << money["straight"];
}

// The level that brings in capacity blocks: their doors stand left of the middle, so only a figure that
// steers there gets their arms.
TEST(BinaryTest, OnlyTheGreedyBotSteersIntoTheCapacityDoorsForTheirArms) {
    std::map<std::string, double> arms;
    for (const char* bot : {"straight", "greedy"}) {
        auto data = TestSupport::MakeTempDir("e2e-capacity");
        // A save written by hand with just two fields, and without a byte-order mark, puts the run
        // at the level under test. It must be on disk before the binary starts, and the
        // level_index check below confirms that it was taken up.
        std::ofstream(data / "CoreSaveFile.orvane") << R"({"LevelNumber":11,"LevelIndex":11})";
        Result r = RunOrvane(std::string("--headless --scene GameScene --seed 7 --bot ") + bot +
                             " --levels 1 --summary - --data-dir " + data.string());
        ASSERT_EQ(r.status, 0) << bot << "\n" << r.out;
        const auto lines = LevelEndLines(r.out);
        ASSERT_EQ(lines.size(), 1u) << bot << "\n" << r.out;
        EXPECT_NE(lines[0].find(R"("level_index":11)"), std::string::npos) << lines[0];
        arms[bot] = NumberAfter(lines[0], "arms");
    }
    // Five is the number of arms a run starts with, so the straight bot must have gained none.
    EXPECT_EQ(arms["straight"], 5.0);
    EXPECT_GT(arms["greedy"], 5.0);
}

TEST(BinaryTest, TheStraightBotEndsTheFirstLevelAlikeAtEveryFrameTime) {
    std::string firstResult;
    // Start values outside any real level time, so the first run replaces both of them.
    double fastest = 1e9, slowest = -1e9;
    // These are steps of 1/10, 1/30, 1/60 and 1/144 s.
    for (const char* dt : {"0.1", "0.0333333333", "0.0166666667", "0.0069444444"}) {
        auto data = TestSupport::MakeTempDir("e2e-dt");
        Result r = RunOrvane(std::string("--headless --scene GameScene --bot straight --levels 1 --summary - --dt ") + dt +
                             " --data-dir " + data.string());
        EXPECT_EQ(r.status, 0) << dt << "\n" << r.out;
        auto lines = LevelEndLines(r.out);
        ASSERT_EQ(lines.size(), 1u) << dt << "\n" << r.out;
        // Keeps the line up to the money field, which leaves the result, level number and level
        // index. Money and time may differ a little with the frame time, so they are not compared
        // as text.
        const std::string result = lines[0].substr(0, lines[0].find(R"(,"money")"));
        // The first frame time sets the reference, and the later ones are compared with it.
        if (firstResult.empty()) firstResult = result;
        EXPECT_EQ(result, firstResult) << "at --dt " << dt;
        const double t = NumberAfter(lines[0], "time");
        fastest = std::min(fastest, t);
        slowest = std::max(slowest, t);
    }
    // The road takes the same time at every frame time; in the bonus section the throws land up to a frame
    // apart, and a hand that lands a frame late may leave a wall standing that a prompt one broke: a wall or
    // two more or less, each a second of running.
    EXPECT_LE(slowest - fastest, 0.12 * fastest) << "level times from " << fastest << " to " << slowest << " s";
}

TEST(BinaryTest, TheFiguresSidewaysPlaceFollowsTheDragWithinItsBounds) {
    // The drags go 20, 80 and 250 pixels to the left, and lo and hi bound the resulting place. The
    // second case gives at least 1.1 / 80 = 0.0137 units a pixel, at which 250 pixels would pass
    // -3.4, so an end at -1.6 shows the bound at work.
    struct Case {
        const char* drag;
        double lo, hi;
    } cases[] = {{"drag 270 700 250 700 10", -0.4, -0.2}, {"drag 270 700 190 700 10", -1.4, -1.1}, {"drag 270 700 20 700 30", -1.61, -1.59}};
    // The figure starts on the middle line, so the first drag already has to take it below 0, and
    // each later one further left.
    double previous = 0.0;
    for (const auto& c : cases) {
        auto data = TestSupport::MakeTempDir("e2e-drag");
        Result r = RunOrvane("--headless --scene GameScene --frames 4000 --summary - --data-dir " + data.string() + " --script " +
                             WriteScript(std::string("wait 10\ntap 270 600\nwait 20\n") + c.drag + "\n"));
        double x = NumberAfter(r.out, "player_x");
        EXPECT_GE(x, c.lo) << c.drag << "\n" << r.out;
        EXPECT_LE(x, c.hi) << c.drag << "\n" << r.out;
        EXPECT_LT(x, previous) << "a longer drag moves the figure further";
        previous = x;
    }
}

TEST(BinaryTest, ValidateListsEveryContentErrorWithFileAndPath) {
    BrokenContent c;
    // Two different files are broken, one by a template that does not exist and one by an unknown
    // field, so finding both messages shows that validate goes on after its first error.
    c.Write("assets/ManagerContainer.json", R"({"type": "ManagerContainer", "initializeInitialManagers": [{"template": "managers/Nope"}]})");
    c.Write("scenes/GameScene.json", R"({"objects": [{"name": "X", "components": [{"type": "GameStateHandler", "speed": 1}]}]})");
    Result r = RunOrvane("validate --content " + c.Dir());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("assets/ManagerContainer.json: /initializeInitialManagers/0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scenes/GameScene.json: /objects/0/components/0/speed: unknown field"), std::string::npos) << r.out;
}

TEST(BinaryTest, AStartUpWithoutAGameManagerEndsWithAClearErrorAndStatusOne) {
    BrokenContent c;
    // Valid JSON that lists no managers at all: the file can be read, and the fault only shows
    // when the game scene looks for its manager.
    c.Write("assets/ManagerContainer.json", R"({"type": "ManagerContainer"})");
    Result r = RunOrvane("--headless --scene GameScene --frames 3 --content " + c.Dir() + " --data-dir " + TestSupport::MakeTempDir("e2e-nogm").string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Game Manager is not found"), std::string::npos) << r.out;
}

// The content of a regular file; "" for anything else (opening a FIFO would wait for ever).
std::string FileText(const std::filesystem::path& p) {
    // A caller that searches the empty text finds nothing, so a FIFO still in place fails the
    // check and does not hang the test.
    return std::filesystem::is_regular_file(p) ? TestSupport::ReadBytes(p) : "";
}

TEST(BinaryTest, FifosInPlaceOfEveryFileItReadsNeitherHangTheStartNorStopTheSaves) {
    auto data = TestSupport::MakeTempDir("e2e-fifos");
    const char* names[] = {"CoreSaveFile.orvane", "UpgradeSaveFile.orvane", "StoreSaveFile.orvane", "ZoneSaveFile.orvane",
                           "RemoteSaveFile.orvane", "prefs.json", "publisher_events.jsonl", "remote.json"};
    // Opening a FIFO to read normally blocks until something opens it to write, and nothing here
    // does. They have to exist before the run so that the binary meets them at its first read.
    for (const char* n : names) ASSERT_EQ(::mkfifo((data / n).c_str(), 0644), 0) << n;
    Result r = RunOrvane("--headless --scene GameScene --frames 30 --summary - --data-dir " + data.string() +
                         " --remote-config " + (data / "remote.json").string() + " --script " +
                         WriteScript("wait 10\ntap 270 600\nwait 2\ncheat win\nfocus off\n"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(R"("result":"won","level_number":1)"), std::string::npos) << r.out;
    // The win raised the level number from 0 to 1, so the save made its way to disk in spite of
    // the FIFO that stood there at the start.
    EXPECT_NE(FileText(data / "CoreSaveFile.orvane").find("\"LevelNumber\":1,"), std::string::npos);
    // The six files the game saves to: each must have become a regular file, and the output must
    // name its path, so the player learns that what stood there was not used.
    for (const char* n : {"CoreSaveFile.orvane", "UpgradeSaveFile.orvane", "StoreSaveFile.orvane", "ZoneSaveFile.orvane",
                          "RemoteSaveFile.orvane", "prefs.json"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(data / n)) << n;
        EXPECT_NE(r.out.find((data / n).string()), std::string::npos) << n << " is not named in\n" << r.out;
    }
    EXPECT_NE(r.out.find((data / "remote.json").string()), std::string::npos) << r.out;
}

TEST(BinaryTest, LevelNumbersOutsideWhatCanBeShownAreClampedAndTheGameCarriesOn) {
    // The number shown is the saved one plus 1. The largest int would overflow, so it is clamped
    // to 2147483646, which shows as 2147483647 and stays there through both wins. The -5 is raised
    // to 0, so the two levels show as 1 and 2 and the save ends at 2.
    const struct {
        const char* saved;
        const char* first;    // the level numbers of the two levels won
        const char* second;
        const char* after;    // the core file after them
    } cases[] = {{"2147483647", "2147483647", "2147483647", "\"LevelNumber\":2147483646,"},
                 {"-5", "1", "2", "\"LevelNumber\":2,"}};
    for (const auto& c : cases) {
        auto data = TestSupport::MakeTempDir("e2e-level-number");
        std::ofstream(data / "CoreSaveFile.orvane") << R"({"LevelNumber":)" << c.saved << R"(,"LevelIndex":1})";
        Result r = RunOrvane("--headless --scene GameScene --frames 200 --summary - --data-dir " + data.string() +
                             " --script " +
                             WriteScript("wait 10\ntap 270 600\nwait 2\ncheat win\nwait 5\ntap-ui nextLevelButton\n"
                                         "wait 90\ntap 270 600\nwait 2\ncheat win\nwait 5\n"));
        EXPECT_EQ(r.status, 0) << c.saved << "\n" << r.out;
        const std::string won = R"("result":"won","level_number":)";
        // The position is kept because the next search has to start behind it: in the first case
        // both wins have the same number, and a search from the beginning would find the first one
        // twice.
        const size_t first = r.out.find(won + c.first + ",");
        ASSERT_NE(first, std::string::npos) << c.saved << "\n" << r.out;
        EXPECT_NE(r.out.find(won + c.second + ",", first + 1), std::string::npos) << c.saved << "\n" << r.out;
        EXPECT_NE(r.out.find("LevelNumber"), std::string::npos) << "the clamp is reported\n" << r.out;
        EXPECT_EQ(r.out.find("Save failed"), std::string::npos) << r.out;
        EXPECT_NE(FileText(data / "CoreSaveFile.orvane").find(c.after), std::string::npos) << c.saved;
        // The event log must carry the same clamped number as the summary. The comma again keeps 1
        // from matching a longer number.
        EXPECT_NE(FileText(data / "publisher_events.jsonl").find(std::string(R"("level":)") + c.first + ","),
                  std::string::npos) << c.saved;
    }
}

}  // namespace
