// Cost of the Camera phase: a state-driven rig of nine damped follow-and-aim cameras on a moving runner,
// mid-way through a blend (and through a blend that was interrupted), placing the main camera.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/camera/CameraSystem.hpp"
#include "engine/camera/StateDrivenCamera.hpp"
#include "engine/camera/VirtualCamera.hpp"

namespace {

struct CameraRig {
    Engine::Runtime rt;
    Engine::Transform* runner = nullptr;
    Engine::StateDrivenCamera* rig = nullptr;

    CameraRig() {
        Engine::Scene& scene = rt.GetScene();
        scene.CreateGameObject("Main Camera").AddComponent<Engine::Camera>().isMain = true;
        runner = &scene.CreateGameObject("Runner").transform();
        Engine::GameObject& rigObj = scene.CreateGameObject("Rig");
        rig = &rigObj.AddComponent<Engine::StateDrivenCamera>();
        rig->follow = runner;
        rig->lookAt = runner;
        // Long blends, so every measured phase has a blend in progress.
        rig->defaultBlendTime = 1e6f;
        for (int i = 0; i < 9; ++i) {
            std::string name = "State" + std::to_string(i);
            auto& cam = scene.CreateGameObject(name, &rigObj.transform()).AddComponent<Engine::VirtualCamera>();
            cam.followOffset = {static_cast<float>(i - 4), 6.0f, -10.0f - static_cast<float>(i)};
            cam.followDamping = 0.2f;
            cam.lookAtDamping = 0.1f;
            cam.fieldOfView = 50.0f + static_cast<float>(i);
            rig->states.push_back({name, Engine::Ref<Engine::VirtualCamera>(&cam)});
        }
        rt.Step(1.0f / 60);   // State0 cuts in; the frame time is now 1/60 s
    }
    void Advance() { runner->SetPosition(runner->Position() + Engine::Vector3(0.01f, 0.0f, 0.15f)); }
};

void BM_CameraPhaseNineCamerasBlending(benchmark::State& state) {
    CameraRig r;
    r.rig->SetState("State5");
    Engine::CameraSystem& system = *Engine::CameraSystem::Current();
    for (auto _ : state) {
        r.Advance();
        system.Tick();
    }
    if (!r.rig->IsBlending()) state.SkipWithError("the blend ended");
}
BENCHMARK(BM_CameraPhaseNineCamerasBlending)->Unit(benchmark::kMicrosecond);

void BM_CameraPhaseNineCamerasInterruptedBlend(benchmark::State& state) {
    CameraRig r;
    Engine::CameraSystem& system = *Engine::CameraSystem::Current();
    // Four switches in a row: the deepest nesting of blends the rig keeps.
    for (const char* s : {"State5", "State2", "State7", "State3", "State8"}) {
        r.rig->SetState(s);
        system.Tick();
    }
    for (auto _ : state) {
        r.Advance();
        system.Tick();
    }
    if (!r.rig->IsBlending()) state.SkipWithError("the blend ended");
}
BENCHMARK(BM_CameraPhaseNineCamerasInterruptedBlend)->Unit(benchmark::kMicrosecond);

}  // namespace
