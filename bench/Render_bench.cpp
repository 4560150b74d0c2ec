// Drawing cost of the shipped game on SDL's software renderer at 540×960 (the headless and screenshot
// path, and the slowest window path): one picture of the first level, the same with the win panel over
// it, a whole frame (game logic, then the picture), and saving the picture as a screenshot.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/render/FrameRenderer.hpp"
#include "app/render/Screenshot.hpp"
#include "engine/content/Content.hpp"
#include "engine/services/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Screen.hpp"
#include "engine/services/Storage.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/camera/Camera.hpp"

namespace {

// The game scene with its first level loaded and waiting for the first tap, drawn into a surface.
struct ShippedLevel {
    std::unique_ptr<Engine::Runtime> rt;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Render::FrameRenderer> frame;

    ShippedLevel() {
        Engine::Content::SetRoot(ORVANE_TEST_CONTENT_DIR);
        auto data = std::filesystem::temp_directory_path() / ("orvane-render-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Engine::Storage::SetPersistentDataPath(data);
        Engine::Audio::UseNullDevice();
        Engine::Screen::SetSize(540, 960);
        rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        for (int i = 0; i < 30; ++i) rt->Step(1.0f / 60.0f);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        frame = std::make_unique<Render::FrameRenderer>(renderer, surface);
        frame->Draw(rt->GetScene());   // masks, glyphs and meshes made once, as in a running game
    }
    ~ShippedLevel() {
        frame.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        rt.reset();
    }
    bool ShowWinPanel() {
        auto* panel = rt->GetScene().FindGameObject("Bootstrap/UIManager/winPanel");
        if (!panel) return false;
        panel->SetActive(true);
        frame->Draw(rt->GetScene());
        return true;
    }
};

void BM_RenderShippedLevel(benchmark::State& state) {
    ShippedLevel level;
    if (state.range(0) == 1 && !level.ShowWinPanel()) state.SkipWithError("no win panel in the game scene");
    if (!Engine::Camera::Main()) state.SkipWithError("the game scene has no main camera");
    for (auto _ : state) level.frame->Draw(level.rt->GetScene());
    state.counters["items"] = level.frame->World().LastStats().items;
    state.counters["draw_calls"] = level.frame->World().LastStats().drawCalls;
}
BENCHMARK(BM_RenderShippedLevel)->Arg(0)->Arg(1)->ArgName("win_panel")->Unit(benchmark::kMillisecond);

// Reading the drawn picture back and writing it as a PNG file (what --screenshot-every adds to a frame).
void BM_ScreenshotShippedLevel(benchmark::State& state) {
    ShippedLevel level;
    const auto file = std::filesystem::temp_directory_path() / ("orvane-bench-shot-" + std::to_string(::getpid()) + ".png");
    std::string error;
    for (auto _ : state)
        if (!Render::SaveScreenshot(level.renderer, file.string(), error)) state.SkipWithError(error.c_str());
    std::error_code ec;
    state.counters["kb"] = static_cast<double>(std::filesystem::file_size(file, ec)) / 1024.0;
    std::filesystem::remove(file, ec);
}
BENCHMARK(BM_ScreenshotShippedLevel)->Unit(benchmark::kMillisecond);

void BM_WholeFrameLogicAndRender(benchmark::State& state) {
    ShippedLevel level;
    // The first tap starts the run, so the player moves and collides while it is measured (a long measurement
    // runs on past the end of the road into the fail panel).
    Engine::Input::FingerDown(0, {270.0f, 600.0f});
    level.rt->Step(1.0f / 60.0f);
    Engine::Input::FingerUp(0, {270.0f, 600.0f});
    for (auto _ : state) {
        level.rt->Step(1.0f / 60.0f);
        level.frame->Draw(level.rt->GetScene());
    }
}
BENCHMARK(BM_WholeFrameLogicAndRender)->Unit(benchmark::kMillisecond);

}  // namespace
