// Runs the real orvane binary and checks what a player or a script sees: its summary, exit codes, messages.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>

#include "support/TestContent.hpp"

namespace {

struct Result {
    int status = -1;
    std::string out;
};

Result RunOrvane(const std::string& args) {
    std::string cmd = std::string(ORVANE_BINARY) + " " + args + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(BinaryTest, HeadlessRunBootsThroughLogoAndLoadingIntoTheGameScene) {
    auto data = TestSupport::MakeTempDir("e2e-data");
    Result early = RunOrvane("--headless --frames 12 --summary - --data-dir " + data.string());
    EXPECT_EQ(early.status, 0) << early.out;
    EXPECT_NE(early.out.find(R"({"event":"exit","frames":12,"state":"none","scene":"Logo")"), std::string::npos) << early.out;
    // Logo 2 s, loading 2 s: the first level waits for its first tap.
    Result r = RunOrvane("--headless --frames 300 --summary - --data-dir " + data.string());
    EXPECT_NE(r.out.find(R"({"event":"exit","frames":300,"state":"Init","scene":"GameScene")"), std::string::npos) << r.out;
}

TEST(BinaryTest, AFirstRunCreatesTheFiveSaveFilesAndASecondLeavesThemByteIdentical) {
    auto data = TestSupport::MakeTempDir("e2e-saves");
    ASSERT_EQ(RunOrvane("--headless --scene GameScene --frames 5 --data-dir " + data.string()).status, 0);
    const char* names[] = {"CoreSaveFile.orvane", "UpgradeSaveFile.orvane", "StoreSaveFile.orvane", "ZoneSaveFile.orvane",
                           "RemoteSaveFile.orvane"};
    std::map<std::string, std::string> first;
    for (const char* n : names) {
        std::ifstream in(data / n, std::ios::binary);
        ASSERT_TRUE(in) << n << " was not created";
        first[n] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(first["CoreSaveFile.orvane"],
              "\xEF\xBB\xBF{\"LevelNumber\":0,\"LevelIndex\":0,\"IsRandom\":false,\"HighDistance\":0.0,"
              "\"LevelEndCompleteCount\":0,\"Score\":0.0,\"HandStartLevelIndex\":1,\"HandStartLevelXp\":0.0}");
    EXPECT_EQ(first["ZoneSaveFile.orvane"], "\xEF\xBB\xBF{}");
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

TEST(BinaryTest, BadArgumentsExitTwoWithUsage) {
    for (const char* args : {"--frames nope", "--no-such-option", "--frames 0", "--dt -1"}) {
        Result r = RunOrvane(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << args;
    }
}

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
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(core), {}).find("\"Score\":100.0"), std::string::npos);

    for (const char* bad : {"wait\n", "tap 1\n", "drag 0 0 1 1 0\n", "jump\n", "cheat gold\n", "focus maybe\n", "up now\n"}) {
        std::string path = WriteScript(std::string("wait 1\n") + bad);
        Result r = RunOrvane("--headless --frames 5 --script " + path);
        EXPECT_EQ(r.status, 2) << bad << r.out;
        EXPECT_NE(r.out.find(path + ":2: "), std::string::npos) << bad << r.out;
    }
}

TEST(BinaryTest, AScriptedCycleReportsEveryLevelEndAndTheSoundSwitchOutlivesARestart) {
    auto data = TestSupport::MakeTempDir("e2e-cycle");
    std::string script = WriteScript(
        "wait 10\n"
        "tap-ui settingsButton\nwait 5\ntap-ui soundButton\nwait 5\ntap-ui exitButton2\nwait 5\n"  // sound off
        "tap 270 600\nwait 5\ncheat money 25\ncheat win\nwait 5\n"      // level 1 won with 25 money
        "tap-ui nextLevelButton\nwait 90\n"                             // fade, load, uncover
        "tap 270 600\nwait 5\ncheat fail\nwait 5\ntap-ui restartButton\nwait 90\n"
        "tap 270 600\nwait 5\ncheat win\nwait 5\n");
    Result r = RunOrvane("--headless --scene GameScene --frames 400 --summary - --data-dir " + data.string() + " --script " + script);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(R"({"event":"level_end","result":"won","level_number":1,"level_index":0,"money":25.0)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"({"event":"level_end","result":"failed","level_number":2,"level_index":1,"money":25.0)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"({"event":"level_end","result":"won","level_number":2,"level_index":1,"money":25.0)"), std::string::npos) << r.out;
    std::ifstream prefs(data / "prefs.json");
    std::string text(std::istreambuf_iterator<char>(prefs), {});
    EXPECT_NE(text.find("\"OrvanePlayerSound\": 1"), std::string::npos) << text;
    // A new session keeps the sound off and carries on at the third level.
    Result again = RunOrvane("--headless --scene GameScene --frames 20 --summary - --data-dir " + data.string() +
                             " --script " + WriteScript("wait 10\ntap 270 600\nwait 2\ncheat win\n"));
    EXPECT_NE(again.out.find(R"("result":"won","level_number":3,"level_index":2)"), std::string::npos) << again.out;
    std::ifstream prefs2(data / "prefs.json");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(prefs2), {}).find("\"OrvanePlayerSound\": 1"), std::string::npos);
}

// The level-end line's value of `key` (a number), or NaN.
double NumberAfter(const std::string& out, const std::string& key) {
    auto at = out.find("\"" + key + "\":");
    return at == std::string::npos ? std::nan("") : std::stod(out.substr(at + key.size() + 3));
}

TEST(BinaryTest, WithTheStraightBotTheFigureRunsToTheEndOfTheRoadAndFailsThere) {
    auto data = TestSupport::MakeTempDir("e2e-straight");
    Result r = RunOrvane("--headless --scene GameScene --bot straight --frames 1500 --summary - --data-dir " + data.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(R"({"event":"level_end","result":"failed","level_number":1,"level_index":0)"), std::string::npos) << r.out;
    EXPECT_NEAR(NumberAfter(r.out, "player_x"), 0.0, 1e-3) << r.out;
    EXPECT_GT(NumberAfter(r.out, "player_z"), 55.0) << r.out;  // the first road is 60 units long
    EXPECT_NE(r.out.find(R"("state":"Finished")"), std::string::npos) << r.out;
}

TEST(BinaryTest, TheFiguresSidewaysPlaceFollowsTheDragWithinItsBounds) {
    struct Case {
        const char* drag;
        double lo, hi;
    } cases[] = {{"drag 270 700 250 700 10", -0.4, -0.2}, {"drag 270 700 190 700 10", -1.4, -1.1}, {"drag 270 700 20 700 30", -1.61, -1.59}};
    double previous = 0.0;
    for (const auto& c : cases) {
        auto data = TestSupport::MakeTempDir("e2e-drag");
        Result r = RunOrvane("--headless --scene GameScene --frames 1500 --summary - --data-dir " + data.string() + " --script " +
                             WriteScript(std::string("wait 10\ntap 270 600\nwait 20\n") + c.drag + "\n"));
        double x = NumberAfter(r.out, "player_x");
        EXPECT_GE(x, c.lo) << c.drag << "\n" << r.out;
        EXPECT_LE(x, c.hi) << c.drag << "\n" << r.out;
        EXPECT_LT(x, previous) << "a longer drag moves the figure further";
        previous = x;
    }
}

// A copy of the shipped content with one file changed.
class BrokenContent {
public:
    BrokenContent() : _dir(TestSupport::MakeTempDir("e2e-content")) {
        std::filesystem::copy(ORVANE_TEST_CONTENT_DIR, _dir, std::filesystem::copy_options::recursive);
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(_dir / rel, std::ios::trunc) << text; }
    std::string Dir() const { return _dir.string(); }

private:
    std::filesystem::path _dir;
};

TEST(BinaryTest, ValidateListsEveryContentErrorWithFileAndPath) {
    BrokenContent c;
    c.Write("assets/ManagerContainer.json", R"({"type": "ManagerContainer", "initializeInitialManagers": [{"template": "managers/Nope"}]})");
    c.Write("scenes/GameScene.json", R"({"objects": [{"name": "X", "components": [{"type": "GameStateHandler", "speed": 1}]}]})");
    Result r = RunOrvane("validate --content " + c.Dir());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("assets/ManagerContainer.json: /initializeInitialManagers/0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scenes/GameScene.json: /objects/0/components/0/speed: unknown field"), std::string::npos) << r.out;
}

TEST(BinaryTest, AStartUpWithoutAGameManagerEndsWithAClearErrorAndStatusOne) {
    BrokenContent c;
    c.Write("assets/ManagerContainer.json", R"({"type": "ManagerContainer"})");
    Result r = RunOrvane("--headless --scene GameScene --frames 3 --content " + c.Dir() + " --data-dir " + TestSupport::MakeTempDir("e2e-nogm").string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Game Manager is not found"), std::string::npos) << r.out;
}

}  // namespace
