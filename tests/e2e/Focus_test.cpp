// A game without the player's attention stands still: a script's `focus off`, a window that loses its focus
// or is minimised, pause the run, and it goes on from where it was when the focus returns.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/Shell.hpp"
#include "support/TestContent.hpp"

namespace {

using TestSupport::Result;
using TestSupport::RunOrvane;
using TestSupport::Shell;
using TestSupport::WriteFile;

// The number after "key": in the first line of `out` that holds `event`, or NaN.
double Field(const std::string& out, const std::string& event, const std::string& key) {
    const auto line = out.find(event);
    if (line == std::string::npos) return std::nan("");
    const auto at = out.find("\"" + key + "\":", line);
    return at == std::string::npos ? std::nan("") : std::stod(out.substr(at + key.size() + 3));
}

TEST(FocusHeadless, AnUnfocusedRunStandsStillAndGoesOnFromWhereItWas) {
    auto dir = TestSupport::MakeTempDir("e2e-focus");
    // The same 90 frames of running, with five seconds without focus in the middle or without them; a win
    // then reports where the figure was and how much game time the run took.
    const std::string start = "wait 10\ntap 270 600\nwait 45\n";
    const std::string end = "wait 45\ncheat win\nwait 5\n";
    const std::string paused = WriteFile(dir / "paused.txt", start + "focus off\nwait 300\nfocus on\n" + end);
    const std::string straight = WriteFile(dir / "straight.txt", start + end);
    const std::string longer = WriteFile(dir / "longer.txt", start + "wait 300\n" + end);
    auto run = [&](const std::string& script, const std::string& name) {
        return RunOrvane("--headless --scene GameScene --summary - --data-dir " + (dir / name).string() + " --script " + script);
    };
    Result a = run(paused, "a"), b = run(straight, "b"), c = run(longer, "c");
    for (const Result* r : {&a, &b, &c}) ASSERT_EQ(r->status, 0) << r->out;
    const std::string end_line = R"({"event":"level_end","result":"won")";
    const double z = Field(a.out, end_line, "player_z");
    ASSERT_FALSE(std::isnan(z)) << a.out;
    EXPECT_GT(z, 1.0) << "the figure ran\n" << a.out;
    EXPECT_EQ(z, Field(b.out, end_line, "player_z")) << a.out << "\n" << b.out;
    EXPECT_EQ(Field(a.out, end_line, "time"), Field(b.out, end_line, "time")) << a.out << "\n" << b.out;
    EXPECT_LT(Field(b.out, end_line, "player_z"), Field(c.out, end_line, "player_z")) << "five more seconds of running go farther";
    // The focus loss still saved everything, as it always has.
    EXPECT_TRUE(std::filesystem::exists(dir / "a" / "CoreSaveFile.orvane"));
    EXPECT_NE(a.out.find("lost its focus and is paused"), std::string::npos) << a.out;
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FocusWindow, AWindowThatLosesItsFocusOrIsMinimisedStopsAndGoesOnWhenItIsBack) {
    for (const char* tool : {"xvfb-run", "xdotool", "xmessage", "xprop"})
        if (Shell(std::string("command -v ") + tool).status != 0) FAIL() << tool << " is needed (scripts/setup installs it)";
    Result probe = Shell("timeout 30 xvfb-run -a sh -c 'echo xvfb-is-up'");
    if (probe.out.find("xvfb-is-up") == std::string::npos) GTEST_SKIP() << "Xvfb cannot start here: " << probe.out;

    auto dir = TestSupport::MakeTempDir("e2e-focus-window");
    const std::string script = WriteFile(dir / "run.txt", "wait 10\ntap 270 600\n");
    const std::string env = "env -u SDL_VIDEODRIVER ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" ";
    // The window's own screenshots, one every five frames, tell when the world moved: identical pictures of a running
    // game mean nothing moved, different ones that it did. Another window takes the
    // focus for three seconds; back in the game's window for two; then the window is marked hidden the way a
    // window manager marks a minimised window (it keeps the focus) for three more; then the game is told to
    // end (SDL turns the signal into a quit).
    const std::string inner =
        env + ORVANE_BINARY + " --scene GameScene --script " + script + " --data-dir " + (dir / "d").string() +
        " --screenshot-every 5 --screenshot-dir " + (dir / "shots").string() + " > " + (dir / "log.txt").string() +
        " 2>&1 & pid=$!; "
        "wid=$(xdotool search --sync --name 'Orvane Arm Runner' | head -1); "
        "xdotool mousemove --window \"$wid\" 270 300; xdotool windowfocus --sync \"$wid\"; sleep 3; "
        "xmessage -name other -geometry 100x50+700+0 other & other=$!; "
        "owid=$(xdotool search --sync --classname other | head -1); xdotool windowfocus --sync \"$owid\"; "
        "echo focus-away=$(ls " + (dir / "shots").string() + " | tail -1); sleep 3; "
        "echo focus-back=$(ls " + (dir / "shots").string() + " | tail -1); xdotool windowfocus --sync \"$wid\"; sleep 2; "
        "xprop -id \"$wid\" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN; "
        "echo minimised=$(ls " + (dir / "shots").string() + " | tail -1); sleep 3; "
        "echo restored=$(ls " + (dir / "shots").string() + " | tail -1); xprop -id \"$wid\" -remove _NET_WM_STATE; "
        "sleep 1; kill $other; kill $pid; wait $pid; echo window-run=$?";
    std::string escaped;
    for (char c : inner) escaped += c == '\'' ? std::string("'\\''") : std::string(1, c);
    Result r = Shell("timeout 120 xvfb-run -a -s '-screen 0 1024x1024x24' sh -c '" + escaped + "'");
    const std::string log = Bytes(dir / "log.txt");
    ASSERT_NE(r.out.find("window-run=0"), std::string::npos) << r.out << log;
    EXPECT_NE(log.find("lost its focus and is paused"), std::string::npos) << log;
    EXPECT_NE(log.find("has its focus back"), std::string::npos) << log;

    std::vector<std::filesystem::path> shots;
    for (const auto& e : std::filesystem::directory_iterator(dir / "shots")) shots.push_back(e.path());
    std::sort(shots.begin(), shots.end());
    ASSERT_GT(shots.size(), 40u) << r.out;
    // Runs of identical pictures: the game stood still. One run for each time away, each three seconds (36
    // shots at 60 frames a second; a loaded machine draws fewer frames, so a run of five counts), and the
    // game moving between them (the runner moves in five frames, so running pictures all differ).
    constexpr size_t kStill = 5;
    std::vector<size_t> stills;
    size_t same = 0;
    for (size_t i = 1; i < shots.size(); ++i) {
        if (Bytes(shots[i]) == Bytes(shots[i - 1])) {
            ++same;
            continue;
        }
        if (same >= kStill) stills.push_back(same);
        same = 0;
    }
    if (same >= kStill) stills.push_back(same);
    EXPECT_EQ(stills.size(), 2u) << "runs of still pictures: " << ::testing::PrintToString(stills) << "\n" << r.out << log;
}

}  // namespace
