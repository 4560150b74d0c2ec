// Hand costs: one slap on the shipped content, digging (report, a hole, its first pick-up and a shockwave
// made from their templates, the flags cleared) and claimed by a target in range (report and shockwave only).
#include <benchmark/benchmark.h>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "game/arms/Hand.hpp"
#include "game/arms/HandEffect.hpp"
#include "game/arms/VoxHole.hpp"
#include "game/doors/HandLevelCollectable.hpp"
#include "game/player/Level.hpp"

using Game::Scripts::InGame::HandSystem::Hand;

namespace {

struct HandRig {
    HandRig() {
        Engine::Content::SetRoot(ORVANE_TEST_CONTENT_DIR);
        OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll();
        level = &rt.GetScene().CreateGameObject("Level").AddComponent<OrvaneGame::InGame::Level>();
        hand = rt.GetScene().Instantiate("hands/Hand5").GetComponent<Hand>();
        hand->transform().SetPosition(Engine::Vector3(0.0f, 0.5f, 10.0f));
        hand->SetCanInteract(true);
    }
    ~HandRig() { OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll(); }
    Engine::Runtime rt;
    OrvaneGame::InGame::Level* level = nullptr;
    Hand* hand = nullptr;
};

// A slap that digs: what every arm does once per turn of the wheel. The frame after clears what it made.
void BM_HandSlapDigs(benchmark::State& state) {
    HandRig rig;
    for (auto _ : state) {
        rig.hand->Hit();
        state.PauseTiming();
        for (auto* hole : rig.rt.GetScene().FindObjectsOfType<Game::Scripts::InGame::Player::VoxHole>())
            Engine::Scene::Destroy(&hole->gameObject());
        for (auto* effect : rig.rt.GetScene().FindObjectsOfType<Game::Scripts::InGame::HandSystem::HandEffect>())
            Engine::Scene::Destroy(&effect->gameObject());
        for (auto* pickUp : rig.rt.GetScene().FindObjectsOfType<Game::Scripts::InGame::HandLevelSystem::HandLevelCollectable>())
            Engine::Scene::Destroy(&pickUp->gameObject());
        rig.rt.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HandSlapDigs);

// A slap that a target in range claims: report and shockwave only.
void BM_HandSlapOnATarget(benchmark::State& state) {
    HandRig rig;
    for (auto _ : state) {
        rig.level->SetHasObject(true);
        rig.hand->Hit();
        state.PauseTiming();
        for (auto* effect : rig.rt.GetScene().FindObjectsOfType<Game::Scripts::InGame::HandSystem::HandEffect>())
            Engine::Scene::Destroy(&effect->gameObject());
        rig.rt.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HandSlapOnATarget);

}  // namespace
