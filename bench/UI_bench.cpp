// Costs of the interface model on a 200-widget screen: hit-testing a tap, a whole tap through the pointer
// path, and building the list the renderer draws each frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Screen.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/DrawList.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Raycast.hpp"

namespace {

// A canvas with 20 panels in a 4x5 grid; each panel has a background image and 4 buttons with a label
// and an icon: 20 x (1 + 4 x 2) = 180 graphics, plus a backdrop and 19 badge images = 200 widgets, all
// raycast targets.
std::filesystem::path UiBenchContent() {
    static std::filesystem::path dir = [] {
        // The lambda initialises a static, so the files are written once per process and every
        // later fixture gets the same folder back.
        auto d = std::filesystem::temp_directory_path() / ("orvane-ui-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "templates");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything reads it. The template file below relies on the same thing.
        std::ofstream(d / "project.json") << R"({"scenes": []})";
        std::string panels;
        for (int p = 0; p < 20; ++p) {
            const float ax = static_cast<float>(p % 4) / 4.0f;
            // The integer division must come before the cast, as it picks the row: panel 19 gives
            // 19 / 4 = 4 and so 0.8, while its column 19 % 4 = 3 gives 0.75.
            const float ay = static_cast<float>(p / 4) / 5.0f;
            std::string buttons;
            for (int b = 0; b < 4; ++b) {
                // Buttons start at 0, 0.25, 0.5 and 0.75 of the panel's height and are 0.2 high,
                // which leaves a gap of 0.05 so that neighbours do not overlap.
                const float by = static_cast<float>(b) / 4.0f;
                // The comma goes before every button but the first, since JSON allows none at the
                // end of a list. Wrapping it in std::string makes the + signs join strings, which
                // two plain literals cannot do.
                buttons += std::string(b ? "," : "") + R"({"name": "Button)" + std::to_string(b) + R"(", "components": [
                    {"type": "RectTransform", "anchorMin": [0.1, )" + std::to_string(by) + R"(], "anchorMax": [0.9, )" +
                           std::to_string(by + 0.2f) + R"(], "sizeDelta": [0, 0]},
                    {"type": "Image", "sprite": "rounded"}, {"type": "Button"}],
                    "children": [{"name": "Label", "components": [
                      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                      {"type": "Text", "text": "Level <color=#FFD000>12</color>"}]}]})";
            }
            // Panel 0 gets no badge, which makes 19 and brings the total to 200. The text starts
            // with its own comma because it always follows four buttons in the same list.
            std::string badge = p ? R"(, {"name": "Badge", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]},
                                        {"type": "Image", "sprite": "circle"}]})"
                                  : "";
            panels += std::string(p ? "," : "") + R"({"name": "Panel)" + std::to_string(p) + R"(", "components": [
                {"type": "RectTransform", "anchorMin": [)" + std::to_string(ax) + ", " + std::to_string(ay) +
                      R"(], "anchorMax": [)" + std::to_string(ax + 0.25f) + ", " + std::to_string(ay + 0.2f) +
                      R"(], "sizeDelta": [-10, -10]},
                {"type": "CanvasGroup"}, {"type": "Image", "color": "#203040"}],
                "children": [)" + buttons + badge + "]}";
        }
        // The comma after the backdrop can be fixed text because panels is never empty.
        std::ofstream(d / "templates" / "Screen200.json")
            << R"({"name": "Ui", "components": [{"type": "Canvas"}], "children": [
                   {"name": "Backdrop", "components": [
                      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                      {"type": "Image", "color": "#00000080"}]},)"
            << panels << "]}";
        return d;
    }();
    return dir;
}

// The runtime is a member, so it exists before the constructor body runs. The content root must be
// set before Instantiate, which asks for the template by name.
struct UiFixture {
    UiFixture() {
        // kOnButton depends on this size. Panel 19 starts at (810, 1536) and is 270 by 384, or 260
        // by 374 after the -10 in sizeDelta, so it begins at y = 1541. Its first button takes the
        // first fifth, up to about 1616, with its centre near (945, 1578). Another size would move
        // the button away from the point.
        Engine::Screen::SetSize(1080, 1920);
        Engine::Content::SetRoot(UiBenchContent());
        rt.GetScene().Instantiate("Screen200");
    }
    Engine::Runtime rt;
};

// The centre of the last panel's first button's label.
const Engine::Vector2 kOnButton{945, 1580};

void BM_RaycastAll200Widgets(benchmark::State& state) {
    UiFixture ui;
    size_t hits = 0;
    for (auto _ : state) {
        auto result = Engine::UI::RaycastAll(kOnButton);
        // Kept from the last round for the counter, which shows if a change to the layout alters
        // what lies under the point.
        hits = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RaycastAll200Widgets)->Unit(benchmark::kMicrosecond);

void BM_TapThroughPointerPath200Widgets(benchmark::State& state) {
    UiFixture ui;
    for (auto _ : state) {
        // Press and release at the same point make one whole tap, so no round leaves the pointer
        // held down for the next.
        Engine::UI::PointerDown(kOnButton);
        benchmark::DoNotOptimize(Engine::UI::PointerUp(kOnButton));
    }
}
BENCHMARK(BM_TapThroughPointerPath200Widgets)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawList200Widgets(benchmark::State& state) {
    UiFixture ui;
    // Declared outside the loop so that every build is handed the same vector, whose size is still
    // there for the counter afterwards.
    std::vector<Engine::UI::DrawItem> items;
    for (auto _ : state) {
        Engine::UI::BuildDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_BuildDrawList200Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
