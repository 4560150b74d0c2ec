// The binary as a player or a tester sees it beyond scripts: bots, screenshots, the fall-back when there is
// no display, and a real window under a virtual X server that takes a real mouse click.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

#include "support/Shell.hpp"
#include "support/TestContent.hpp"

namespace {

using TestSupport::Result;
using TestSupport::RunOrvane;
using TestSupport::Shell;
using TestSupport::WriteFile;

// Width and height from a PNG's header, or (0, 0) when the file is not a PNG.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(24, '\0');
    if (!in.read(head.data(), 24) || head.compare(1, 3, "PNG") != 0 || head.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    return {be32(16), be32(20)};
}

TEST(BotRuns, TheRandomBotStartsARunAndTheSameSeedPrintsTheSameSummary) {
    auto data1 = TestSupport::MakeTempDir("e2e-bot"), data2 = TestSupport::MakeTempDir("e2e-bot");
    const std::string args = "--headless --scene GameScene --bot random --seed 5 --frames 240 --summary - --data-dir ";
    Result a = RunOrvane(args + data1.string()), b = RunOrvane(args + data2.string());
    EXPECT_EQ(a.status, 0) << a.out;
    // Its taps in the play area started the run (the level may even be over by the end).
    EXPECT_NE(a.out.find(R"({"event":"exit","frames":240,"state":")"), std::string::npos) << a.out;
    for (const char* before : {R"("state":"Init")", R"("state":"GameStarted")"}) EXPECT_EQ(a.out.find(before), std::string::npos) << a.out;
    EXPECT_EQ(a.out, b.out);
    Result bad = RunOrvane("--headless --bot sleepy");
    EXPECT_EQ(bad.status, 2) << bad.out;
    EXPECT_NE(bad.out.find("--bot"), std::string::npos) << bad.out;
}

TEST(Screenshots, TheLastFrameAndEveryNthFrameAreSavedAsPortraitPngs) {
    auto dir = TestSupport::MakeTempDir("e2e-shots");
    Result r = RunOrvane("--headless --scene GameScene --frames 100 --data-dir " + dir.string() + " --screenshot " +
                      (dir / "last.png").string() + " --screenshot-every 50 --screenshot-dir " + (dir / "every").string());
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* f : {"last.png", "every/frame-000050.png", "every/frame-000100.png"})
        EXPECT_EQ(PngSize(dir / f), std::make_pair(540, 960)) << f;
    EXPECT_FALSE(std::filesystem::exists(dir / "every/frame-000025.png"));
    Result wide = RunOrvane("--headless --frames 5 --width 800 --height 600 --screenshot " + (dir / "wide.png").string());
    EXPECT_EQ(PngSize(dir / "wide.png"), std::make_pair(800, 600)) << wide.out;

    EXPECT_EQ(RunOrvane("--headless --frames 5 --screenshot-every 5").status, 2);
    // A screenshot that cannot be written is a failed run, not a quiet success.
    WriteFile(dir / "file", "x");
    Result bad = RunOrvane("--headless --frames 5 --screenshot " + (dir / "file" / "shot.png").string());
    EXPECT_EQ(bad.status, 1) << bad.out;
    EXPECT_NE(bad.out.find("screenshot failed"), std::string::npos) << bad.out;
}

TEST(NoDisplay, AWindowRunFallsBackToHeadlessOrSaysWhyWhenAWindowIsRequired) {
    auto data = TestSupport::MakeTempDir("e2e-nodisplay");
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy ";
    Result fallback = Shell(env + ORVANE_BINARY + " --scene GameScene --frames 20 --summary - --data-dir " + data.string());
    EXPECT_EQ(fallback.status, 0) << fallback.out;
    EXPECT_NE(fallback.out.find("no window could be opened"), std::string::npos) << fallback.out;
    EXPECT_NE(fallback.out.find("playing headless"), std::string::npos) << fallback.out;
    EXPECT_NE(fallback.out.find(R"({"event":"exit","frames":20,"state":"Init")"), std::string::npos) << fallback.out;
    Result required = Shell(env + ORVANE_BINARY + " --require-window --frames 20 --data-dir " + data.string());
    EXPECT_EQ(required.status, 3) << required.out;
}

TEST(WindowUnderXvfb, ARealClickStartsTheRunAndAScriptedWindowRunReportsItsLevelEnd) {
    if (Shell("command -v xvfb-run").status != 0 || Shell("command -v xdotool").status != 0)
        FAIL() << "xvfb-run and xdotool are needed (scripts/setup installs them)";
    Result probe = Shell("timeout 30 xvfb-run -a sh -c 'echo xvfb-is-up'");
    if (probe.out.find("xvfb-is-up") == std::string::npos) GTEST_SKIP() << "Xvfb cannot start here: " << probe.out;

    auto dir = TestSupport::MakeTempDir("e2e-window");
    const std::string bin = ORVANE_BINARY;
    const std::string script = WriteFile(dir / "win.txt", "wait 10\ntap 270 600\nwait 5\ncheat money 12\ncheat win\nwait 5\n");
    // The window's run: a click in the play area a moment after the window shows, two more in case
    // the first came before the level was ready (a loaded machine); then a scripted run in a window of its own.
    // The desktop libraries behind SDL's X11 and sound backends keep a few allocations until exit (a bare SDL
    // window does the same), so leak checks are left to the headless runs of the same loop and renderer.
    const std::string env = "env -u SDL_VIDEODRIVER ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" ";
    const std::string inner =
        env + bin + " --scene GameScene --frames 360 --summary " + (dir / "click.jsonl").string() +
        " --data-dir " + (dir / "d1").string() + " --screenshot " + (dir / "window.png").string() + " & pid=$!; " +
        "wid=$(xdotool search --sync --name 'Orvane Arm Runner' | head -1); " +
        "for y in 600 620 640; do sleep 1; xdotool mousemove --window \"$wid\" 270 $y click 1; done; " +
        "wait $pid; echo click-run=$?; " +
        env + bin + " --scene GameScene --frames 40 --summary - --data-dir " + (dir / "d2").string() +
        " --script " + script + "; echo script-run=$?";
    Result r = Shell("timeout 120 xvfb-run -a -s '-screen 0 1024x1024x24' sh -c '" + [&] {
        std::string escaped;
        for (char c : inner) escaped += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return escaped;
    }() + "'");
    EXPECT_NE(r.out.find("click-run=0"), std::string::npos) << r.out;
    std::ifstream click(dir / "click.jsonl");
    const std::string clickSummary(std::istreambuf_iterator<char>(click), {});
    // The click started the run: the game is in it at the end (on the road, in the bonus section beyond it, or
    // at the run's end before the result is reported), or the level already ended (which only a started run can).
    // A loaded machine gives the window long frames, so any of these may be where 360 frames leave it.
    bool running = false;
    for (const char* state : {"InGame", "Bonus", "Finished"})
        running = running || clickSummary.find(std::string(R"({"event":"exit","frames":360,"state":")") + state + "\"") !=
                                 std::string::npos;
    const bool ended = clickSummary.find(R"({"event":"level_end")") != std::string::npos;
    EXPECT_TRUE(running || ended) << clickSummary << "\n" << r.out;
    EXPECT_EQ(PngSize(dir / "window.png"), std::make_pair(540, 960));
    EXPECT_NE(r.out.find("script-run=0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"({"event":"level_end","result":"won","level_number":1,"level_index":0,"money":12.0)"),
              std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("no window could be opened"), std::string::npos) << r.out;   // both really had a window
}

}  // namespace
