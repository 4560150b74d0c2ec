// Colliders that stand still are left alone by the steps until they change; every kind of change must
// still be seen at the next step, exactly as if every collider were re-read (which brute force does).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "PhysicsTestScene.hpp"

namespace {

using namespace Engine;
using namespace PhysicsTest;

// A road of still trigger zones and solid blocks with kinematic probes walking through; between steps the
// still ones are changed in every way game code can change them. Returns the journal of events.
std::vector<std::string> RunChangingRoad(PhysicsWorld::BroadPhaseMode mode, unsigned seed) {
    PhysicsScene s;
    s.world().SetBroadPhaseMode(mode);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(-3, 3), z(0, 40), size(0.5f, 3.0f);
    std::vector<GameObject*> still, probes;
    GameObject& holder = s.Object("Holder", Vector3(0.0f));
    for (int i = 0; i < 60; ++i) {
        GameObject& o = s.Object("S" + std::to_string(i), Vector3(x(rng), 0.5f, z(rng)), i % 5 == 0 ? &holder.transform() : nullptr);
        if (i % 3 == 0) PhysicsScene::Sphere(o, size(rng) * 0.5f, true);
        else PhysicsScene::Box(o, Vector3(size(rng)), i % 2 == 0);
        PhysicsScene::Record(o);
        still.push_back(&o);
    }
    for (int i = 0; i < 6; ++i) {
        GameObject& p = s.Object("P" + std::to_string(i), Vector3(x(rng), 0.5f, -2.0f));
        PhysicsScene::Sphere(p, 0.4f, i % 2 == 0);
        PhysicsScene::Body(p, BodyKind::Kinematic);
        PhysicsScene::Record(p);
        probes.push_back(&p);
    }
    for (int step = 0; step < 120; ++step) {
        for (size_t i = 0; i < probes.size(); ++i) {
            Transform& t = probes[i]->transform();
            t.SetPosition(t.Position() + Vector3(std::sin(step * 0.2f + i) * 0.3f, 0, 0.4f));
        }
        GameObject& o = *still[rng() % still.size()];
        switch (rng() % 9) {
            case 0: if (auto* b = o.GetComponent<BoxCollider>()) b->size = Vector3(size(rng)); break;
            case 1: if (auto* c = o.GetComponent<Collider>()) c->center = Vector3(x(rng) * 0.3f, 0, 0); break;
            case 2: if (auto* c = o.GetComponent<Collider>()) c->isTrigger = !c->isTrigger; break;
            case 3: o.SetLayer(o.Layer() == 0 ? 3 : 0); break;
            case 4: o.transform().SetPosition(Vector3(x(rng), 0.5f, z(rng))); break;
            case 5: holder.transform().SetPosition(Vector3(x(rng) * 0.5f, 0, z(rng) * 0.1f)); break;
            case 6: if (auto* c = o.GetComponent<Collider>()) c->SetEnabled(!c->Enabled()); break;
            case 7: if (auto* sp = o.GetComponent<SphereCollider>()) sp->radius = size(rng); break;
            default: s.world().IgnoreLayerCollision(0, 3, rng() % 2 == 0); break;
        }
        Journal().push_back("step " + std::to_string(step));
        s.Step();
    }
    return TakeJournal();
}

TEST(PhysicsStillCollidersTest, EveryChangeToAStillColliderIsSeenAsIfAllWereReRead) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto still = RunChangingRoad(PhysicsWorld::BroadPhaseMode::SortAndSweep, seed);
        auto all = RunChangingRoad(PhysicsWorld::BroadPhaseMode::BruteForce, seed);
        EXPECT_GT(still.size(), 120u + 100u) << "the road must produce plenty of events";
        EXPECT_EQ(still, all);
    }
}

class PhysicsStillColliderChangeTest : public ::testing::Test, public PhysicsScene {};

// A still pair stays entered without anyone re-reading it, and changes of the world's rules, of a body
// above and of a body's kind still reach it.
TEST_F(PhysicsStillColliderChangeTest, ChangesBesideTheColliderReachStillPairs) {
    GameObject& zone = Object("Zone", Vector3(0.0f));
    Box(zone, Vector3(2.0f), true);
    Record(zone);
    GameObject& block = Object("Block", Vector3(0.2f, 0, 0));
    Box(block, Vector3(1.0f));
    Record(block);
    Step(3);
    EXPECT_TRUE(Journal().empty()) << "neither has a body";
    // A body arrives on the block: the pair is watched now.
    Body(block, BodyKind::Kinematic);
    Step(3);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Zone enter Block", "Block enter Zone"}));
    // The rules change: their layers no longer meet.
    block.SetLayer(4);
    Step();
    world().IgnoreLayerCollision(0, 4);
    Step(2);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Zone exit Block", "Block exit Zone"}));
    world().IgnoreLayerCollision(0, 4, false);
    Step();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Zone enter Block", "Block enter Zone"}));
}

TEST_F(PhysicsStillColliderChangeTest, AStillBodyThatBecomesDynamicIsPushedOutOfWhatItStandsIn) {
    GameObject& wall = Object("Wall", Vector3(0.0f));
    Box(wall, Vector3(2.0f));
    GameObject& crate = Object("Crate", Vector3(0.5f, 0, 0));
    Box(crate, Vector3(1.0f));
    Rigidbody& body = Body(crate, BodyKind::Kinematic);
    Step(3);
    EXPECT_FLOAT_EQ(crate.transform().Position().x, 0.5f) << "kinematic: nothing pushes it";
    body.isKinematic = false;   // no gravity, no velocity: it moves only by the push
    Step(2);
    EXPECT_NEAR(crate.transform().Position().x, 1.5f, 1e-4f);
}

}  // namespace
