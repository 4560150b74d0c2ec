// Cost of one physics step on a level-sized road: 2,000 colliders (mostly static road, walls and columns,
// 300 trigger volumes, a runner with hands and a few falling pieces), with the broad phase and, for
// comparison, with every pair tested; the same road a hundred times as long, where only what moves may
// cost anything; the peer engine's trigger-road workload. Also the queries the touch system and hands make.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "bench/TriggerRoad.hpp"

namespace {

using namespace Engine;

// Counts what it hears, as a detector would.
class BenchDetector : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
    int enters = 0, exits = 0;
};

struct Road {
    static constexpr int kColliders = 2000;

    // Two colliders per unit of road, whatever its length.
    explicit Road(PhysicsWorld::BroadPhaseMode mode, int colliders = kColliders)
        : length(static_cast<float>(colliders) / 2.0f) {
        world = &rt.Service<PhysicsWorld>();
        world->SetBroadPhaseMode(mode);
        Scene& scene = rt.GetScene();
        std::mt19937 rng(2024);
        std::uniform_real_distribution<float> across(-2.5f, 2.5f), along(0.0f, length), unit(0.0f, 1.0f);
        int count = 0;
        auto box = [&](const char* name, Vector3 pos, Vector3 size, bool trigger) -> GameObject& {
            GameObject& o = scene.CreateGameObject(name);
            o.transform().SetPosition(pos);
            auto& c = o.AddComponent<BoxCollider>();
            c.size = size;
            c.isTrigger = trigger;
            ++count;
            return o;
        };
        // The road itself: pieces of 10 units.
        for (int i = 0; i < colliders / 20; ++i) box("Road", Vector3(0, -0.5f, i * 10.0f + 5.0f), Vector3(6, 1, 10), false);
        // 15 % trigger volumes: doors, zones, buttons; each with a detector.
        for (int i = 0; i < colliders * 3 / 20; ++i) {
            GameObject& t = box("Zone", Vector3(across(rng), 1, along(rng)), Vector3(2 + 2 * unit(rng), 2, 1 + unit(rng)), true);
            t.AddComponent<BenchDetector>();
        }
        // The runner: a kinematic body with a solid capsule and a trigger range in front; six hands.
        runner = &scene.CreateGameObject("Runner");
        runner->transform().SetPosition(Vector3(0, 1, 0));
        runner->AddComponent<Rigidbody>().isKinematic = true;
        auto& cap = runner->AddComponent<CapsuleCollider>();
        cap.radius = 0.4f;
        cap.height = 2.0f;
        runner->AddComponent<BenchDetector>();
        count += 1;
        GameObject& range = scene.CreateGameObject("Range", &runner->transform());
        range.transform().SetLocalPosition(Vector3(0, 0, 4));
        auto& rc = range.AddComponent<BoxCollider>();
        rc.size = Vector3(6, 2, 8);
        rc.isTrigger = true;
        ++count;
        for (int i = 0; i < 6; ++i) {
            GameObject& hand = scene.CreateGameObject("Hand", &runner->transform());
            hand.transform().SetLocalPosition(Vector3(std::cos(i * 1.05f) * 1.5f, std::sin(i * 1.05f) * 1.5f, 0.5f));
            hand.AddComponent<Rigidbody>().isKinematic = true;
            auto& s = hand.AddComponent<SphereCollider>();
            s.radius = 0.3f;
            s.isTrigger = true;
            hands.push_back(&hand);
            ++count;
        }
        // A few loose pieces falling onto the road and resting there.
        for (int i = 0; i < 6; ++i) {
            GameObject& p = box("Piece", Vector3(across(rng), 2 + i, 20.0f + i * 7.0f), Vector3(0.5f), false);
            p.AddComponent<Rigidbody>();
        }
        // The rest: static walls, columns and obstacles, solid.
        while (count < colliders) {
            if (count % 3 == 0) {
                GameObject& o = scene.CreateGameObject("Column");
                o.transform().SetPosition(Vector3(across(rng), 0.5f, along(rng)));
                o.AddComponent<SphereCollider>().radius = 0.4f;
                ++count;
            } else {
                box("Wall", Vector3(across(rng), 0.5f, along(rng)), Vector3(0.5f + unit(rng), 1, 0.5f), false);
            }
        }
        // Settle the first sort and the falling pieces.
        for (int i = 0; i < 100; ++i) world->Step(0.02f);
    }

    // The runner goes forward `stride` units a step (10 units/s at 0.2) and its hands wheel around it.
    void Advance(float stride = 0.2f) {
        ++frame;
        Vector3 p = runner->transform().Position() + Vector3(std::sin(frame * 0.05f) * 0.05f, 0, stride);
        if (p.z > length - 20.0f) p.z = 0.0f;
        runner->transform().SetPosition(p);
        for (size_t i = 0; i < hands.size(); ++i) {
            float a = frame * 0.2f + static_cast<float>(i) * 1.05f;
            hands[i]->transform().SetLocalPosition(Vector3(std::cos(a) * 1.5f, std::sin(a) * 1.5f, 0.5f + std::sin(a) * 0.5f));
        }
    }

    float length;
    Runtime rt;
    PhysicsWorld* world = nullptr;
    GameObject* runner = nullptr;
    std::vector<GameObject*> hands;
    int frame = 0;
};

void StepBench(benchmark::State& state, PhysicsWorld::BroadPhaseMode mode, float stride = 0.2f,
               int colliders = Road::kColliders) {
    Road road(mode, colliders);
    for (auto _ : state) {
        road.Advance(stride);
        road.world->Step(0.02f);
    }
    const auto& s = road.world->LastStep();
    state.counters["colliders"] = static_cast<double>(s.colliders);
    state.counters["candidates"] = static_cast<double>(s.candidatePairs);
    state.counters["triggerPairs"] = static_cast<double>(s.triggerPairs);
}

void BM_PhysicsStep_Road2000_SortAndSweep(benchmark::State& state) {
    StepBench(state, PhysicsWorld::BroadPhaseMode::SortAndSweep);
}
BENCHMARK(BM_PhysicsStep_Road2000_SortAndSweep)->Unit(benchmark::kMicrosecond);

// Every step as long a move as a third of a second at 10 units/s: what it sweeps past is tested on the way.
void BM_PhysicsStep_Road2000_LongMovesEveryStep(benchmark::State& state) {
    StepBench(state, PhysicsWorld::BroadPhaseMode::SortAndSweep, 10.0f / 3.0f);
}
BENCHMARK(BM_PhysicsStep_Road2000_LongMovesEveryStep)->Unit(benchmark::kMicrosecond);

// A road a hundred times as long: the still colliders must cost nothing per step.
void BM_PhysicsStep_Road200000(benchmark::State& state) {
    StepBench(state, PhysicsWorld::BroadPhaseMode::SortAndSweep, 0.2f, 200000);
}
BENCHMARK(BM_PhysicsStep_Road200000)->Unit(benchmark::kMicrosecond);

// The peer engine's workload: 2,000 still trigger boxes, 50 spheres put somewhere new before every step.
// Runs the 3,000 steps over and over; the events counted are those of the last full run.
void BM_PhysicsStep_PeerTriggerRoad(benchmark::State& state) {
    auto road = std::make_unique<TriggerRoad::World>();
    int k = 0;
    int64_t enters = 0, exits = 0;
    for (auto _ : state) {
        if (k == TriggerRoad::kSteps) {
            enters = road->enters;
            exits = road->exits;
            state.PauseTiming();
            road = std::make_unique<TriggerRoad::World>();
            k = 0;
            state.ResumeTiming();
        }
        road->Step(++k);
    }
    state.counters["enters"] = static_cast<double>(enters);
    state.counters["exits"] = static_cast<double>(exits);
}
BENCHMARK(BM_PhysicsStep_PeerTriggerRoad)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_Road2000_BruteForce(benchmark::State& state) {
    StepBench(state, PhysicsWorld::BroadPhaseMode::BruteForce);
}
BENCHMARK(BM_PhysicsStep_Road2000_BruteForce)->Unit(benchmark::kMicrosecond);

// The first step after a level of 2,000 colliders was built: every shape read, one full sort.
void BM_PhysicsFirstStepAfterLevelLoad_Road2000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<Runtime>();
        PhysicsWorld& world = rt->Service<PhysicsWorld>();
        for (int i = 0; i < Road::kColliders; ++i) {
            GameObject& o = rt->GetScene().CreateGameObject("Wall");
            o.transform().SetPosition(Vector3(static_cast<float>(i % 5) - 2.0f, 0.5f, static_cast<float>((i * 7919) % 1000)));
            o.AddComponent<BoxCollider>();
        }
        state.ResumeTiming();
        world.Step(0.02f);
        state.PauseTiming();   // tearing the level down is not part of it
        rt.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhysicsFirstStepAfterLevelLoad_Road2000)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_SphereCastAll_AlongRoad2000(benchmark::State& state) {
    Road road(PhysicsWorld::BroadPhaseMode::SortAndSweep);
    size_t hits = 0;
    for (auto _ : state) {
        auto h = Physics::SphereCastAll(Vector3(0, 0.5f, 100), 1.0f, Vector3(0, 0, 1), 30.0f);
        hits = h.size();
        benchmark::DoNotOptimize(h.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_SphereCastAll_AlongRoad2000)->Unit(benchmark::kMicrosecond);

void BM_Raycast_TouchRayIntoRoad2000(benchmark::State& state) {
    Road road(PhysicsWorld::BroadPhaseMode::SortAndSweep);
    RaycastHit hit;
    for (auto _ : state) {
        // From a camera above and behind, down into the road ahead.
        bool got = Physics::Raycast(Vector3(0, 8, 90), glm::normalize(Vector3(0.1f, -0.6f, 1.0f)), Physics::Infinity,
                                    Physics::AllLayers, hit);
        benchmark::DoNotOptimize(got);
    }
}
BENCHMARK(BM_Raycast_TouchRayIntoRoad2000)->Unit(benchmark::kMicrosecond);

}  // namespace
