// One frame of the wheel of arms: twelve arms with hands turning (each scrubbing its slap and slapping once
// per turn) while fifty targets stand in range and the nearest is looked for.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "game/arms/Arm.hpp"
#include "game/arms/ArmCatalog.hpp"
#include "game/arms/Hand.hpp"
#include "game/arms/HandCatalog.hpp"
#include "game/arms/PlayerArmManager.hpp"
#include "game/arms/PlayerRotator.hpp"
#include "game/player/Level.hpp"
#include "game/player/detectors/RangeDetector.hpp"

namespace {

using Game::Scripts::InGame::ArmSystem::ArmCatalog;
using Game::Scripts::InGame::ArmSystem::ArmLevelData;
using Game::Scripts::InGame::HandSystem::HandCatalog;
using Game::Scripts::InGame::HandSystem::HandData;
using Game::Scripts::InGame::Utility::PlayerArmManager;

struct Wheel {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvane-bench-arms-" + std::to_string(::getpid()));
    std::unique_ptr<Engine::Runtime> rt;

    void Write(const std::string& relative, const std::string& text) {
        auto path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    Wheel(int arms, int targets) {
        std::filesystem::remove_all(dir);
        Write("project.json", R"({"productName":"Bench","version":"1.0.0","scenes":[]})");
        Write("templates/hands/Hand1.json", R"({"name": "Hand1", "components": [{"type": "Hand", "level": 1}]})");
        Write("templates/arms/Arm1.json", R"({"name": "Arm1", "components": [{"type": "Arm", "level": 1,
            "handRoot": {"path": "HandRoot", "component": "Transform"}}], "children": [{"name": "HandRoot"}]})");
        Engine::Content::SetRoot(dir);
        OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll();
        OrvaneCore::Managers::Singleton::ResetAll();
        rt = std::make_unique<Engine::Runtime>();
        Engine::Scene& scene = rt->GetScene();
        scene.CreateGameObject("Level").AddComponent<OrvaneGame::InGame::Level>();

        auto handCatalog = std::make_shared<HandCatalog>();
        handCatalog->handDataDict.Add(1, HandData{5.0f, {"hands/Hand1"}});
        auto armCatalog = std::make_shared<ArmCatalog>();
        armCatalog->armLevelDataDict.Add(1, ArmLevelData{{"arms/Arm1"}});

        auto& obj = scene.CreateGameObject("Ring");
        obj.SetActive(false);
        auto& wheel = scene.CreateGameObject("Wheel", &obj.transform());
        auto& ray = scene.CreateGameObject("RaySource", &obj.transform());
        auto& rotator = obj.AddComponent<Game::Scripts::InGame::Utility::PlayerRotator>();
        rotator.targetTransform.Reset(&wheel.transform());
        auto& detector = ray.AddComponent<Game::Scripts::InGame::Utility::RangeDetector>();
        auto& ring = obj.AddComponent<PlayerArmManager>();
        ring.armCount = arms;
        ring.armHolder.Reset(&wheel.transform());
        ring.playerRotator.Reset(&rotator);
        ring.fullRotateDuration = 2.0f;
        ring.raySource.Reset(&ray.transform());
        ring.rangeDetector.Reset(&detector);
        ring.armCatalog = armCatalog;
        ring.handCatalog = handCatalog;
        ring.Init();
        obj.SetActive(true);
        for (const auto& arm : ring.currentArms) {
            arm->handCatalog = handCatalog;
            auto& h = scene.Instantiate("hands/Hand1");
            arm->AddHand(*h.GetComponent<Game::Scripts::InGame::HandSystem::Hand>(), true);
        }
        for (int i = 0; i < targets; ++i) {
            auto& t = scene.CreateGameObject("Target").transform();
            t.SetPosition(Engine::Vector3(static_cast<float>(i % 5) - 2.0f, 0.0f, 2.0f + 0.4f * static_cast<float>(i)));
            ring.AddRangeObj(t);
        }
        ring.SetDisableMovement(false);
        rt->Step(1.0f / 60.0f);
    }
    ~Wheel() {
        rt.reset();
        OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_ArmWheelFrame(benchmark::State& state) {
    Wheel w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) w.rt->Step(1.0f / 60.0f);
    state.SetLabel(std::to_string(state.range(0)) + " arms, " + std::to_string(state.range(1)) + " targets");
}
BENCHMARK(BM_ArmWheelFrame)->Args({12, 50})->Unit(benchmark::kMicrosecond);

}  // namespace
