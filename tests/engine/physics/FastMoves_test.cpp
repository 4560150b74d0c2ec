// Triggers that a collider passes between two physics steps: however it was moved and however far, what
// it passed through is reported, enter before exit, in the order it met them, and the same run tells the
// same story at any frame rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Time.hpp"
#include "tests/engine/physics/PhysicsTestScene.hpp"

using namespace Engine;
using namespace PhysicsTest;
using Lines = std::vector<std::string>;

namespace {

class PhysicsFastMoveTest : public ::testing::Test, public PhysicsScene {
protected:
    // A thin wall of a trigger across the way (+Z) at `z`, listened to.
    GameObject& Gate(const std::string& name, float z, float depth = 0.2f) {
        GameObject& g = Object(name, Vector3(0, 0, z));
        Box(g, Vector3(4, 4, depth), true);
        Record(g);
        return g;
    }
    // A small kinematic ball at `z`.
    GameObject& Ball(const std::string& name, float z) {
        GameObject& b = Object(name, Vector3(0, 0, z));
        Body(b, BodyKind::Kinematic);
        Sphere(b, 0.3f);
        return b;
    }
};

TEST_F(PhysicsFastMoveTest, EveryWayOfMovingThroughAThinTriggerInOneStepIsAnEnterThenAnExit) {
    struct Case {
        const char* name;
        // Builds the mover at z = 0 (and anything it needs) and returns what moves it 10 units on.
        std::function<std::function<void()>(PhysicsScene&)> build;
        Lines heard;
    };
    const Case cases[] = {
        {"put there by game code",
         [](PhysicsScene& s) {
             GameObject& p = s.Object("P", Vector3(0.0f));
             Body(p, BodyKind::Kinematic);
             Sphere(p, 0.3f);
             return std::function<void()>([&p] { p.transform().SetPosition(Vector3(0, 0, 10)); });
         },
         {"T enter P", "T exit P"}},
        {"a kinematic body's move",
         [](PhysicsScene& s) {
             GameObject& p = s.Object("P", Vector3(0.0f));
             auto& body = Body(p, BodyKind::Kinematic);
             Sphere(p, 0.3f);
             return std::function<void()>([&body] { body.MovePosition(Vector3(0, 0, 10)); });
         },
         {"T enter P", "T exit P"}},
        {"a dynamic body's velocity",
         [](PhysicsScene& s) {
             GameObject& p = s.Object("P", Vector3(0.0f));
             auto& body = Body(p, BodyKind::Dynamic);
             Box(p, Vector3(0.5f));
             return std::function<void()>([&body] { body.SetVelocity(Vector3(0, 0, 500)); });
         },
         {"T enter P", "T exit P"}},
        {"a hand carried by its runner",
         [](PhysicsScene& s) {
             GameObject& runner = s.Object("Runner", Vector3(0.0f));
             Body(runner, BodyKind::Kinematic);
             GameObject& hand = s.Object("Hand", Vector3(1, 0, 0), &runner.transform());
             Sphere(hand, 0.2f);
             return std::function<void()>([&runner] { runner.transform().SetPosition(Vector3(0, 0, 10)); });
         },
         {"T enter Hand", "T exit Hand"}},
        {"a thrown hand, moved on its own under a still runner",
         [](PhysicsScene& s) {
             GameObject& runner = s.Object("Runner", Vector3(0.0f));
             Body(runner, BodyKind::Kinematic);
             GameObject& hand = s.Object("Hand", Vector3(0.0f), &runner.transform());
             Capsule(hand, 0.2f, 1.0f, CapsuleDirection::Z);
             return std::function<void()>([&hand] { hand.transform().SetLocalPosition(Vector3(0, 0, 10)); });
         },
         {"T enter Hand", "T exit Hand"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        GameObject& t = s.Object("T", Vector3(0, 0, 5));
        Box(t, Vector3(4, 4, 0.2f), true);
        Record(t);
        auto move = c.build(s);
        s.Step();
        ASSERT_TRUE(Journal().empty());
        move();
        s.Step();
        EXPECT_EQ(TakeJournal(), c.heard) << "both within the step that passed it";
        s.Step(3);
        EXPECT_TRUE(Journal().empty()) << "and nothing afterwards";
    }
}

TEST_F(PhysicsFastMoveTest, ATriggerThatSweepsPastAStillBodyIsHeardOnBothSides) {
    GameObject& door = Object("Door", Vector3(0, 0, -5));
    Body(door, BodyKind::Kinematic);
    Box(door, Vector3(4, 4, 0.2f), true);
    Record(door);
    GameObject& p = Object("P", Vector3(0.0f));
    Box(p, Vector3(0.5f));   // solid, no body: it hears through the door's body
    Record(p);
    Step();
    door.transform().SetPosition(Vector3(0, 0, 5));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"Door enter P", "P enter Door", "Door exit P", "P exit Door"}));
}

TEST_F(PhysicsFastMoveTest, TriggersPassedInOneStepAreMetInTheOrderOfTheWayEitherWay) {
    // Registered out of order, so that only the way can give the order.
    Gate("C", 6);
    Gate("A", 2);
    Gate("B", 4);
    GameObject& p = Ball("P", 0);
    Step();
    p.transform().SetPosition(Vector3(0, 0, 8));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"A enter P", "A exit P", "B enter P", "B exit P", "C enter P", "C exit P"}));
    p.transform().SetPosition(Vector3(0.0f));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"C enter P", "C exit P", "B enter P", "B exit P", "A enter P", "A exit P"}));
}

TEST_F(PhysicsFastMoveTest, LeavingAndEnteringInOneStepComeInTheOrderTheyHappened) {
    struct Case {
        const char* name;
        float secondFrom, secondTo;   // the second zone's extent along the way; the first spans -1..1
        float to;                     // where the ball (radius 0.3) goes from 0
        Lines heard;
    };
    const Case cases[] = {
        {"apart: out of the first, then into the second", 2.5f, 4.0f, 3.0f, {"First exit P", "Second enter P"}},
        {"overlapping: into the second before out of the first", 1.1f, 4.0f, 3.0f, {"Second enter P", "First exit P"}},
        {"out of the first and right through the second", 1.5f, 2.0f, 6.0f, {"Second enter P", "First exit P", "Second exit P"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        GameObject& second = s.Object("Second", Vector3(0, 0, (c.secondFrom + c.secondTo) / 2));
        Box(second, Vector3(4, 4, c.secondTo - c.secondFrom), true);
        Record(second);
        GameObject& first = s.Object("First", Vector3(0.0f));
        Box(first, Vector3(4, 4, 2), true);
        Record(first);
        GameObject& p = s.Object("P", Vector3(0.0f));
        Body(p, BodyKind::Kinematic);
        Sphere(p, 0.3f);
        s.Step();
        EXPECT_EQ(TakeJournal(), (Lines{"First enter P"}));
        p.transform().SetPosition(Vector3(0, 0, c.to));
        s.Step();
        EXPECT_EQ(TakeJournal(), c.heard);
    }
}

TEST_F(PhysicsFastMoveTest, ACallbackInsideAPassGetsTheRestOfItRightOrNothingOnceTheMoverIsGone) {
    struct Case {
        const char* name;
        std::function<void(Collider& mover)> onEnterA;
        Lines heard;
    };
    const Case cases[] = {
        // Disabled while passing: it left anyway, so the exit follows, once.
        {"the mover's collider is disabled", [](Collider& m) { m.SetEnabled(false); }, {"A enter P", "A exit P"}},
        // Destroyed: nobody hears of it again, not even the gate further on.
        {"the mover is destroyed", [](Collider& m) { Scene::Destroy(&m.gameObject()); }, {"A enter P"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        GameObject& a = s.Object("A", Vector3(0, 0, 2));
        Box(a, Vector3(4, 4, 0.2f), true);
        Record(a).onEnter = c.onEnterA;
        GameObject& b = s.Object("B", Vector3(0, 0, 4));
        Box(b, Vector3(4, 4, 0.2f), true);
        Record(b);
        GameObject& p = s.Object("P", Vector3(0.0f));
        Body(p, BodyKind::Kinematic);
        Sphere(p, 0.3f);
        s.Step();
        p.transform().SetPosition(Vector3(0, 0, 8));
        s.Step(3);
        EXPECT_EQ(TakeJournal(), c.heard);
    }
}

TEST_F(PhysicsFastMoveTest, AColliderThatAppearsSomewhereHasPassedNothingOnTheWayThere) {
    Gate("T", 5);
    GameObject& p = Ball("P", 0);
    Step();
    // Switched off, carried across, switched on: it appears at its new place.
    auto* sphere = p.GetComponent<SphereCollider>();
    sphere->SetEnabled(false);
    p.transform().SetPosition(Vector3(0, 0, 10));
    Step();
    sphere->SetEnabled(true);
    Step();
    // Nor does one made beyond the gate.
    Ball("Q", 10);
    Step();
    EXPECT_TRUE(Journal().empty());
}

TEST_F(PhysicsFastMoveTest, AFastBodyThatStopsPairsOnlyWithWhatIsNearItAgain) {
    Gate("T", 5);
    GameObject& p = Ball("P", 0);
    Step();
    EXPECT_EQ(world().LastStep().candidatePairs, 0u);
    p.transform().SetPosition(Vector3(0, 0, 10));
    Step();
    EXPECT_EQ(world().LastStep().candidatePairs, 1u) << "the way there crossed the gate";
    Step();
    EXPECT_EQ(world().LastStep().candidatePairs, 0u) << "standing beyond it, it no longer reaches back";
}

// Moves its object along +Z by speed × frame time, every frame, up to a stop.
class Runner : public Component {
public:
    float speed = 0.0f, stopAt = 0.0f;
    void Update() override {
        Vector3 p = transform().Position();
        p.z = std::min(stopAt, p.z + speed * Time::DeltaTime());
        transform().SetPosition(p);
    }
};

TEST_F(PhysicsFastMoveTest, TheSameRunHitsTheSameTriggersAtEveryFrameRateAndAcrossAHitch) {
    struct Rate {
        const char* name;
        float dt;
        int hitchAtFrame;   // one frame of a third of a second there; -1 for none
    };
    const Rate rates[] = {
        {"10 fps", 1.0f / 10, -1}, {"30 fps", 1.0f / 30, -1},   {"60 fps", 1.0f / 60, -1},
        {"144 fps", 1.0f / 144, -1}, {"60 fps with a hitch", 1.0f / 60, 20},
    };
    auto run = [](const Rate& rate) {
        PhysicsScene s;
        // Thin gates, two of them close together, and one beside the way that nobody touches.
        for (auto [name, z, x] : {std::tuple{"G1", 2.0f, 0.0f}, {"G2", 3.5f, 0.0f}, {"G3", 5.0f, 0.0f}, {"G4", 8.0f, 0.0f},
                                  {"G5", 8.4f, 0.0f}, {"Aside", 6.0f, 4.0f}}) {
            GameObject& g = s.Object(name, Vector3(x, 0, z));
            Box(g, Vector3(1.5f, 4, 0.1f), true);
            Record(g);
        }
        // A runner at 10 units/s and a hand flung ahead at 30.
        for (auto [name, speed, radius] : {std::tuple{"Runner", 10.0f, 0.4f}, {"Hand", 30.0f, 0.15f}}) {
            GameObject& o = s.Object(name, Vector3(0.0f));
            Body(o, BodyKind::Kinematic);
            Sphere(o, radius);
            auto& r = o.AddComponent<Runner>();
            r.speed = speed;
            r.stopAt = 12.0f;
        }
        int frame = 0;
        for (double t = 0.0; t < 2.0; ++frame) {
            const float dt = frame == rate.hitchAtFrame ? 1.0f / 3.0f : rate.dt;
            s.rt.Step(dt);
            t += dt;
        }
        // Each mover's own story: how the two interleave within a step depends on how long the step was.
        std::map<std::string, Lines> heard;
        for (const std::string& line : TakeJournal()) heard[line.substr(line.rfind(' ') + 1)].push_back(line);
        return heard;
    };
    const auto expected = run(rates[2]);
    ASSERT_EQ(expected.size(), 2u);
    // The runner is wider than the gap between the last two gates: it is in both for a moment.
    const Lines gates{"G1 enter Runner", "G1 exit Runner", "G2 enter Runner", "G2 exit Runner", "G3 enter Runner",
                      "G3 exit Runner",  "G4 enter Runner", "G5 enter Runner", "G4 exit Runner", "G5 exit Runner"};
    EXPECT_EQ(expected.at("Runner"), gates);
    for (const auto& rate : rates) {
        SCOPED_TRACE(rate.name);
        EXPECT_EQ(run(rate), expected);
    }
}

}  // namespace
