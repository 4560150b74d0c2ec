// Trigger enter and exit as game objects hear them: who is told, when, and what happens when a callback
// destroys, disables or adds colliders.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/Log.hpp"
#include "tests/engine/physics/PhysicsTestScene.hpp"

using namespace Engine;
using namespace PhysicsTest;
using Lines = std::vector<std::string>;

namespace {

// Each test runs on a fresh fixture, which is itself the physics scene the unqualified calls act
// on. Recorders write lines of the form "listener event other" to a journal that is read the same
// way whichever scene the objects live in, so a test must drain it with TakeJournal before
// checking the next phase.
class PhysicsTriggerTest : public ::testing::Test, public PhysicsScene {
protected:
    // A trigger volume "T" at the origin (no body), listened to.
    GameObject& MakeTrigger(const std::string& name = "T", const Vector3& pos = Vector3(0.0f)) {
        // The box is 2 wide and centred, so at the default place it spans -1 to 1 on each axis;
        // the distances in the tests are chosen against that. Tests that need the callback hooks
        // fetch the recorder back with GetComponent.
        GameObject& t = Object(name, pos);
        Box(t, Vector3(2.0f), true);
        Record(t);
        return t;
    }
};

// The partner's side of a pair. T itself has no body in these cases, so the body must come from
// the partner, and whether the partner is a trigger makes no difference to heard.
struct PartnerCase {
    const char* name;
    bool partnerIsTrigger;
    BodyKind partnerBody;
    bool heard;
};

TEST_F(PhysicsTriggerTest, PairsNeedOneTriggerAndOneBody) {
    const PartnerCase cases[] = {
        {"solid with kinematic body", false, BodyKind::Kinematic, true},
        {"solid with dynamic body", false, BodyKind::Dynamic, true},
        {"trigger with kinematic body", true, BodyKind::Kinematic, true},
        {"solid without body", false, BodyKind::None, false},
        {"trigger without body", true, BodyKind::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene of its own for each case keeps the T and P of earlier cases out of the count.
        // The fixture's scene stays empty here.
        PhysicsScene s;
        GameObject& t = s.Object("T", Vector3(0.0f));
        Box(t, Vector3(2.0f), true);
        Record(t);
        // At z -10 the sphere reaches only to -9.5, well short of the box's face at -1, so the
        // first step sees both objects apart and the later enter must come from the move.
        GameObject& p = s.Object("P", Vector3(0, 0, -10));
        if (c.partnerBody != BodyKind::None) Body(p, c.partnerBody);
        Sphere(p, 0.5f, c.partnerIsTrigger);
        Record(p);
        s.Step();
        EXPECT_TRUE(Journal().empty());

        p.transform().SetPosition(Vector3(0, 0, 0.5f));
        s.Step();
        // Sorted, because the test does not fix which side hears first. It also drains the
        // journal, so the next check sees just what the following step adds.
        EXPECT_EQ(Sorted(TakeJournal()), c.heard ? Lines({"P enter T", "T enter P"}) : Lines{});
        s.Step();
        EXPECT_TRUE(Journal().empty()) << "staying inside is no new enter";

        p.transform().SetPosition(Vector3(0, 0, 10));
        s.Step();
        EXPECT_EQ(Sorted(TakeJournal()), c.heard ? Lines({"P exit T", "T exit P"}) : Lines{});
    }
}

TEST_F(PhysicsTriggerTest, ColliderOnAChildOfTheBodyIsHeardOnBothObjects) {
    MakeTrigger();
    GameObject& hand = Object("Hand", Vector3(0, 0, -10));
    Body(hand, BodyKind::Kinematic);
    Record(hand);
    // The finger sits at the hand's own spot, so bringing the hand to the origin carries the
    // finger's sphere into the trigger. The hand has the body but no collider, the finger the
    // reverse.
    GameObject& finger = Object("Finger", Vector3(0, 0, -10), &hand.transform());
    Sphere(finger, 0.3f);
    Record(finger);
    // A loose collider with no body anywhere above it is ignored.
    GameObject& loose = Object("Loose", Vector3(0, 0, -10));
    GameObject& looseChild = Object("LooseChild", Vector3(0, 0, -10), &loose.transform());
    Sphere(looseChild, 0.3f);
    Record(looseChild);
    Step();

    hand.transform().SetPosition(Vector3(0.0f));
    loose.transform().SetPosition(Vector3(0.0f));
    Step();
    // The trigger hears the child collider; the child and the body's object both hear the trigger.
    EXPECT_EQ(Sorted(TakeJournal()), (Lines{"Finger enter T", "Hand enter T", "T enter Finger"}));

    hand.transform().SetPosition(Vector3(0, 0, 10));
    Step();
    EXPECT_EQ(Sorted(TakeJournal()), (Lines{"Finger exit T", "Hand exit T", "T exit Finger"}));
}

// Pairs are kept per collider, not per body: two colliders against one trigger give two pairs, and
// each pair is told to both sides, which makes four lines. Sorting keeps duplicates, so the count
// is checked too.
TEST_F(PhysicsTriggerTest, TwoCollidersOfOneBodyEnterTwice) {
    MakeTrigger();
    GameObject& hand = Object("Hand", Vector3(0, 0, -10));
    Body(hand, BodyKind::Kinematic);
    Sphere(hand, 0.3f);
    Box(hand, Vector3(0.5f));
    Record(hand);
    Step();
    hand.transform().SetPosition(Vector3(0.0f));
    Step();
    EXPECT_EQ(Sorted(TakeJournal()), (Lines{"Hand enter T", "Hand enter T", "T enter Hand", "T enter Hand"}));
    hand.transform().SetPosition(Vector3(0, 0, 10));
    Step();
    EXPECT_EQ(Sorted(TakeJournal()), (Lines{"Hand exit T", "Hand exit T", "T exit Hand", "T exit Hand"}));
}

// The overlap has a trigger, a solid and a body, so it would be a valid pair if the two colliders
// did not share that body.
TEST_F(PhysicsTriggerTest, CollidersOfOneBodyNeverPairWithEachOther) {
    GameObject& runner = Object("Runner", Vector3(0.0f));
    Body(runner, BodyKind::Kinematic);
    Box(runner, Vector3(1.0f), true);
    Record(runner);
    GameObject& part = Object("Part", Vector3(0.0f), &runner.transform());
    Sphere(part, 1.0f);
    Record(part);
    Step(3);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(PhysicsTriggerTest, OnlyActiveEnabledComponentsHear) {
    GameObject& t = MakeTrigger();
    // A second recorder on the same object, so the single line expected below shows that enabling
    // is judged per component and not per object.
    auto& off = Record(t);
    off.SetEnabled(false);
    GameObject& p = Object("P", Vector3(0.0f));
    Body(p, BodyKind::Kinematic);
    Sphere(p, 0.5f);
    Step();
    // One recorder on T is enabled and hears; the disabled one does not.
    EXPECT_EQ(TakeJournal(), (Lines{"T enter P"}));
}

TEST_F(PhysicsTriggerTest, ExceptionInOneCallbackIsLoggedAndTheOtherSideStillHears) {
    LogCapture log;
    GameObject& t = MakeTrigger();
    auto& thrower = Record(t);
    // T now has two recorders, and this is the one that throws.
    thrower.onEnter = [](Collider&) { throw std::runtime_error("door jammed"); };
    GameObject& p = Object("P", Vector3(0.0f));
    Body(p, BodyKind::Kinematic);
    Sphere(p, 0.5f);
    Record(p);
    Step();
    // Both of T's recorders appear, so the throwing one had written its line before its hook ran,
    // and neither the other recorder nor P lost its call.
    EXPECT_EQ(Sorted(TakeJournal()), (Lines{"P enter T", "T enter P", "T enter P"}));
    EXPECT_TRUE(log.Contains("door jammed"));
}

TEST_F(PhysicsTriggerTest, CallbackDestroyingThePartnerStopsItsOtherPairsAndItsExit) {
    GameObject& t1 = MakeTrigger("T1");
    GameObject& t2 = MakeTrigger("T2");
    GameObject& hand = Object("Hand", Vector3(0.0f));
    Body(hand, BodyKind::Kinematic);
    Sphere(hand, 0.5f);
    Record(hand);
    // Runs while enters are still being delivered. Left alone, the step would give four lines, two
    // for each trigger; after the destroy the hand's own enter for T1 and both lines for T2 must
    // be dropped.
    t1.GetComponent<TriggerRecorder>()->onEnter = [](Collider& other) { Scene::Destroy(&other.gameObject()); };
    Step();
    // T1 hears first (registered first) and destroys the hand: nobody hears anything of it afterwards.
    EXPECT_EQ(TakeJournal(), (Lines{"T1 enter Hand"}));
    Step(5);   // the hand's memory is gone after the first frame; no exit may reach for it
    EXPECT_TRUE(Journal().empty());
    (void)t2;
}

TEST_F(PhysicsTriggerTest, CallbackDestroyingItsOwnObjectStopsThePartnerHearingIt) {
    GameObject& t = MakeTrigger();
    t.GetComponent<TriggerRecorder>()->onEnter = [&t](Collider&) { Scene::Destroy(&t); };
    GameObject& p = Object("P", Vector3(0.0f));
    Body(p, BodyKind::Kinematic);
    Sphere(p, 0.5f);
    Record(p);
    // The extra steps would bring out a late enter for P or an exit for the destroyed trigger.
    Step(3);
    EXPECT_EQ(TakeJournal(), (Lines{"T enter P"}));
}

TEST_F(PhysicsTriggerTest, CallbackDisablingThePartnerGivesOneExitAndReEnablingEntersAgain) {
    MakeTrigger("T1");
    MakeTrigger("T2");
    GameObject& hand = Object("Hand", Vector3(0.0f));
    Body(hand, BodyKind::Kinematic);
    auto& handCollider = Sphere(hand, 0.5f);
    Record(hand);
    // Disabling happens inside delivery, so the pair with T1 has been announced to T1 alone when
    // the hand goes out of play.
    Scene::Current()->FindGameObject("T1")->GetComponent<TriggerRecorder>()->onEnter = [](Collider& other) {
        other.SetEnabled(false);
    };
    Step();
    // Disabled before T2's enter was delivered: T2 never hears it, and so never hears an exit either.
    EXPECT_EQ(TakeJournal(), (Lines{"T1 enter Hand"}));
    Step();
    // The hand hears an exit from T1 although its own enter was cut off: once one side has heard
    // the enter, both sides get the exit.
    EXPECT_EQ(Sorted(TakeJournal()), (Lines{"Hand exit T1", "T1 exit Hand"}));
    Step();
    EXPECT_TRUE(Journal().empty());

    // With the hook still set, T1 would disable the hand again during delivery and the remaining
    // enters would be lost.
    Scene::Current()->FindGameObject("T1")->GetComponent<TriggerRecorder>()->onEnter = nullptr;
    handCollider.SetEnabled(true);
    Step();
    EXPECT_EQ(Sorted(TakeJournal()), (Lines{"Hand enter T1", "Hand enter T2", "T1 enter Hand", "T2 enter Hand"}));
}

// The collider ends up as it began, so comparing its enabled state or its overlaps at the two
// steps would show nothing. The toggle itself must be remembered, and the unsorted comparison also
// fixes the order: exit first, then enter.
TEST_F(PhysicsTriggerTest, DisableAndReEnableBetweenStepsIsAnExitThenAnEnter) {
    MakeTrigger();
    GameObject& p = Object("P", Vector3(0.0f));
    Body(p, BodyKind::Kinematic);
    auto& c = Sphere(p, 0.5f);
    Step();
    TakeJournal();
    c.SetEnabled(false);
    c.SetEnabled(true);
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"T exit P", "T enter P"}));
}

// P has a recorder too, but an inactive object is not called, so only T's line remains. Coming
// back counts as a new enter for both sides.
TEST_F(PhysicsTriggerTest, DeactivatedObjectLeavesAndOnlyTheOtherSideHears) {
    MakeTrigger();
    GameObject& p = Object("P", Vector3(0.0f));
    Body(p, BodyKind::Kinematic);
    Sphere(p, 0.5f);
    Record(p);
    Step();
    TakeJournal();
    p.SetActive(false);
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"T exit P"}));
    p.SetActive(true);
    Step();
    EXPECT_EQ(Sorted(TakeJournal()), (Lines{"P enter T", "T enter P"}));
}

// Unlike disabling, which gives T an exit, destroying the collider ends the pair silently, since
// an exit would have to hand over a collider that is going away. P and its body stay in the scene.
TEST_F(PhysicsTriggerTest, ColliderDestroyedBetweenStepsGivesNoCallback) {
    GameObject& t = MakeTrigger();
    GameObject& p = Object("P", Vector3(0.0f));
    Body(p, BodyKind::Kinematic);
    auto& c = Sphere(p, 0.5f);
    Step();
    TakeJournal();
    Scene::Destroy(&c);   // the component alone; freed at the end of this frame
    Step(3);
    EXPECT_TRUE(Journal().empty());

    // The trigger keeps working for others.
    GameObject& q = Object("Q", Vector3(0.0f));
    Body(q, BodyKind::Kinematic);
    Sphere(q, 0.5f);
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"T enter Q"}));
    (void)t;
}

TEST_F(PhysicsTriggerTest, CallbackAddingCollidersIsSafeAndTheNewOnesEnterNextStep) {
    GameObject& t = MakeTrigger();
    int spawned = 0;
    t.GetComponent<TriggerRecorder>()->onEnter = [&](Collider&) {
        // The 50 new spheres call this hook as well when they enter. Without the guard each of
        // them would spawn 50 more.
        if (spawned++ > 0) return;
        for (int i = 0; i < 50; ++i) {   // enough to make the world's tables grow mid-callback
            GameObject& n = Object("New", Vector3(0.0f));
            Body(n, BodyKind::Kinematic);
            Sphere(n, 0.2f);
        }
    };
    GameObject& p = Object("P", Vector3(0.0f));
    Body(p, BodyKind::Kinematic);
    Sphere(p, 0.5f);
    Step();
    // The spheres made during delivery already overlap T, but they must wait for the next step.
    EXPECT_EQ(TakeJournal(), (Lines{"T enter P"}));
    Step();
    // One line for each new sphere, from T's side, as the new objects have no recorders. They are
    // solid like P, so they form no pairs among themselves.
    EXPECT_EQ(TakeJournal().size(), 50u);
}

TEST_F(PhysicsTriggerTest, TurningATriggerSolidEndsItsPairs) {
    GameObject& t = MakeTrigger();
    GameObject& p = Object("P", Vector3(0.0f));
    Body(p, BodyKind::Kinematic);
    Sphere(p, 0.5f);
    Step();
    TakeJournal();
    // The flag is a plain field, so the world has to notice the change at the next step. Two
    // solids make no trigger pair, yet T still hears the exit of the pair it had.
    t.GetComponent<BoxCollider>()->isTrigger = false;
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"T exit P"}));
}

TEST_F(PhysicsTriggerTest, IgnoredLayerPairsDoNotTrigger) {
    GameObject& t = MakeTrigger();
    t.SetLayer(8);
    GameObject& p = Object("P", Vector3(0.0f));
    p.SetLayer(9);
    Body(p, BodyKind::Kinematic);
    Sphere(p, 0.5f);
    world().IgnoreLayerCollision(8, 9);
    // The layer pair has no order: it is set as (8, 9), read as (9, 8) and lifted below as (9, 8).
    EXPECT_TRUE(world().GetIgnoreLayerCollision(9, 8));
    Step(2);
    EXPECT_TRUE(Journal().empty());
    // Nothing has moved since, so lifting the rule alone must be enough to let the resting overlap
    // enter.
    world().IgnoreLayerCollision(9, 8, false);
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"T enter P"}));
}

TEST_F(PhysicsTriggerTest, TouchingCountsAsOverlapping) {
    MakeTrigger();   // box from -1 to 1
    GameObject& p = Object("P", Vector3(0, 0, 1.5f));
    Body(p, BodyKind::Kinematic);
    Sphere(p, 0.5f);   // reaches exactly z = 1
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"T enter P"}));
}

// The world skips shapes and bodies that did not change; every kind of change must still be seen.
TEST_F(PhysicsTriggerTest, ChangesToStillCollidersAndToBodiesAreSeenAtTheNextStep) {
    // Every change gets all four objects and uses those it needs.
    struct Case {
        const char* name;
        std::function<void(GameObject& zone, GameObject& zoneParent, GameObject& piece, GameObject& carrier)> change;
    };
    // The piece's sphere spans z 4.5 to 5.5 and the zone -1 to 1. Growing to 12 reaches 6, moving
    // the centre or the parent to 5 covers 4 to 6, and a parent scale of 12 reaches 12.
    const Case cases[] = {
        {"the zone grows", [](GameObject& z, GameObject&, GameObject&, GameObject&) { z.GetComponent<BoxCollider>()->size = Vector3(12.0f); }},
        {"the zone's centre moves", [](GameObject& z, GameObject&, GameObject&, GameObject&) { z.GetComponent<BoxCollider>()->center = Vector3(0, 0, 5); }},
        {"the zone's parent moves", [](GameObject&, GameObject& zp, GameObject&, GameObject&) { zp.transform().SetPosition(Vector3(0, 0, 5)); }},
        {"the zone's parent scales", [](GameObject&, GameObject& zp, GameObject&, GameObject&) { zp.transform().SetLocalScale(Vector3(12.0f)); }},
        {"the piece gets a body", [](GameObject&, GameObject&, GameObject& p, GameObject&) { Body(p, BodyKind::Kinematic); }},
        {"the piece moves under a body", [](GameObject&, GameObject&, GameObject& p, GameObject& c) { p.transform().SetParent(&c.transform()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        // A body-less zone (trigger) near a body-less piece: nothing yet. The carrier is a body elsewhere.
        GameObject& zoneParent = s.Object("ZoneParent", Vector3(0.0f));
        GameObject& zone = s.Object("Zone", Vector3(0.0f), &zoneParent.transform());
        Box(zone, Vector3(2.0f), true);
        Record(zone);
        GameObject& piece = s.Object("Piece", Vector3(0, 0, 5));
        Sphere(piece, 0.5f);
        GameObject& carrier = s.Object("Carrier", Vector3(0, 30, 0));
        Body(carrier, BodyKind::Kinematic);
        // The case's name steers the setup. In the "zone" cases the piece has its body from the
        // start, so the change to the zone is the only thing that can cause the enter; renaming a
        // case can alter what it tests.
        if (std::string(c.name).find("zone") != std::string::npos) Body(piece, BodyKind::Kinematic);
        // Two quiet steps let the world see everything unchanged once before the change comes.
        s.Step(2);
        ASSERT_TRUE(Journal().empty());
        c.change(zone, zoneParent, piece, carrier);
        // Gaining a body does not bring the piece any nearer, so the zone is grown to reach it.
        // The piece must keep its place when it is put under the carrier: at the carrier's height
        // of 30 it would be outside.
        if (std::string(c.name).find("piece") != std::string::npos) zone.GetComponent<BoxCollider>()->size = Vector3(12.0f);
        s.Step();
        EXPECT_EQ(TakeJournal(), (Lines{"Zone enter Piece"}));
    }
}

}  // namespace
