// One frame of the wheel of arms: twelve shipped arms with their hands turning (each scrubbing its slap clip
// and slapping once per turn) while fifty targets stand in range and the nearest is looked for.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "game/arms/ArmCatalog.hpp"
#include "game/arms/HandCatalog.hpp"
#include "game/arms/PlayerArmManager.hpp"
#include "game/arms/PlayerRotator.hpp"
#include "game/player/Level.hpp"
#include "game/player/detectors/RangeDetector.hpp"

namespace {

using Game::Scripts::InGame::Utility::PlayerArmManager;

// Builds the whole wheel and warms it up in the constructor, so the benchmark only has to step it.
// The runtime is held by pointer so that it can be made after the content root is set and the
// shared state cleared, and destroyed before the last clearing.
struct Wheel {
    std::unique_ptr<Engine::Runtime> rt;

    Wheel(int arms, int targets) {
        Engine::Content::SetRoot(ORVANE_TEST_CONTENT_DIR);
        // The benchmark library may enter the function several times while it settles the
        // iteration count, so each wheel first clears the state held outside the runtime.
        OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll();
        OrvaneCore::Managers::Singleton::ResetAll();
        rt = std::make_unique<Engine::Runtime>();
        Engine::Scene& scene = rt->GetScene();
        scene.CreateGameObject("Level").AddComponent<OrvaneGame::InGame::Level>();

        auto& obj = scene.CreateGameObject("Ring");
        // The ring stays inactive while its components are added and wired together. It is
        // switched on only after Init, when every reference, number and catalog is in place.
        obj.SetActive(false);
        auto& wheel = scene.CreateGameObject("Wheel", &obj.transform());
        wheel.transform().SetLocalPosition(Engine::Vector3(0.0f, 0.9f, 0.0f));
        auto& ray = scene.CreateGameObject("RaySource", &obj.transform());
        auto& rotator = obj.AddComponent<Game::Scripts::InGame::Utility::PlayerRotator>();
        rotator.targetTransform.Reset(&wheel.transform());
        auto& detector = ray.AddComponent<Game::Scripts::InGame::Utility::RangeDetector>();
        auto& ring = obj.AddComponent<PlayerArmManager>();
        ring.armCount = arms;
        ring.armDistance = 1.3f;
        ring.armHolder.Reset(&wheel.transform());
        ring.playerRotator.Reset(&rotator);
        // Two seconds a turn matches the 120 warm-up steps of 1/60 s below; change one and the
        // other must follow for the warm-up to remain a whole turn.
        ring.fullRotateDuration = 2.0f;
        ring.raySource.Reset(&ray.transform());
        ring.rangeDetector.Reset(&detector);
        // The shipped arms: each with its animator, limb and a hand of its level.
        ring.armCatalog = Engine::Content::LoadAsset<Game::Scripts::InGame::ArmSystem::ArmCatalog>("arms/ArmCatalog");
        ring.handCatalog = Engine::Content::LoadAsset<Game::Scripts::InGame::HandSystem::HandCatalog>("hands/HandCatalog");
        ring.Init();
        obj.SetActive(true);
        for (int i = 0; i < targets; ++i) {
            auto& t = scene.CreateGameObject("Target").transform();
            // Targets stand in five columns, x from -2 to 2, each 0.4 further along z than the one
            // before. Target 7 is at x 0, z 4.8, and target 49 at x 2, z 21.6, so no two coincide.
            t.SetPosition(Engine::Vector3(static_cast<float>(i % 5) - 2.0f, 0.0f, 2.0f + 0.4f * static_cast<float>(i)));
            ring.AddRangeObj(t);
        }
        // Movement is enabled once all targets are registered, so the warm-up runs under the same
        // load as the measured frames.
        ring.SetDisableMovement(false);
        for (int i = 0; i < 120; ++i) rt->Step(1.0f / 60.0f);   // a whole turn: every arm has slapped once
    }
    ~Wheel() {
        // Members are destroyed after the destructor's body, so without this reset the runtime
        // would outlive the clearing on the next line.
        rt.reset();
        OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll();
    }
};

void BM_ArmWheelFrame(benchmark::State& state) {
    // The arguments are arms, then targets. Building and warming up happen before the loop and are
    // not timed.
    Wheel w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) w.rt->Step(1.0f / 60.0f);
    state.SetLabel(std::to_string(state.range(0)) + " arms, " + std::to_string(state.range(1)) + " targets");
}
BENCHMARK(BM_ArmWheelFrame)->Args({12, 50})->Unit(benchmark::kMicrosecond);

}  // namespace
