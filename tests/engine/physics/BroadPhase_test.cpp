// The sort-and-sweep broad phase agrees with testing every pair, through steps of motion, arrivals,
// departures and group changes; and a whole world gives the same trigger story either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/BroadPhase.hpp"
#include "tests/engine/physics/PhysicsTestScene.hpp"

using namespace Engine;
using namespace PhysicsTest;

namespace {

using Group = BroadPhase::Group;

// Takes its argument by value, so the caller's list keeps its own order. The two finders need not
// report pairs in the same order, so lists are compared as sorted copies. Sorting drops nothing,
// and a pair found twice stays twice.
std::vector<BroadPhase::Pair> SortedPairs(std::vector<BroadPhase::Pair> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A road of boxes: 60 units long, 6 wide, mostly small, a few long ones.
Bounds RandomBox(std::mt19937& rng) {
    std::uniform_real_distribution<float> x(-3, 3), y(0, 2), z(0, 60), size(0.2f, 2.0f), longSize(5, 30);
    Vector3 c(x(rng), y(rng), z(rng));
    // About one box in twenty draws its z size from 5..30 instead of 0.2..2, so some boxes overlap
    // many others along the road. e holds full sizes and is halved on the next line.
    Vector3 e(size(rng), size(rng), rng() % 20 == 0 ? longSize(rng) : size(rng));
    return Bounds::FromCenterExtents(c, e * 0.5f);
}

// Each step changes the boxes at random and then holds the sweep against brute force and Query
// against a plain loop. An error left behind by one step's updates can therefore show in a later
// one, and the trace names the step.
TEST(PhysicsBroadPhaseTest, SweepAgreesWithBruteForceStepAfterStep) {
    std::mt19937 rng(12345);
    BroadPhase bp;
    std::vector<BroadPhase::Handle> live;
    for (int i = 0; i < 400; ++i) live.push_back(bp.Add(RandomBox(rng), rng() % 5 == 0 ? Group::Body : Group::Fixed));

    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        for (BroadPhase::Handle h : live) {
            int roll = static_cast<int>(rng() % 100);
            Bounds b = bp.BoundsOf(h);
            // Bodies move every step, other boxes only on rolls 0 to 9. The z shift is jitter plus
            // 0.4, so between 0.1 and 0.7: always forward, at differing speeds, which makes boxes
            // overtake each other.
            if (bp.GroupOf(h) == Group::Body || roll < 10) b = b.Translated(Vector3(jitter(rng), 0, jitter(rng) + 0.4f));
            if (roll == 50) b = RandomBox(rng);   // teleported
            // Called for every live box, moved or not, so setting unchanged bounds is exercised as
            // well.
            bp.SetBounds(h, b);
            // Body and Fixed swap here, and a box that is Off becomes a Body too. Roll 53 is the
            // other way back from Off.
            if (roll == 51) bp.SetGroup(h, bp.GroupOf(h) == Group::Body ? Group::Fixed : Group::Body);
            if (roll == 52) bp.SetGroup(h, Group::Off);
            if (roll == 53 && bp.GroupOf(h) == Group::Off) bp.SetGroup(h, Group::Body);
        }
        // Arrivals and departures, with handles reused.
        for (int k = 0; k < 5; ++k) {
            size_t i = rng() % live.size();
            // The handle must leave the live list along with its box, or the next step would ask
            // for the bounds of a removed one. The last entry fills the hole, since order in the
            // list does not matter, and the Add below keeps the count at 400.
            bp.Remove(live[i]);
            live[i] = live.back();
            live.pop_back();
            live.push_back(bp.Add(RandomBox(rng), rng() % 2 ? Group::Body : Group::Fixed));
        }
        if (step == 30) {   // one box becomes NaN: it leaves until it is finite again
            // Set after the moves and arrivals, so this same step's comparison already meets the
            // NaN box. Shifting it later leaves it NaN; only a teleport (roll 50) gives it finite
            // bounds again.
            bp.SetBounds(live[0], Bounds{Vector3(std::numeric_limits<float>::quiet_NaN()), Vector3(0.0f)});
        }
        std::vector<BroadPhase::Pair> sweep, brute;
        bp.FindPairs(sweep);
        bp.FindPairsBruteForce(brute);
        ASSERT_EQ(sweep.size(), SortedPairs(sweep).size());
        auto s = SortedPairs(sweep);
        // In a sorted list equal pairs are neighbours, so one look at adjacent entries finds any
        // repeat.
        ASSERT_TRUE(std::adjacent_find(s.begin(), s.end()) == s.end()) << "a pair was reported twice";
        ASSERT_EQ(s, SortedPairs(brute));
        // Two empty lists would agree as well; this keeps the scene crowded enough for the
        // agreement to mean something.
        ASSERT_GT(brute.size(), 50u);

        // Queries agree with a plain filter too.
        Bounds region = Bounds::FromCenterExtents(Vector3(0, 1, step), Vector3(1.5f, 1, 2));
        std::vector<BroadPhase::Handle> found, expected;
        // The region's centre is at z = step, so over the 60 steps the query walks the whole road.
        // A handle reported twice would make the lists differ in length and fail the comparison.
        bp.Query(region, [&](BroadPhase::Handle h) { found.push_back(h); });
        // The expected answer comes from the live list alone. NaN is tested explicitly, so the
        // filter does not depend on what Intersects makes of it.
        for (BroadPhase::Handle h : live)
            if (bp.GroupOf(h) != Group::Off && bp.BoundsOf(h).Intersects(region) && !std::isnan(bp.BoundsOf(h).min.x))
                expected.push_back(h);
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(found, expected);
    }
}

TEST(PhysicsBroadPhaseTest, SmallMotionKeepsTheOrderAndCostsLittleToResort) {
    std::mt19937 rng(5);
    BroadPhase bp;
    std::vector<BroadPhase::Handle> hs;
    // Every tenth box is a Body, so the indices 0, 100, 200 and so on moved below are all bodies.
    for (int i = 0; i < 1000; ++i) hs.push_back(bp.Add(RandomBox(rng), i % 10 ? Group::Fixed : Group::Body));
    bp.Sort();
    EXPECT_TRUE(bp.LastSortWasFull()) << "a freshly built road is sorted in one go";
    // A handful of bodies creep forward: only they move in the order.
    for (int i = 0; i < 1000; i += 100) bp.SetBounds(hs[i], bp.BoundsOf(hs[i]).Translated(Vector3(0, 0, 0.1f)));
    bp.Sort();
    EXPECT_FALSE(bp.LastSortWasFull());
    // Ten boxes crept 0.1 forward, so the limit allows each about five moves on average, far from
    // the cost of sorting 1000 anew.
    EXPECT_LT(bp.LastSortMoves(), 50u);
}

// The same random scene, stepped with each broad phase, must tell the same story of enters and exits.
std::vector<std::string> RunScene(PhysicsWorld::BroadPhaseMode mode, PhysicsWorld::Stats& lastStats) {
    PhysicsScene s;
    // Chosen before any object exists, so the whole run uses one broad phase. The seed below is
    // fixed, so both runs build the same scene and differ only in this mode.
    s.world().SetBroadPhaseMode(mode);
    std::mt19937 rng(777);
    std::uniform_real_distribution<float> x(-4, 4), z(0, 80), size(0.3f, 2.5f), angle(0, 360);
    std::vector<GameObject*> movers;
    for (int i = 0; i < 300; ++i) {
        GameObject& o = s.Object("O" + std::to_string(i), Vector3(x(rng), 0.5f, z(rng)));
        // Each object turns about y, and about one in four is tilted about z too, so the shapes
        // are rarely aligned with the axes.
        o.transform().SetEulerAngles(Vector3(0, angle(rng), rng() % 4 == 0 ? angle(rng) : 0));
        bool trigger = rng() % 3 == 0;
        switch (rng() % 3) {
            case 0: PhysicsScene::Box(o, Vector3(size(rng), size(rng), size(rng)), trigger); break;
            case 1: PhysicsScene::Sphere(o, size(rng) * 0.5f, trigger); break;
            default:
                PhysicsScene::Capsule(o, size(rng) * 0.3f, size(rng) * 2, static_cast<CapsuleDirection>(rng() % 3), trigger);
        }
        if (rng() % 6 == 0) {
            PhysicsScene::Body(o, BodyKind::Kinematic);
            // Only these objects are moved by hand below. The pointers are used while the scene s
            // is still alive.
            movers.push_back(&o);
        }
        PhysicsScene::Record(o);
    }
    for (int step = 0; step < 80; ++step) {
        for (size_t i = 0; i < movers.size(); ++i) {
            Transform& t = movers[i]->transform();
            // Each mover weaves sideways with its own phase, i, and goes 0.3 forward a step, 24
            // units over the 80 steps, so pairs keep forming and parting.
            t.SetPosition(t.Position() + Vector3(std::sin(step * 0.1f + i) * 0.2f, 0, 0.3f));
        }
        // The markers tie each event to its step: one reported a step late changes the journal
        // even if the order of events stays the same.
        Journal().push_back("step " + std::to_string(step));
        s.Step();
    }
    lastStats = s.world().LastStep();
    // Taking the journal also empties it, so the second run starts without the first one's lines.
    return TakeJournal();
}

TEST(PhysicsBroadPhaseTest, WorldTellsTheSameTriggerStoryWithEitherBroadPhase) {
    PhysicsWorld::Stats sweepStats, bruteStats;
    auto sweep = RunScene(PhysicsWorld::BroadPhaseMode::SortAndSweep, sweepStats);
    auto brute = RunScene(PhysicsWorld::BroadPhaseMode::BruteForce, bruteStats);
    // 80 lines are the step markers, so more than 200 must be real enters and exits.
    EXPECT_GT(sweep.size(), 80u + 200u) << "the scene must produce plenty of events";
    EXPECT_EQ(sweep, brute);
    // These counts cover the last step only. Equal candidates show that the broad phases agree
    // before the exact shape tests, not just in the events that come out.
    EXPECT_EQ(sweepStats.candidatePairs, bruteStats.candidatePairs);
    EXPECT_EQ(sweepStats.triggerPairs, bruteStats.triggerPairs);
}

}  // namespace
