// The trigger-road workload of the peer benchmark: our world must count exactly the enters and exits
// that the geometry gives when the hands' places are sampled after each move, worked out here from the
// boxes and spheres alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/TriggerRoad.hpp"

namespace {

using namespace TriggerRoad;

struct Counts {
    std::vector<int> enters, exits;   // per step, 1..kSteps
    double closest = 1.0;             // nearest any sample came to touching exactly (distance − radius)
};

// For every step, the areas each hand overlaps (sphere centre nearer than its radius to the box), and
// the events as differences between consecutive samples, starting from nothing.
Counts FromGeometry() {
    Counts c;
    std::vector<std::vector<int>> inside(kMovers);
    const double hx = kAreaSize.x / 2.0, hy = kAreaSize.y / 2.0, hz = kAreaSize.z / 2.0;
    for (int k = 1; k <= kSteps; ++k) {
        int enters = 0, exits = 0;
        for (int j = 0; j < kMovers; ++j) {
            const Engine::Vector3 p = HandAt(j, k - 1);   // where World::Step(k) puts it
            std::vector<int> now;
            const int first = std::max(0, static_cast<int>(std::floor(p.z - hz - kHandRadius)) - 1);
            const int last = std::min(kAreas - 1, static_cast<int>(std::ceil(p.z + hz + kHandRadius)) + 1);
            for (int i = first; i <= last; ++i) {
                const Engine::Vector3 a = AreaCenter(i);
                const double dx = std::max(std::fabs(double(p.x) - a.x) - hx, 0.0);
                const double dy = std::max(std::fabs(double(p.y) - a.y) - hy, 0.0);
                const double dz = std::max(std::fabs(double(p.z) - a.z) - hz, 0.0);
                const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
                c.closest = std::min(c.closest, std::fabs(d - kHandRadius));
                if (d < kHandRadius) now.push_back(i);
            }
            const std::vector<int>& before = inside[j];
            for (int i : now) enters += !std::binary_search(before.begin(), before.end(), i);
            for (int i : before) exits += !std::binary_search(now.begin(), now.end(), i);
            inside[j] = std::move(now);
        }
        c.enters.push_back(enters);
        c.exits.push_back(exits);
    }
    return c;
}

int Sum(const std::vector<int>& v) {
    int s = 0;
    for (int x : v) s += x;
    return s;
}

TEST(PhysicsTriggerRoadTest, SampledWorldCountsWhatTheGeometryGivesStepByStep) {
    const Counts expected = FromGeometry();
    // No sample lies so near a touch that float and double arithmetic could disagree about it (floats
    // near 3 are 2.4e-7 apart).
    ASSERT_GT(expected.closest, 1e-6);
    ASSERT_GT(Sum(expected.enters), 10000) << "the hands must cross plenty of areas";

    World road;
    Counts got;
    for (int k = 1; k <= kSteps; ++k) {
        const int64_t enters = road.enters, exits = road.exits;
        road.Step(k);
        got.enters.push_back(static_cast<int>(road.enters - enters));
        got.exits.push_back(static_cast<int>(road.exits - exits));
    }
    for (int k = 0; k < kSteps; ++k) {
        ASSERT_EQ(got.enters[k], expected.enters[k]) << "enters at step " << k + 1;
        ASSERT_EQ(got.exits[k], expected.exits[k]) << "exits at step " << k + 1;
    }
    EXPECT_EQ(road.world->LastStep().colliders, static_cast<size_t>(kAreas + kMovers));
}

// Swept, the same road adds only pairs met and left within one step, each as one enter and one exit.
TEST(PhysicsTriggerRoadTest, SweptWorldAddsOnlyPassesToTheSampledEvents) {
    const Counts sampled = FromGeometry();
    World road;
    road.world->SetContinuous(true);
    for (int k = 1; k <= kSteps; ++k) road.Step(k);
    const int64_t passes = road.enters - Sum(sampled.enters);
    EXPECT_GE(passes, 0);
    EXPECT_EQ(road.exits - Sum(sampled.exits), passes);
}

}  // namespace
