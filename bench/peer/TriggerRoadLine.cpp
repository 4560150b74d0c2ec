// The trigger-road workload, timed the way the peer engine's benchmark times it (the 3,000 steps after
// the world is built) and printed in the same one-line form, so scripts/peer-bench can set the two side
// by side.
#include <chrono>
#include <cstdio>

#include "bench/TriggerRoad.hpp"

int main() {
    TriggerRoad::World road;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 1; k <= TriggerRoad::kSteps; ++k) road.Step(k);
    const auto end = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(end - start).count() / TriggerRoad::kSteps;
    std::printf("orvane triggers: steps=%d areas=%d movers=%d enters=%lld exits=%lld us_per_step=%.2f\n",
                TriggerRoad::kSteps, TriggerRoad::kAreas, TriggerRoad::kMovers, static_cast<long long>(road.enters),
                static_cast<long long>(road.exits), us);
    return 0;
}
