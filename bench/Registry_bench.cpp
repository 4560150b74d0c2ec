// Object registry costs: the collider-to-component lookup that trigger detectors make on every contact,
// registering and unregistering (every enable and disable), and reading a tracked list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "framework/helpers/OrvaneObjectListTracker.hpp"

using OrvaneCore::Helpers::IOrvaneObject;
using OrvaneCore::Helpers::OrvaneObjectHelper;
using OrvaneCore::Helpers::OrvaneObjectListTracker;

namespace {

class BenchHand : public Engine::Component, public IOrvaneObject {
public:
    Engine::InstanceId InstanceID() const override { return _id; }
    void SetInstanceID(Engine::InstanceId id) override { _id = id; }
    void Awake() override { _id = gameObject().GetInstanceID(); }
    void OnEnable() override { OrvaneObjectHelper::AddObj<BenchHand>(*this); }
    void OnDisable() override { OrvaneObjectHelper::RemoveObj<BenchHand>(*this); }

private:
    Engine::InstanceId _id = 0;
};

// N registered hands, and their ids in a shuffled order so lookups do not walk memory in sequence.
struct Rig {
    explicit Rig(int n) {
        OrvaneObjectHelper::ClearAll();
        for (int i = 0; i < n; ++i) {
            auto& hand = rt.GetScene().CreateGameObject("Hand").AddComponent<BenchHand>();
            hands.push_back(&hand);
            ids.push_back(hand.InstanceID());
        }
        std::shuffle(ids.begin(), ids.end(), std::mt19937(42));
    }
    ~Rig() { OrvaneObjectHelper::ClearAll(); }
    Engine::Runtime rt;
    std::vector<BenchHand*> hands;
    std::vector<Engine::InstanceId> ids;
};

void BM_RegistryLookupHit(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        BenchHand* found = nullptr;
        benchmark::DoNotOptimize(OrvaneObjectHelper::TryToGetObj<BenchHand>(rig.ids[i], found));
        benchmark::DoNotOptimize(found);
        if (++i == rig.ids.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegistryLookupHit)->Arg(10)->Arg(1000)->Arg(100000);

void BM_RegistryLookupMiss(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    // Ids of objects that exist but are not registered under this key (the ground, a wall, ...).
    std::vector<Engine::InstanceId> misses;
    for (Engine::InstanceId id : rig.ids) misses.push_back(id + 1);
    size_t i = 0;
    for (auto _ : state) {
        BenchHand* found = nullptr;
        benchmark::DoNotOptimize(OrvaneObjectHelper::TryToGetObj<BenchHand>(misses[i], found));
        if (++i == misses.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegistryLookupMiss)->Arg(1000);

// For scale: the standard hash map holding the same id -> pointer pairs (no liveness check).
void BM_StdUnorderedMapLookup(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    std::unordered_map<Engine::InstanceId, BenchHand*> map;
    for (BenchHand* h : rig.hands) map.emplace(h->InstanceID(), h);
    size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(rig.ids[i]);
        benchmark::DoNotOptimize(it);
        if (++i == rig.ids.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StdUnorderedMapLookup)->Arg(1000);

// One disable and enable of a registered object: RemoveObj and AddObj with their events.
void BM_RegistryRemoveAndAdd(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        BenchHand& h = *rig.hands[i];
        OrvaneObjectHelper::RemoveObj<BenchHand>(h);
        OrvaneObjectHelper::AddObj<BenchHand>(h);
        if (++i == rig.hands.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegistryRemoveAndAdd)->Arg(1000);

// A tracker read with nothing pending, as a per-frame "pick a target" would do.
void BM_TrackerCurrentList(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    OrvaneObjectListTracker<BenchHand> tracker;
    for (auto _ : state) benchmark::DoNotOptimize(tracker.CurrentList().data());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrackerCurrentList)->Arg(100)->Arg(1000);

}  // namespace
