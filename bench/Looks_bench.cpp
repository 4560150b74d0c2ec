// One picture of the busiest shipped level on SDL's software renderer at 540×960 (the path screenshots and
// headless runs use), with the sky, clouds, hills, banks, scenery and soft shadows: at the start line, and
// two seconds into the run with the figure among the level's objects. The busiest level is the one whose
// start picture holds the most triangles, so the choice follows the levels as designers change them (and
// not how the renderer groups triangles into pieces).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "ShippedGame.hpp"
#include "app/render/FrameRenderer.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/services/Screen.hpp"
#include "framework/core/Singleton.hpp"
#include "game/flow/LevelManager.hpp"

namespace {

using OrvaneCore::Managers::Singleton;

// The measured picture, out of line so that an instruction count can take it alone
// (valgrind --tool=callgrind --toggle-collect='*DrawMeasuredPicture*').
[[gnu::noinline]] void DrawMeasuredPicture(Render::FrameRenderer& frame, const Engine::Scene& scene) { frame.Draw(scene); }

struct SoftwarePicture {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<Render::FrameRenderer> frame = std::make_unique<Render::FrameRenderer>(renderer, surface);
    ~SoftwarePicture() {
        frame.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_RenderBusiestLevel(benchmark::State& state) {
    Engine::Audio::UseNullDevice();
    Engine::Screen::SetSize(540, 960);
    Bench::ShippedGame game("looks");
    SoftwarePicture picture;
    auto levels = Singleton::Get<OrvaneGame::Managers::LevelManager>();
    if (!levels || levels->LevelList().empty()) {
        state.SkipWithError("no level list in the game scene");
        return;
    }
    int busiest = 0, mostVertices = -1;
    for (int i = 0; i < static_cast<int>(levels->LevelList().size()); ++i) {
        levels->LoadLevel(i);
        game.Step(3);
        picture.frame->Draw(game.rt->GetScene());
        if (picture.frame->World().LastStats().vertices > mostVertices) {
            mostVertices = picture.frame->World().LastStats().vertices;
            busiest = i;
        }
    }
    levels->LoadLevel(busiest);
    game.Step(30);
    if (state.range(0) == 1) {
        game.Tap();
        game.Step(120);
    }
    picture.frame->Draw(game.rt->GetScene());   // glyphs and gradients made once, as in a running game
    for (auto _ : state) DrawMeasuredPicture(*picture.frame, game.rt->GetScene());
    state.counters["level_index"] = busiest;
    state.counters["items"] = picture.frame->World().LastStats().items;
    state.counters["draw_calls"] = picture.frame->World().LastStats().drawCalls;
}
BENCHMARK(BM_RenderBusiestLevel)->Arg(0)->Arg(1)->ArgName("running")->Unit(benchmark::kMillisecond);

}  // namespace
