// Costs of the scene core: reading a content file, building and tearing down a template tree, freeing a
// level's worth of objects (destroyed one by one, or at once while each runs a routine), one frame over
// many components, and finding a few components among many.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/ContentJson.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"

namespace {

class BenchSpinner : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v) { v.Field("speed", &BenchSpinner::speed); }
    void Update() override { angle += speed * 0.016f; }
    float speed = 1.0f;
    float angle = 0.0f;
};
ORVANE_REGISTER_COMPONENT(BenchSpinner)

// Waits out the level in a routine, as a piece that pulses or counts down would.
class BenchWaiter : public Engine::Component {
public:
    void Start() override { StartRoutine(Wait()); }

private:
    Engine::Routine Wait() {
        for (;;) co_await Engine::WaitForSeconds{1000.0f};
    }
};

// A content folder with a 100-object template: a root with 9 children of 10 objects each (1 + 9 + 90).
std::filesystem::path BenchContent() {
    static std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("orvane-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "templates");
        std::ofstream(d / "project.json") << R"({"scenes": []})";
        std::string leaves;
        for (int i = 0; i < 10; ++i)
            leaves += std::string(i ? "," : "") + R"({"name": "Leaf", "transform": {"position": [1, 0, 0]},
                "components": [{"type": "BenchSpinner", "speed": 2}]})";
        std::string branches;
        for (int i = 0; i < 9; ++i)
            branches += std::string(i ? "," : "") + R"({"name": "Branch", "components": [{"type": "BenchSpinner"}], "children": [)" +
                        leaves + "]}";
        std::ofstream(d / "templates" / "Hundred.json") << R"({"name": "Root", "components": [{"type": "BenchSpinner"}], "children": [)" +
                                                                branches + "]}";
        return d;
    }();
    return dir;
}

void BM_InstantiateAndDestroy100ObjectTemplate(benchmark::State& state) {
    Engine::Content::SetRoot(BenchContent());
    Engine::Runtime rt;
    for (auto _ : state) {
        Engine::GameObject& obj = rt.GetScene().Instantiate("Hundred");
        Engine::Scene::Destroy(&obj);
        rt.GetScene().EndOfFrame();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_InstantiateAndDestroy100ObjectTemplate)->Unit(benchmark::kMicrosecond);

// A level torn down piece by piece: every object destroyed on its own in one frame, then freed at the end of
// it. Arguments: the number of objects, and whether they hang under one level object (1) or are scene roots (0).
void BM_FreeObjectsDestroyedOneByOne(benchmark::State& state) {
    Engine::Runtime rt;
    Engine::Scene& scene = rt.GetScene();
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<Engine::GameObject*> pieces;
    pieces.reserve(count);
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Transform* level = state.range(1) ? &scene.CreateGameObject("Level").transform() : nullptr;
        pieces.clear();
        for (size_t i = 0; i < count; ++i) pieces.push_back(&scene.CreateGameObject("Piece", level));
        state.ResumeTiming();
        for (Engine::GameObject* piece : pieces) Engine::Scene::Destroy(piece);
        scene.EndOfFrame();
        state.PauseTiming();
        if (level) Engine::Scene::Destroy(&level->gameObject());
        scene.EndOfFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FreeObjectsDestroyedOneByOne)
    ->ArgNames({"objects", "underLevel"})
    ->ArgsProduct({{20000, 200000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A level destroyed at once whose every piece runs a routine: each piece's routines stop as it goes.
void BM_FreeLevelWhosePiecesRunRoutines(benchmark::State& state) {
    Engine::Runtime rt;
    Engine::Scene& scene = rt.GetScene();
    for (auto _ : state) {
        state.PauseTiming();
        Engine::GameObject& level = scene.CreateGameObject("Level");
        for (int64_t i = 0; i < state.range(0); ++i) scene.CreateGameObject("Piece", &level.transform()).AddComponent<BenchWaiter>();
        rt.Step(1.0f / 60);
        state.ResumeTiming();
        Engine::Scene::Destroy(&level);
        scene.EndOfFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FreeLevelWhosePiecesRunRoutines)->Arg(20000)->Unit(benchmark::kMillisecond);

// Reading a template file the first time it is needed (every level file is read once, when it first loads).
void BM_ParseTheLargestShippedLevel(benchmark::State& state) {
    std::ifstream in(std::filesystem::path(ORVANE_SOURCE_DIR) / "content/templates/levels/Random2.json", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> errors;
    for (auto _ : state) {
        nlohmann::json doc;
        benchmark::DoNotOptimize(Engine::ParseContentJson(text, "templates/levels/Random2.json", doc, errors));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseTheLargestShippedLevel)->Unit(benchmark::kMicrosecond);

void BM_FrameOver10000UpdatingComponents(benchmark::State& state) {
    Engine::Runtime rt;
    for (int i = 0; i < 100; ++i) {
        auto& parent = rt.GetScene().CreateGameObject("Group");
        for (int j = 0; j < 100; ++j) rt.GetScene().CreateGameObject("Item", &parent.transform()).AddComponent<BenchSpinner>();
    }
    rt.Step(1.0f / 60);
    for (auto _ : state) rt.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOver10000UpdatingComponents)->Unit(benchmark::kMicrosecond);

// Asking for a rare kind in a full level, as the bots and the renderer do every frame: 50 of them among
// `range(0)` other components. The scene's kind list makes the cost follow the 50, not the level.
class BenchRare : public Engine::Component {};
void BM_FindTheFewAmongMany(benchmark::State& state) {
    Engine::Runtime rt;
    Engine::Scene& scene = rt.GetScene();
    const int others = static_cast<int>(state.range(0));
    for (int i = 0; i < others; ++i) {
        scene.CreateGameObject("Item").AddComponent<BenchSpinner>();
        if (i % (others / 50) == 0) scene.CreateGameObject("Rare").AddComponent<BenchRare>();
    }
    for (auto _ : state) benchmark::DoNotOptimize(scene.FindObjectsOfType<BenchRare>());
}
BENCHMARK(BM_FindTheFewAmongMany)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
