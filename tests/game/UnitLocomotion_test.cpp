// The runner's forward motion at a fixed frame time: acceleration to the target, knock-back and recovery,
// boosts alone and overlapping, overrides, bumps, jumps and drops, and the level-end jumps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/player/InGameTime.hpp"
#include "tests/game/PlayerTestScene.hpp"

using namespace RunnerTest;
using Engine::Vector3;

namespace {

// 15 units/s² over a 1/64 s frame.
constexpr float kStep = 15.0f / 64.0f;

// Each test gets a fresh runtime from the RunnerScene base, whose constructor also clears the
// shared helpers and singletons. A test that builds an inner RunnerScene therefore resets those
// under the fixture's own scene, so it must work with the inner scene and unit from then on.
class UnitLocomotionTest : public ::testing::Test, public RunnerScene {
protected:
    void SetUp() override {
        unit = MakeUnit();
        SetState(GameState::InGame);
    }
    // The unit's own speed, which an override leaves alone; the speed actually in force comes from
    // unit.manager->CurrentSpeed().
    float Speed() const { return unit.loco->CurrentSpeed(); }
    float Z() const { return unit.root().Position().z; }
    float Y() const { return unit.root().Position().y; }

    Unit unit;
};

struct SpeedCase {
    const char* name;
    std::function<void(UnitLocomotion&)> setup;
    // Frames stepped after setup; 0 looks at the unit straight after the call, before an update
    // has run.
    int frames;
    float speed;        // the unit's own speed afterwards
    float reported;     // the speed the manager reports (the override when set)
};

TEST_F(UnitLocomotionTest, SpeedAfterFixedFrames) {
    // A frame adds 15/64, so 64 frames lift -15 to exactly 0. The way from -15 to 10 takes 106 2/3
    // frames, so the 300-frame row also catches a speed that steps past its target: 107 full steps
    // would give 10.08.
    const SpeedCase cases[] = {
        {"starts at full speed and stays", [](UnitLocomotion&) {}, 64, 10.0f, 10.0f},
        {"knock-back to the negative speed", [](UnitLocomotion& l) { l.HitSomething(nullptr); }, 0, -15.0f, 0.0f},
        {"one second after the knock-back", [](UnitLocomotion& l) { l.HitSomething(nullptr); }, 64, 0.0f, 0.0f},
        {"back on the target, not a step short of it", [](UnitLocomotion& l) { l.HitSomething(nullptr); }, 300, 10.0f, 10.0f},
        {"override moves at its own speed", [](UnitLocomotion& l) { l.OverrideSpeed(3.0f, true); }, 10, 10.0f, 3.0f},
        {"override cleared", [](UnitLocomotion& l) { l.OverrideSpeed(3.0f, false); }, 10, 10.0f, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per row keeps a knock-back or override from leaking into the next row.
        RunnerScene s;
        Unit u = s.MakeUnit();
        s.SetState(GameState::InGame);
        c.setup(*u.loco);
        s.Step(c.frames);
        EXPECT_NEAR(u.loco->CurrentSpeed(), c.speed, 1e-4f);
        // The manager's figure is compared only once a frame has run, so the reported value of the
        // 0-frame row is not checked.
        if (c.frames > 0) {
            EXPECT_NEAR(u.manager->CurrentSpeed(), c.reported, 1e-4f);
        }
    }
}

// One second at 10 gives z = 10, and a second at half the player's time adds 5. The scale is set
// through static calls and not on this scene, so it goes back to 1 before the last check.
TEST_F(UnitLocomotionTest, RunsForwardAtItsSpeedOnThePlayersTime) {
    Step(64);
    EXPECT_NEAR(Z(), 10.0f, 1e-4f);
    EXPECT_NEAR(unit.manager->CurrentDistance(), Z(), 1e-6f);

    OrvaneGame::Utility::InGameTime::SetPlayerTimeScale(0.5f);
    Step(64);
    OrvaneGame::Utility::InGameTime::SetPlayerTimeScale(1.0f);
    EXPECT_NEAR(Z(), 15.0f, 1e-4f) << "half the player's time, half the distance";
}

TEST_F(UnitLocomotionTest, KnockBackRunsBackwardsAndCallsBackOnceWhenForwardAgain) {
    int calls = 0;
    float speedWhenCalled = 0.0f, speedTheFrameBefore = 0.0f, lastSpeed = 0.0f, zWhenCalled = 0.0f;
    unit.loco->HitSomething([&] {
        // Readings are taken on the first call alone; a repeated call would show up in the count
        // without overwriting them.
        if (++calls == 1) {
            speedWhenCalled = Speed();
            speedTheFrameBefore = lastSpeed;
            zWhenCalled = Z();
        }
    });
    const float hitZ = Z();
    for (int frame = 1; frame <= 100; ++frame) {
        // Sampled before the step, so a callback during that step can see the speed the unit had
        // going in. From -15 that is exactly 0 before frame 65, the first frame to end above 0.
        lastSpeed = Speed();
        Step();
        // Half a second in, the speed is -7.5 and the unit is about 5.6 units behind the hit.
        if (frame == 32) {
            EXPECT_LT(Z(), hitZ) << "still moving backwards";
        }
    }
    EXPECT_EQ(calls, 1);
    EXPECT_GT(speedWhenCalled, 0.0f);
    EXPECT_LE(speedTheFrameBefore, 0.0f) << "called in the first frame above 0";
    // From -15 to 0 in one second at 15 units/s²: 7.5 units back (and a hair's breadth forward again).
    EXPECT_NEAR(zWhenCalled, hitZ - 7.5f, 1e-3f);
}

// Frame times to run the same three seconds at: steady rates, and 60 fps with a frame of a third of a
// second in the middle.
struct FrameRate {
    const char* name;
    float dt;
    int hitchAtFrame;   // -1: none
};
const FrameRate kFrameRates[] = {
    {"10 fps", 1.0f / 10, -1},   {"30 fps", 1.0f / 30, -1},   {"60 fps", 1.0f / 60, -1},
    {"144 fps", 1.0f / 144, -1}, {"60 fps with a hitch just before the block", 1.0f / 60, 20},
};
// Elapsed time is summed in double, and the 1e-6 slack keeps rounding from adding a frame at the
// end. The hitch of 1/3 s replaces one 1/60 s frame and stands for 20 of them, so that run also
// ends on the same second as the steady ones and end positions can be compared.
void RunFor(RunnerScene& s, const FrameRate& rate, double seconds) {
    double t = 0.0;
    for (int frame = 0; t < seconds - 1e-6; ++frame) {
        const float dt = frame == rate.hitchAtFrame ? 1.0f / 3.0f : rate.dt;
        s.rt.Step(dt);
        t += dt;
    }
}

TEST_F(UnitLocomotionTest, AfterAKnockBackTheSpeedStopsOnTheTargetAndTheCourseIsTheSameAtAnyFrameRate) {
    // -15 to 10 at 15 units/s² takes 5/3 s and covers -25/6 units; then 4/3 s at 10.
    const float expectedZ = -25.0f / 6.0f + 40.0f / 3.0f;
    // At 10 fps a frame adds 1.5, so the target is crossed inside the 17th frame (-15 + 17 · 1.5 =
    // 10.5). The speed has to stop at 10, and the distance has to allow for the change within a
    // frame: moving each frame at its final speed would end near 10.4 instead of 9.17.
    for (const auto& rate : kFrameRates) {
        SCOPED_TRACE(rate.name);
        RunnerScene s;
        Unit u = s.MakeUnit();
        s.SetState(GameState::InGame);
        u.loco->HitSomething(nullptr);
        RunFor(s, rate, 3.0);
        EXPECT_EQ(u.loco->CurrentSpeed(), 10.0f);
        EXPECT_NEAR(u.root().Position().z, expectedZ, 1e-3f);
    }
}

// Knocks the unit back whenever its collider enters the trigger, and notes where the unit was.
class KnockBackGate : public Engine::Component {
public:
    // Must be set before the first trigger event, since the handler uses it unchecked.
    UnitLocomotion* unit = nullptr;
    std::vector<float> hitsAt;
    // The position is noted before the knock-back is applied, so the entry is the place of the hit
    // itself.
    void OnTriggerEnter(Engine::Collider&) override {
        hitsAt.push_back(unit->MoveTransform()->Position().z);
        unit->HitSomething(nullptr);
    }
};

// The centre touches at 4.55 because the block's near face is at 5 - 0.05 and the sphere's radius
// is 0.4. In the hitch run the long frame spans 0.33 s to 0.67 s, so the contact at 0.455 s falls
// inside it and must still be found there.
TEST_F(UnitLocomotionTest, AHitIsTakenWhereTheUnitMetItHoweverLongTheFrame) {
    std::vector<float> reference;
    float referenceEnd = 0.0f;
    for (const auto& rate : kFrameRates) {
        SCOPED_TRACE(rate.name);
        RunnerScene s;
        Unit u = s.MakeUnit();
        auto& body = u.object->AddComponent<Engine::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        u.object->AddComponent<Engine::SphereCollider>().radius = 0.4f;
        // A thin block across the road at z = 5: the unit touches it with its centre at 4.55.
        auto& block = s.scene().CreateGameObject("Block");
        block.transform().SetPosition(Engine::Vector3(0, 0, 5));
        auto& box = block.AddComponent<Engine::BoxCollider>();
        box.size = Engine::Vector3(4, 4, 0.1f);
        box.isTrigger = true;
        auto& gate = block.AddComponent<KnockBackGate>();
        gate.unit = u.loco;
        s.SetState(GameState::InGame);
        // Four seconds hold exactly two hits: a round trip takes about 2.1 s (1 s back over 7.5
        // units, 2/3 s up to speed, then the rest at 10), which puts a third hit after the end.
        RunFor(s, rate, 4.0);
        // Met at 0.455 s, back and forward again, met at about 2.6 s, back again.
        ASSERT_EQ(gate.hitsAt.size(), 2u);
        for (float z : gate.hitsAt) EXPECT_NEAR(z, 4.55f, 0.21f) << "at most one physics step past the block";
        // The first rate supplies the reference and passes against itself; the later rates are
        // held to its second hit and its end position.
        if (reference.empty()) {
            reference = gate.hitsAt;
            referenceEnd = u.root().Position().z;
        }
        EXPECT_NEAR(gate.hitsAt[1], reference[1], 1e-3f);
        EXPECT_NEAR(u.root().Position().z, referenceEnd, 1e-3f) << "the same course at every frame rate";
    }
}

TEST_F(UnitLocomotionTest, AStandstillIsNotMadeUpForWhenTheUnitRunsAgain) {
    Step(4);
    const float z = Z();
    SetState(GameState::Paused);
    // Thirty frames at 10 units/s would be about 4.7 units, far more than the tolerance below
    // could hide if they were made up for on resuming.
    Step(30);
    EXPECT_EQ(Z(), z);
    SetState(GameState::InGame);
    Step();
    EXPECT_NEAR(Z(), z + 10.0f * kDt, 1e-5f) << "one frame's run, counted from the moment it ran again";
}

// The override replaces the speed of movement, not the recovery: after 32 frames the own speed has
// climbed from -15 to -7.5 while z stands still. Once released, the unit still runs backwards, at
// about -7.27.
TEST_F(UnitLocomotionTest, OverrideOfZeroHoldsTheUnitWhileItsOwnSpeedRecovers) {
    unit.loco->HitSomething(nullptr);
    unit.loco->OverrideSpeed(0.0f, true);
    const float z = Z();
    Step(32);
    EXPECT_FLOAT_EQ(Z(), z);
    EXPECT_NEAR(Speed(), -15.0f + 32 * kStep, 1e-4f);
    unit.loco->OverrideSpeed(0.0f, false);
    Step();
    EXPECT_NEAR(unit.manager->CurrentSpeed(), -15.0f + 33 * kStep, 1e-4f) << "resumes at its own speed";
}

TEST_F(UnitLocomotionTest, ABoostRaisesTheTargetFromTheNextFrameAndEndsOnItsBaseValues) {
    unit.loco->SpeedBoost(5.0f, 1.0f);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 10.0f);
    Step();
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 15.0f);
    EXPECT_FLOAT_EQ(unit.loco->AccelerationValue(), 45.0f);
    // At 45 units/s² a frame adds about 0.7, so 5 more units/s take some 7 frames; at the base
    // rate 9 frames would add barely 2.
    Step(8);
    EXPECT_GT(Speed(), 14.0f) << "three times the acceleration";
    Step(64);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(unit.loco->AccelerationValue(), 15.0f);
    Step(64);
    // Compared exactly, because the speed must stop on the target when coming down as well.
    EXPECT_EQ(Speed(), 10.0f) << "back down to the base speed and no further";
}

TEST_F(UnitLocomotionTest, OverlappingBoostsEachEndAndTheLastOneRestoresTheBase) {
    unit.loco->SpeedBoost(5.0f, 1.0f);   // frames 1 .. 64
    Step(32);
    unit.loco->SpeedBoost(3.0f, 1.0f);   // frames 33 .. 96
    // Frame 34: both boosts are in force, 10 + 5 + 3.
    Step(2);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 18.0f);
    EXPECT_EQ(unit.loco->ActiveBoostCount(), 2);
    Step(40);   // the first has ended, the second still runs
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 13.0f);
    // The end of the first boost takes away its own 5 but leaves the raised acceleration, which
    // returns to 15 when no boost is left.
    EXPECT_FLOAT_EQ(unit.loco->AccelerationValue(), 45.0f);
    Step(40);
    EXPECT_EQ(unit.loco->ActiveBoostCount(), 0);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(unit.loco->AccelerationValue(), 15.0f);
}

TEST_F(UnitLocomotionTest, BoostsRunOnRealTimeAndDieWithTheUnitsActivity) {
    Engine::Time::SetTimeScale(0.0f);
    unit.loco->SpeedBoost(5.0f, 0.5f);
    // Forty frames are 0.625 s of real time, past the 0.5 s boost.
    Step(40);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 10.0f) << "ended on the real clock although the game stands";
    Engine::Time::SetTimeScale(1.0f);

    unit.loco->SpeedBoost(5.0f, 10.0f);
    Step();
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 15.0f);
    // Disabling ends the boost at once, with no step in between, although nearly all of its 10 s
    // remain.
    unit.loco->SetEnabled(false);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 10.0f);
    EXPECT_EQ(Engine::Tweens::Get().ActiveTweenCount(), 0);
}

// Values that are not finite leave no trace: the target, the override flag and the distance of
// four plain frames (0.625) are as if neither call had been made.
TEST_F(UnitLocomotionTest, BadBoostAndOverrideValuesAreRefused) {
    unit.loco->SpeedBoost(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    unit.loco->OverrideSpeed(std::numeric_limits<float>::infinity(), true);
    Step(4);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 10.0f);
    EXPECT_FALSE(unit.loco->CanOverrideSpeed());
    EXPECT_NEAR(Z(), 4 * 10.0f * kDt, 1e-5f);
}

TEST_F(UnitLocomotionTest, BumpHopsAndLandsWhereItStarted) {
    // Starting at y = 2 tells landing on the starting height apart from landing on 0.
    unit.root().SetPosition(Vector3(1.0f, 2.0f, 0.0f));
    unit.loco->Bump();
    Step(3);
    EXPECT_GT(Y(), 2.0f);
    Step(20);
    EXPECT_FLOAT_EQ(Y(), 2.0f);
    EXPECT_FLOAT_EQ(unit.root().Position().x, 1.0f);
    EXPECT_GT(Z(), 0.0f) << "kept running";
}

TEST_F(UnitLocomotionTest, ABumpInsideABumpLandsTheFirstThenHopsFromThere) {
    unit.loco->Bump();
    Step(2);
    const float midHop = Y();
    // Without height at this point the second bump would not interrupt anything and the test would
    // prove nothing.
    ASSERT_GT(midHop, 0.0f);
    // The running bump is landed (y back to 0), so the new one tops out at 0.5, not midHop + 0.5.
    unit.loco->Bump();
    float top = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Step();
        top = std::max(top, Y());
    }
    EXPECT_LE(top, 0.5f + 1e-5f);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
}

TEST_F(UnitLocomotionTest, JumpAndDropDurationsFollowTheSpeedRatio) {
    struct Case {
        const char* name;
        float boost;
        float jumpSeconds;   // (2 / 3) · (1.5 + 0.8), scaled
        float dropSeconds;
    };
    const float jump = 2.0f / 3.0f * 2.3f;
    // A boost of 10 makes the target 20, twice the base, so 1.533 s becomes 0.767 s and the drop's
    // 1 s becomes 0.5 s. Boosts of -10 and -20 give targets of 0 and -10, where dividing by the
    // ratio would yield an infinite or negative duration.
    const Case cases[] = {
        {"base speed", 0.0f, jump, 1.0f},
        {"within 0.01 of the base", 0.005f, jump, 1.0f},
        {"twice the base speed", 10.0f, jump / 2.0f, 0.5f},
        {"a stopped target speed keeps the durations", -10.0f, jump, 1.0f},
        {"a reversing target speed keeps the durations", -20.0f, jump, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunnerScene s;
        Unit u = s.MakeUnit();
        if (c.boost != 0.0f) u.loco->SpeedBoost(c.boost, 100.0f);
        // A boost reaches the target speed on the next frame, so the durations would still follow
        // the base speed without this step.
        s.Step();
        auto j = u.loco->Jump(Vector3(0.0f, 1.0f, 0.0f), 3.0f);
        auto d = u.loco->Drop(Vector3(0.0f, -1.0f, 0.0f));
        EXPECT_NEAR(j.Duration(), c.jumpSeconds, 1e-4f);
        EXPECT_NEAR(d.Duration(), c.dropSeconds, 1e-4f);
        EXPECT_TRUE(std::isfinite(j.Duration()) && std::isfinite(d.Duration()));
    }
}

TEST_F(UnitLocomotionTest, JumpRisesAboveTheTargetAndLandsOnIt) {
    unit.loco->Jump(Vector3(0.0f, 1.0f, 0.0f), 3.0f);
    float top = 0.0f;
    for (int i = 0; i < 200; ++i) {
        Step();
        top = std::max(top, Y());
    }
    // The height counts from the target, not from the start: 1 + 3 = 4. The 200 frames (3.1 s)
    // outlast the jump of about 1.53 s.
    EXPECT_NEAR(top, 4.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Y(), 1.0f);
}

TEST_F(UnitLocomotionTest, ColumnBounceLandsFourUnitsBackInTheSpaceItMovesIn) {
    // A holder away from the origin: the jump runs in its space, the target must too.
    RunnerScene s;
    auto& holder = s.scene().CreateGameObject("Holder");
    holder.transform().SetPosition(Vector3(3.0f, 0.5f, 50.0f));
    Unit u = s.MakeUnit("Unit", &holder.transform());
    u.root().SetLocalPosition(Vector3(0.0f, 0.0f, 10.0f));
    // From local z = 10 the landing point is local 6, which is world 56 under the holder at 50.
    // Taking the world value as a local one would put the unit at 106.
    u.loco->HitLevelEndColumn();
    s.Step(30);
    EXPECT_GT(u.root().Position().y, 0.5f) << "in the air";
    s.Step(60);
    const Vector3 p = u.root().Position();
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    EXPECT_FLOAT_EQ(p.z, 56.0f);
}

// The landing falls between frame 20 and frame 60. The position is read in world space, so it must
// equal the podium's own even though the unit has become its child by then.
TEST_F(UnitLocomotionTest, PodiumJumpLandsOnThePodiumBecomesItsChildAndCallsBack) {
    SetState(GameState::Finished);
    auto& podium = scene().CreateGameObject("Podium");
    podium.transform().SetPosition(Vector3(0.0f, 1.5f, 20.0f));
    bool landed = false;
    unit.loco->LevelEndSuccessAnim(podium.transform(), [&] { landed = true; });
    Step(20);
    EXPECT_FALSE(landed);
    Step(40);
    EXPECT_TRUE(landed);
    EXPECT_EQ(unit.root().Parent(), &podium.transform());
    const Vector3 p = unit.root().Position();
    EXPECT_FLOAT_EQ(p.y, 1.5f);
    EXPECT_FLOAT_EQ(p.z, 20.0f);
}

TEST_F(UnitLocomotionTest, LevelEndMotionsWithoutAMovingRootDoNothing) {
    // Clears the reference to the moving root while the object itself stays, so Z() can still be
    // read. Neither the level-end motions nor the forward run may move it, and the success
    // callback must not fire, since no landing takes place.
    unit.loco->moveTransform.Reset();
    auto& podium = scene().CreateGameObject("Podium");
    bool landed = false;
    unit.loco->HitLevelEndColumn();
    unit.loco->LevelEndSuccessAnim(podium.transform(), [&] { landed = true; });
    EXPECT_FALSE(unit.loco->Bump().IsActive());
    Step(100);
    EXPECT_FALSE(landed);
    EXPECT_FLOAT_EQ(Z(), 0.0f);
}

// Three motions are started together so that disabling has to end all of them. The height is read
// after disabling: the test asks that the unit stays where it was left, not that it returns to the
// ground.
TEST_F(UnitLocomotionTest, DisablingKillsItsMotions) {
    unit.loco->Bump();
    unit.loco->Jump(Vector3(0.0f, 2.0f, 0.0f), 1.0f);
    unit.loco->HitLevelEndColumn();
    Step(2);
    unit.loco->SetEnabled(false);
    const Vector3 p = unit.root().Position();
    EXPECT_EQ(Engine::Tweens::Get().ActiveTweenCount(), 0);
    Step(10);
    EXPECT_FLOAT_EQ(unit.root().Position().y, p.y);
}

}  // namespace
