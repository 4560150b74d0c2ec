// Dynamic and kinematic bodies stepped by a real runtime: falling and resting, forces by mode, explosions,
// torque, constraints, and refusal of values that would poison the simulation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/services/Log.hpp"
#include "tests/engine/physics/PhysicsTestScene.hpp"

using namespace Engine;
using namespace PhysicsTest;

namespace {

// The length of one physics step in seconds that the expected values are built on. It has to equal
// the step that Step() really runs, or the exact velocity checks below fail.
constexpr float kDt = 0.02f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Deriving from PhysicsScene lets a test call Object, Box or Step directly on the fixture's own
// scene. Tests that walk a table of cases build a separate PhysicsScene for each case, so bodies
// left from one case cannot touch those of the next.
class PhysicsBodyTest : public ::testing::Test, public PhysicsScene {
protected:
    // A free body without gravity at `pos`, with a small box collider.
    Rigidbody& FreeBody(const Vector3& pos = Vector3(0.0f), float mass = 1.0f) {
        GameObject& o = Object("Body", pos);
        Rigidbody& b = Body(o, BodyKind::Dynamic);
        b.mass = mass;
        // With angular drag left on, a spin would fade within the step and the torque tests could
        // not expect exact values.
        b.angularDrag = 0.0f;
        Box(o, Vector3(0.5f));
        return b;
    }
    // Static ground: a 40 x 1 x 40 box whose top face is at y = 0.
    GameObject& Ground() {
        GameObject& g = Object("Ground", Vector3(0, -0.5f, 0));
        Box(g, Vector3(40, 1, 40));
        return g;
    }
};

TEST_F(PhysicsBodyTest, FreeFallFollowsTheFixedStep) {
    GameObject& o = Object("Crate", Vector3(0, 10, 0));
    Rigidbody& b = o.AddComponent<Rigidbody>();
    Box(o, Vector3(1.0f));
    Step(10);
    // Semi-implicit Euler: after n steps v = -g·n·dt and the drop is g·dt²·n(n+1)/2.
    EXPECT_NEAR(b.Velocity().y, -9.81f * 10 * kDt, 1e-4f);
    // 55 is 10 * 11 / 2, so the drop is about 0.216. Moving by the old velocity instead of the new
    // one would give 45 and a drop of about 0.177, far outside the tolerance, so this pins the
    // order: velocity first, then position.
    EXPECT_NEAR(o.transform().Position().y, 10.0f - 9.81f * kDt * kDt * 55.0f, 1e-4f);
    EXPECT_FLOAT_EQ(o.transform().Position().x, 0.0f);
}

struct RestCase {
    const char* name;
    int shape;   // 0 box 1 x 1 x 1, 1 sphere r 0.5, 2 capsule r 0.25 h 2 upright, 3 capsule lying along Z
    // Height of the body's centre at rest on a top face at y = 0, which is half its vertical
    // extent. The capsule's height of 2 includes its round ends, so upright it rests at 1.0, and
    // lying down only its radius of 0.25 counts.
    float restY;
};

TEST_F(PhysicsBodyTest, DynamicBodiesFallAndRestOnStaticGround) {
    const RestCase cases[] = {
        {"box", 0, 0.5f},
        {"sphere", 1, 0.5f},
        {"upright capsule", 2, 1.0f},
        {"lying capsule", 3, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        GameObject& g = s.Object("Ground", Vector3(0, -0.5f, 0));
        // The helpers work on the object they are given, so the fixture's Box also serves an
        // object that lives in the case's own scene.
        Box(g, Vector3(40, 1, 40));
        // Starting away from the origin in X and Z makes any sideways drift during the fall or the
        // landing show up in the checks below.
        GameObject& o = s.Object("Piece", Vector3(1, 4, 2));
        Rigidbody& b = o.AddComponent<Rigidbody>();
        switch (c.shape) {
            case 0: Box(o, Vector3(1.0f)); break;
            case 1: Sphere(o, 0.5f); break;
            case 2: Capsule(o, 0.25f, 2.0f, CapsuleDirection::Y); break;
            default: Capsule(o, 0.25f, 2.0f, CapsuleDirection::Z); break;
        }
        s.Step(150);   // three seconds: long fallen, long settled
        Vector3 p = o.transform().Position();
        EXPECT_NEAR(p.y, c.restY, 0.01f);
        EXPECT_NEAR(p.x, 1.0f, 1e-4f);
        EXPECT_NEAR(p.z, 2.0f, 1e-4f);
        // One step of gravity adds 9.81 * 0.02 = 0.196, which passes, while two steps' worth,
        // 0.392, would not. A resting body must therefore lose its downward speed at each contact
        // rather than gather it.
        EXPECT_LT(std::fabs(b.Velocity().y), 0.25f) << "only one step of gravity may remain";
        float before = p.y;
        s.Step(50);
        EXPECT_NEAR(o.transform().Position().y, before, 1e-3f) << "resting means staying";
    }
}

TEST_F(PhysicsBodyTest, BodiesRestOnKinematicSolidsButFallThroughTriggersAndOtherDynamicBodies) {
    GameObject& platform = Object("Platform", Vector3(0, -0.5f, 0));
    Body(platform, BodyKind::Kinematic);
    Box(platform, Vector3(4, 1, 4));
    GameObject& zone = Object("Zone", Vector3(5, 0, 0));
    // The last argument makes the box a trigger, so it takes part without holding anything up.
    Box(zone, Vector3(4, 1, 4), true);
    GameObject& onPlatform = Object("A", Vector3(0, 3, 0));
    onPlatform.AddComponent<Rigidbody>();
    Sphere(onPlatform, 0.5f);
    GameObject& inZone = Object("B", Vector3(5, 3, 0));
    inZone.AddComponent<Rigidbody>();
    Sphere(inZone, 0.5f);
    Step(100);
    EXPECT_NEAR(onPlatform.transform().Position().y, 0.5f, 0.01f);
    // Nothing solid lies below the zone. A free fall of 100 steps drops about 19.8 and ends near y
    // = -16.8, so -5 leaves a wide margin while still ruling out any support.
    EXPECT_LT(inZone.transform().Position().y, -5.0f);
    EXPECT_NEAR(platform.transform().Position().y, -0.5f, 1e-6f) << "the kinematic body is not moved";
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedVz;   // after one step, mass 2, input 10 along Z
};

TEST_F(PhysicsBodyTest, ForceModesChangeVelocityAsTheirNamesSay) {
    // The four results are 0.1, 0.2, 5 and 10. They all differ, so no mode can pass by behaving
    // like another: only Force and Impulse divide by the mass of 2, and only Force and
    // Acceleration are scaled by the step time.
    const ForceCase cases[] = {
        {"Force", ForceMode::Force, 10.0f / 2.0f * kDt},
        {"Acceleration", ForceMode::Acceleration, 10.0f * kDt},
        {"Impulse", ForceMode::Impulse, 10.0f / 2.0f},
        {"VelocityChange", ForceMode::VelocityChange, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        GameObject& o = s.Object("Piece", Vector3(0.0f));
        Rigidbody& b = Body(o, BodyKind::Dynamic);
        b.mass = 2.0f;
        Sphere(o, 0.5f);
        b.AddForce(Vector3(0, 0, 10), c.mode);
        // AddForce only gathers the push; the velocity changes when the step applies it.
        EXPECT_EQ(b.Velocity(), Vector3(0.0f)) << "forces wait for the physics step";
        s.Step();
        EXPECT_NEAR(b.Velocity().z, c.expectedVz, 1e-5f);
        // The first step already moves the body by its new velocity, so an impulse giving 5 shifts
        // it by 5 * 0.02 = 0.1.
        EXPECT_NEAR(o.transform().Position().z, c.expectedVz * kDt, 1e-6f);
        s.Step();
        EXPECT_NEAR(b.Velocity().z, c.expectedVz, 1e-5f) << "applied once, not every step";
    }
}

TEST_F(PhysicsBodyTest, ImpulseOnAPieceTurnedDynamicInTheSameFrameIsKept) {
    GameObject& o = Object("Piece", Vector3(0.0f));
    Rigidbody& b = Body(o, BodyKind::Kinematic);
    Box(o, Vector3(1.0f), true);
    Step();
    // What a knocked-out wall piece does: become dynamic and solid, then get pushed forward.
    b.isKinematic = false;
    o.GetComponent<BoxCollider>()->isTrigger = false;
    // The order matters: a push given while the body is still kinematic is dropped, so isKinematic
    // has to be cleared first. The change must count at once, without waiting for a step in
    // between.
    b.AddForce(Vector3(0, 0, 6), ForceMode::Impulse);
    Step();
    EXPECT_NEAR(b.Velocity().z, 6.0f, 1e-5f);
}

struct ExplosionCase {
    const char* name;
    Vector3 bodyAt;
    float radius;
    float upwards;
    Vector3 expectedV;   // impulse of 10 on mass 1
};

TEST_F(PhysicsBodyTest, ExplosionPushesAwayWithLinearFalloff) {
    // Length of (0, 1, 3), the direction from a blast centre lowered by the upwards modifier of 1
    // to the body at z = 3. Only the direction uses the lowered centre. The strength still comes
    // from the real distance, 10 * (1 - 3 / 5) = 4.
    const float s10 = std::sqrt(10.0f);
    const ExplosionCase cases[] = {
        {"at 3 of radius 5", {0, 0, 3}, 5.0f, 0.0f, {0, 0, 10 * 0.4f}},
        {"lifted by the upwards modifier", {0, 0, 3}, 5.0f, 1.0f, Vector3(0, 1, 3) / s10 * 4.0f},
        {"outside the radius", {0, 0, 6}, 5.0f, 0.0f, {0, 0, 0}},
        {"radius 0 is full force anywhere", {0, 0, -50}, 0.0f, 0.0f, {0, 0, -10}},
        {"at the centre goes straight up", {0, 0, 0}, 5.0f, 0.0f, {0, 10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        GameObject& o = s.Object("Piece", c.bodyAt);
        Rigidbody& b = Body(o, BodyKind::Dynamic);
        Sphere(o, 0.5f);
        // Distance counts to the body's position, not to the surface of its sphere: at z = 3 the
        // strength is 4, where the near surface at 2.5 would give 5. At distance 0 there is no
        // direction to push along, so up is used at full strength.
        b.AddExplosionForce(10.0f, Vector3(0.0f), c.radius, c.upwards, ForceMode::Impulse);
        s.Step();
        EXPECT_NEAR(b.Velocity().x, c.expectedV.x, 1e-4f);
        EXPECT_NEAR(b.Velocity().y, c.expectedV.y, 1e-4f);
        EXPECT_NEAR(b.Velocity().z, c.expectedV.z, 1e-4f);
    }
}

TEST_F(PhysicsBodyTest, TorqueTurnsTheBodyAboutItsAxis) {
    Rigidbody& b = FreeBody(Vector3(0.0f), 2.0f);
    b.AddTorque(Vector3(0, 4, 0), ForceMode::Impulse);
    Step();
    // The body's mass stands in for its moment of inertia, so 4 / 2 = 2 radians per second
    // whatever the size of the box.
    EXPECT_NEAR(b.AngularVelocity().y, 2.0f, 1e-5f);
    // One step at the new spin turns the body by 2 * 0.02 = 0.04 radians, about 2.3 degrees.
    Quaternion expected = Math::AngleAxis(2.0f * kDt * Math::Rad2Deg, Math::Up);
    EXPECT_LT(Math::Angle(b.transform().Rotation(), expected), 0.01f);
    // Spin is capped at the body's maximum angular velocity.
    b.AddTorque(Vector3(0, 1000, 0), ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(glm::length(b.AngularVelocity()), b.MaxAngularVelocity(), 1e-4f);
}

// A push at the centre only moves the body; the same push off-centre also spins it by its lever arm.
TEST_F(PhysicsBodyTest, AForceAtAPointPushesAndSpinsByItsLeverArm) {
    Rigidbody& centre = FreeBody(Vector3(0.0f), 2.0f);
    Rigidbody& off = FreeBody(Vector3(5.0f, 0.0f, 0.0f), 2.0f);
    centre.useGravity = off.useGravity = false;
    centre.AddForceAtPosition(Vector3(0, 0, -4), Vector3(0.0f), ForceMode::Impulse);
    // The point is given in world space. Taking away the body's position (5, 0, 0) leaves a lever
    // arm of 0.5 straight up.
    off.AddForceAtPosition(Vector3(0, 0, -4), Vector3(5.0f, 0.5f, 0.0f), ForceMode::Impulse);
    Step();
    EXPECT_NEAR(centre.Velocity().z, -2.0f, 1e-5f);
    // The push goes through the body's position, so the lever arm is zero and no spin at all may
    // appear.
    EXPECT_EQ(centre.AngularVelocity(), Vector3(0.0f));
    EXPECT_NEAR(off.Velocity().z, -2.0f, 1e-5f);
    // (0, 0.5, 0) x (0, 0, -4) = (-2, 0, 0), over the mass of 2.
    EXPECT_NEAR(off.AngularVelocity().x, -1.0f, 1e-5f);
    EXPECT_NEAR(off.AngularVelocity().y, 0.0f, 1e-5f);
}

TEST_F(PhysicsBodyTest, ConstraintsHoldAgainstForcesGravityAndPushOut) {
    Ground();
    GameObject& o = Object("Piece", Vector3(0, 3, 0));
    Rigidbody& b = o.AddComponent<Rigidbody>();
    Box(o, Vector3(1.0f));
    b.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY |
                    RigidbodyConstraints::FreezeRotation;
    // The same push goes along all three axes, but only Z is free, so only that part may show.
    b.AddForce(Vector3(5, 5, 5), ForceMode::VelocityChange);
    b.AddTorque(Vector3(3, 3, 3), ForceMode::VelocityChange);
    Step(20);
    Vector3 p = o.transform().Position();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f) << "gravity cannot pull along a frozen axis";
    // 5 * 0.02 * 20 = 2: the free axis moves at full speed, untouched by the frozen ones.
    EXPECT_NEAR(p.z, 5.0f * kDt * 20, 1e-3f);
    EXPECT_EQ(b.AngularVelocity(), Vector3(0.0f));
    EXPECT_LT(Math::Angle(o.transform().Rotation(), Quaternion(1, 0, 0, 0)), 1e-3f);

    // A body frozen along Y that starts inside the ground is not lifted out along Y either.
    GameObject& stuck = Object("Stuck", Vector3(5, 0, 0));
    Rigidbody& sb = stuck.AddComponent<Rigidbody>();
    sb.constraints = RigidbodyConstraints::FreezePositionY;
    // Centred at y = 0, the box reaches 0.5 into the ground, whose top is at 0. Up is the shortest
    // way out, and that is the frozen axis.
    Box(stuck, Vector3(1.0f));
    Step(5);
    EXPECT_FLOAT_EQ(stuck.transform().Position().y, 0.0f);
}

TEST_F(PhysicsBodyTest, DragSlowsAndZeroDragKeepsSpeed) {
    Rigidbody& b = FreeBody();
    b.drag = 1.0f;
    b.SetVelocity(Vector3(0, 0, 10));
    Step();
    // Drag divides the speed by 1 + drag * dt, giving 10 / 1.02 = 9.804. Multiplying by 1 - drag *
    // dt would give 9.8, which the tolerance tells apart. The divided form cannot turn the
    // velocity around, however large the drag.
    EXPECT_NEAR(b.Velocity().z, 10.0f / (1.0f + kDt), 1e-4f);
    b.drag = 0.0f;
    Step(10);
    EXPECT_NEAR(b.Velocity().z, 10.0f / (1.0f + kDt), 1e-4f);
}

TEST_F(PhysicsBodyTest, KinematicBodiesIgnoreGravityAndForcesAndFollowMovePosition) {
    GameObject& o = Object("Hand", Vector3(0, 2, 0));
    Rigidbody& b = o.AddComponent<Rigidbody>();
    b.isKinematic = true;
    Sphere(o, 0.5f);
    b.AddForce(Vector3(0, 0, 100), ForceMode::Impulse);
    Step(5);
    EXPECT_EQ(o.transform().Position(), Vector3(0, 2, 0));
    b.MovePosition(Vector3(1, 2, 3));
    EXPECT_EQ(o.transform().Position(), Vector3(0, 2, 0)) << "moves at the step";
    Step();
    EXPECT_EQ(o.transform().Position(), Vector3(1, 2, 3));
    // Switching back to dynamic does not release what was dropped while kinematic.
    b.isKinematic = false;
    // With gravity off, any velocity after the step could only come from the impulse given while
    // the body was kinematic.
    b.useGravity = false;
    Step();
    EXPECT_EQ(b.Velocity(), Vector3(0.0f));
}

TEST_F(PhysicsBodyTest, SleepingBodyWaitsUntilWoken) {
    GameObject& o = Object("Piece", Vector3(0, 5, 0));
    Rigidbody& b = o.AddComponent<Rigidbody>();
    Box(o, Vector3(1.0f));
    b.Sleep();
    Step(10);
    EXPECT_EQ(o.transform().Position(), Vector3(0, 5, 0));
    EXPECT_TRUE(b.IsSleeping());
    // A zero impulse adds no speed but still wakes the body, so the fall that follows comes from
    // gravity alone.
    b.AddForce(Vector3(0.0f), ForceMode::Impulse);
    EXPECT_FALSE(b.IsSleeping());
    Step(10);
    EXPECT_LT(o.transform().Position().y, 5.0f);
}

TEST_F(PhysicsBodyTest, NonFiniteInputIsRefusedAndNeverReachesTheBody) {
    LogCapture log;
    Rigidbody& b = FreeBody();
    // Unlike AddForce, SetVelocity takes effect at once, so the value can be read back before any
    // step.
    b.SetVelocity(Vector3(0, 0, 1));
    b.SetVelocity(Vector3(kNaN, 0, 0));
    b.AddForce(Vector3(0, kNaN, 0), ForceMode::Impulse);
    b.AddTorque(Vector3(0, 0, std::numeric_limits<float>::infinity()));
    b.AddExplosionForce(kNaN, Vector3(0.0f), 5.0f);
    b.MovePosition(Vector3(kNaN));
    b.SetAngularVelocity(Vector3(kNaN));
    EXPECT_EQ(b.Velocity(), Vector3(0, 0, 1));
    // One error for each of the six refused calls above.
    EXPECT_EQ(log.Errors().size(), 6u);
    // Forces and moves wait for the step, so a bad value that had been stored would only show
    // itself here.
    Step();
    EXPECT_TRUE(Finite(b.transform().Position()));
    EXPECT_NEAR(b.Velocity().z, 1.0f, 1e-6f);

    // A velocity that overflows in the step stops the body instead of spreading infinities.
    log.Clear();
    // 3e38 is still below the largest float, about 3.4e38, so each call is accepted. Only their
    // sum, 6e38, overflows to infinity, and that happens inside the step.
    b.AddForce(Vector3(0, 0, 3e38f), ForceMode::VelocityChange);
    b.AddForce(Vector3(0, 0, 3e38f), ForceMode::VelocityChange);
    Step();
    EXPECT_EQ(b.Velocity(), Vector3(0.0f));
    EXPECT_TRUE(Finite(b.transform().Position()));
    EXPECT_TRUE(log.Contains("non-finite"));
}

TEST_F(PhysicsBodyTest, SenselessMassAndDragAreReplacedWithAWarning) {
    LogCapture log;
    Rigidbody& b = FreeBody();
    b.mass = 0.0f;
    b.AddForce(Vector3(0, 0, 3), ForceMode::Impulse);   // as if the mass were 1
    b.drag = -5.0f;                                       // as if it were 0
    Step();
    // Had the drag of -5 been used as it stands, the speed would have grown to 3 / (1 - 0.1) =
    // 3.33.
    EXPECT_NEAR(b.Velocity().z, 3.0f, 1e-5f);
    b.mass = kNaN;
    b.AddForce(Vector3(0, 0, 3), ForceMode::Impulse);
    Step(3);
    // The NaN mass also counts as 1, so the second impulse adds 3 to the 3 already there.
    EXPECT_NEAR(b.Velocity().z, 6.0f, 1e-5f);
    // Four steps ran with a bad mass and a bad drag. Zero and NaN mass count as the same kind of
    // problem, so one warning for mass and one for drag remain.
    EXPECT_EQ(log.Warnings().size(), 2u) << "one warning per kind of problem, not one per step";
}

TEST_F(PhysicsBodyTest, ZeroAndNegativeSizesAndScalesNeverProduceNaN) {
    LogCapture log;
    // Ground scaled flat to nothing, a mirrored crate with a negative size, a zero-radius sphere.
    GameObject& flat = Object("Flat", Vector3(0, -0.5f, 0));
    Box(flat, Vector3(40, 1, 40));
    flat.transform().SetLocalScale(Vector3(1, 0, 1));
    GameObject& crate = Object("Crate", Vector3(0, 3, 0));
    crate.AddComponent<Rigidbody>();
    Box(crate, Vector3(-1, 1, 1));
    crate.transform().SetLocalScale(Vector3(-1, 1, -2));
    GameObject& dot = Object("Dot", Vector3(2, 3, 0));
    dot.AddComponent<Rigidbody>();
    Sphere(dot, 0.0f);
    GameObject& thin = Object("Thin", Vector3(4, 3, 0));
    thin.AddComponent<Rigidbody>();
    // The radius is overwritten after the capsule is made, leaving a shape with neither height nor
    // radius.
    Capsule(thin, 0.5f, 0.0f, CapsuleDirection::X).radius = 0.0f;
    Step(100);
    // Where the shapes without size end up is left open; they only have to stay finite.
    for (GameObject* o : {&crate, &dot, &thin}) {
        EXPECT_TRUE(Finite(o->transform().Position())) << o->Name();
        EXPECT_TRUE(Finite(o->GetComponent<Rigidbody>()->Velocity())) << o->Name();
    }
    // The ground's scale of 0 in Y flattens its box onto its centre at -0.5. The crate counts with
    // positive sizes and is 1 high, so its centre comes to rest at 0.
    EXPECT_NEAR(crate.transform().Position().y, -0.5f + 0.5f, 0.01f) << "rests on the flat ground (top at -0.5)";
    EXPECT_TRUE(log.Contains("negative size"));
}

TEST_F(PhysicsBodyTest, ColliderWithANaNPlaceIsLeftOutWithOneWarning) {
    LogCapture log;
    Ground();
    GameObject& bad = Object("Bad", Vector3(0.7f, 1, 0));
    Box(bad, Vector3(1.0f)).center = Vector3(kNaN, 0, 0);
    GameObject& o = Object("Piece", Vector3(0, 3, 0));
    o.AddComponent<Rigidbody>();
    Box(o, Vector3(1.0f));
    Step(100);
    // If the bad box counted at its object's place, its top would be at 1.5 and the piece,
    // overlapping it in X, would stop at 2. Resting at 0.5 shows that it fell past to the ground.
    EXPECT_NEAR(o.transform().Position().y, 0.5f, 0.01f);
    // The collider stayed bad for 100 steps, yet it is reported once.
    EXPECT_EQ(log.Warnings().size(), 1u);
    EXPECT_NEAR(o.transform().Position().x, 0.0f, 1e-6f);
    bad.GetComponent<BoxCollider>()->center = Vector3(0.0f);
    Step();
    // Overlapping the piece by 0.3 along X (less than along Y or Z), so it is pushed out along -X.
    EXPECT_NEAR(o.transform().Position().x, -0.3f, 1e-3f) << "once finite again it counts";
}

}  // namespace
