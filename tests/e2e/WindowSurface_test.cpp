// Under a virtual X server OpenGL is a software rasteriser, so the window fills its own surface as headless
// runs do; the picture must follow the window through resizes. Summary lines carry the process's memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/Shell.hpp"
#include "support/TestContent.hpp"

namespace {

using TestSupport::Result;
using TestSupport::RunOrvane;
using TestSupport::Shell;
using TestSupport::WriteFile;

// Prints "W H R G B" of a PNG screenshot (8-bit RGB or RGBA): its size and the colour of the pixel at
// (`x`, `y`). Python's zlib undoes the compression; the row filters are undone here.
std::string PngPixel(const std::filesystem::path& png, int x, int y) {
    const std::string program = R"PY(
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
pos, chunks, idat = 8, {}, b""
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR": w, h, depth, colour = struct.unpack(">IIBB", body[:10])
    if kind == b"IDAT": idat += body
    pos += 12 + n
bpp = {2: 3, 6: 4}[colour]
raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
for r in range(h):
    f, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
x, y = int(sys.argv[2]), int(sys.argv[3])
print(w, h, *rows[y][x * bpp:x * bpp + 3])
)PY";
    const std::string script = WriteFile(png.parent_path() / "pixel.py", program);
    return Shell("python3 " + script + " " + png.string() + " " + std::to_string(x) + " " + std::to_string(y)).out;
}

TEST(WindowSurface, AResizedWindowKeepsDrawingTheWholePictureAtItsNewSize) {
    if (Shell("command -v xvfb-run").status != 0 || Shell("command -v xdotool").status != 0)
        FAIL() << "xvfb-run and xdotool are needed (scripts/setup installs them)";
    Result probe = Shell("timeout 30 xvfb-run -a sh -c 'echo xvfb-is-up'");
    if (probe.out.find("xvfb-is-up") == std::string::npos) GTEST_SKIP() << "Xvfb cannot start here: " << probe.out;

    auto dir = TestSupport::MakeTempDir("e2e-window-surface");
    const std::string shot = (dir / "resized.png").string();
    // Two resizes while it plays (each replaces the window's surface), then the last frame is saved.
    const std::string inner =
        "env -u SDL_VIDEODRIVER ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" " + std::string(ORVANE_BINARY) +
        " --require-window --scene GameScene --bot greedy --frames 240 --data-dir " + (dir / "data").string() +
        " --screenshot " + shot + " & pid=$!; " +
        "wid=$(xdotool search --sync --name \"Orvane Arm Runner\" | head -1); " +
        "sleep 1; xdotool windowsize \"$wid\" 700 900; sleep 1; xdotool windowsize \"$wid\" 400 800; " +
        "wait $pid; echo window-run=$?";
    Result r = Shell("timeout 120 xvfb-run -a -s '-screen 0 1024x1024x24' sh -c '" + inner + "'");
    EXPECT_NE(r.out.find("window-run=0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the window draws into its surface"), std::string::npos) << r.out;
    // The top row is sky: light and bluish, as the picture's first fill leaves it, not a cleared black screen.
    int w = 0, h = 0, red = 0, green = 0, blue = 0;
    const std::string pixel = PngPixel(shot, 200, 2);
    ASSERT_EQ(std::sscanf(pixel.c_str(), "%d %d %d %d %d", &w, &h, &red, &green, &blue), 5) << pixel << r.out;
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 800);
    EXPECT_GT(blue, 150) << pixel;
    EXPECT_GE(blue, red) << pixel;
}

TEST(WindowSurface, LevelEndLinesCarryTheProcessMemory) {
    auto dir = TestSupport::MakeTempDir("e2e-memory-fields");
    const std::string script = WriteFile(dir / "win.txt", "wait 5\ntap 270 600\nwait 5\ncheat win\nwait 5\n");
    Result r = RunOrvane("--headless --scene GameScene --summary - --data-dir " + (dir / "data").string() +
                         " --script " + script);
    ASSERT_EQ(r.status, 0) << r.out;
    const auto line = r.out.find(R"({"event":"level_end")");
    ASSERT_NE(line, std::string::npos) << r.out;
    auto field = [&](const std::string& key) {
        const auto at = r.out.find("\"" + key + "\":", line);
        return at == std::string::npos ? -2LL : std::stoll(r.out.substr(at + key.size() + 3));
    };
    const long long resident = field("resident_kb"), live = field("heap_live_kb"), held = field("heap_held_kb");
    // A game scene holds megabytes; the allocator holds at least what is in use.
    EXPECT_GT(resident, 10 * 1024) << r.out;
    EXPECT_GT(live, 1024) << r.out;
    EXPECT_GE(held, live) << r.out;
}

}  // namespace
