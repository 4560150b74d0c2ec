// The runner's forward motion at a fixed frame time: acceleration to the target, knock-back and recovery,
// boosts alone and overlapping, overrides, bumps, jumps and drops, and the level-end jumps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Time.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/player/InGameTime.hpp"
#include "tests/game/PlayerTestScene.hpp"

using namespace RunnerTest;
using Engine::Vector3;

namespace {

// 15 units/s² over a 1/64 s frame.
constexpr float kStep = 15.0f / 64.0f;

class UnitLocomotionTest : public ::testing::Test, public RunnerScene {
protected:
    void SetUp() override {
        unit = MakeUnit();
        SetState(GameState::InGame);
    }
    float Speed() const { return unit.loco->CurrentSpeed(); }
    float Z() const { return unit.root().Position().z; }
    float Y() const { return unit.root().Position().y; }

    Unit unit;
};

struct SpeedCase {
    const char* name;
    std::function<void(UnitLocomotion&)> setup;
    int frames;
    float speed;        // the unit's own speed afterwards
    float reported;     // the speed the manager reports (the override when set)
};

TEST_F(UnitLocomotionTest, SpeedAfterFixedFrames) {
    const SpeedCase cases[] = {
        {"starts at full speed and stays", [](UnitLocomotion&) {}, 64, 10.0f, 10.0f},
        {"knock-back to the negative speed", [](UnitLocomotion& l) { l.HitSomething(nullptr); }, 0, -15.0f, 0.0f},
        {"one second after the knock-back", [](UnitLocomotion& l) { l.HitSomething(nullptr); }, 64, 0.0f, 0.0f},
        // -15 + 106 steps = 9.84375; one more would pass 10, so it is taken back in the same frame.
        {"settles one step below the target", [](UnitLocomotion& l) { l.HitSomething(nullptr); }, 300, -15.0f + 106 * kStep,
         -15.0f + 106 * kStep},
        {"override moves at its own speed", [](UnitLocomotion& l) { l.OverrideSpeed(3.0f, true); }, 10, 10.0f, 3.0f},
        {"override cleared", [](UnitLocomotion& l) { l.OverrideSpeed(3.0f, false); }, 10, 10.0f, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunnerScene s;
        Unit u = s.MakeUnit();
        s.SetState(GameState::InGame);
        c.setup(*u.loco);
        s.Step(c.frames);
        EXPECT_FLOAT_EQ(u.loco->CurrentSpeed(), c.speed);
        if (c.frames > 0) {
            EXPECT_FLOAT_EQ(u.manager->CurrentSpeed(), c.reported);
        }
    }
}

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
    int calledAtFrame = -1;
    unit.loco->HitSomething([&] { ++calls; });
    const float hitZ = Z();
    for (int frame = 1; frame <= 100; ++frame) {
        Step();
        if (calls == 1 && calledAtFrame < 0) calledAtFrame = frame;
        if (frame == 32) {
            EXPECT_LT(Z(), hitZ) << "still moving backwards";
        }
    }
    // The speed is exactly 0 after 64 frames; the first frame above 0 is the 65th.
    EXPECT_EQ(calledAtFrame, 65);
    EXPECT_EQ(calls, 1);
}

TEST_F(UnitLocomotionTest, OverrideOfZeroHoldsTheUnitWhileItsOwnSpeedRecovers) {
    unit.loco->HitSomething(nullptr);
    unit.loco->OverrideSpeed(0.0f, true);
    const float z = Z();
    Step(32);
    EXPECT_FLOAT_EQ(Z(), z);
    EXPECT_FLOAT_EQ(Speed(), -15.0f + 32 * kStep);
    unit.loco->OverrideSpeed(0.0f, false);
    Step();
    EXPECT_FLOAT_EQ(unit.manager->CurrentSpeed(), -15.0f + 33 * kStep) << "resumes at its own speed";
}

TEST_F(UnitLocomotionTest, ABoostRaisesTheTargetFromTheNextFrameAndEndsOnItsBaseValues) {
    unit.loco->SpeedBoost(5.0f, 1.0f);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 10.0f);
    Step();
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 15.0f);
    EXPECT_FLOAT_EQ(unit.loco->AccelerationValue(), 45.0f);
    Step(8);
    EXPECT_GT(Speed(), 14.0f) << "three times the acceleration";
    Step(64);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(unit.loco->AccelerationValue(), 15.0f);
    Step(64);
    EXPECT_LE(Speed(), 10.0f);
    EXPECT_GT(Speed(), 10.0f - kStep);
}

TEST_F(UnitLocomotionTest, OverlappingBoostsEachEndAndTheLastOneRestoresTheBase) {
    unit.loco->SpeedBoost(5.0f, 1.0f);   // frames 1 .. 64
    Step(32);
    unit.loco->SpeedBoost(3.0f, 1.0f);   // frames 33 .. 96
    Step(2);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 18.0f);
    EXPECT_EQ(unit.loco->ActiveBoostCount(), 2);
    Step(40);   // the first has ended, the second still runs
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 13.0f);
    EXPECT_FLOAT_EQ(unit.loco->AccelerationValue(), 45.0f);
    Step(40);
    EXPECT_EQ(unit.loco->ActiveBoostCount(), 0);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(unit.loco->AccelerationValue(), 15.0f);
}

TEST_F(UnitLocomotionTest, BoostsRunOnRealTimeAndDieWithTheUnitsActivity) {
    Engine::Time::SetTimeScale(0.0f);
    unit.loco->SpeedBoost(5.0f, 0.5f);
    Step(40);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 10.0f) << "ended on the real clock although the game stands";
    Engine::Time::SetTimeScale(1.0f);

    unit.loco->SpeedBoost(5.0f, 10.0f);
    Step();
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 15.0f);
    unit.loco->SetEnabled(false);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 10.0f);
    EXPECT_EQ(Engine::Tweens::Get().ActiveTweenCount(), 0);
}

TEST_F(UnitLocomotionTest, BadBoostAndOverrideValuesAreRefused) {
    unit.loco->SpeedBoost(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    unit.loco->OverrideSpeed(std::numeric_limits<float>::infinity(), true);
    Step(4);
    EXPECT_FLOAT_EQ(unit.loco->TargetSpeed(), 10.0f);
    EXPECT_FALSE(unit.loco->CanOverrideSpeed());
    EXPECT_NEAR(Z(), 4 * 10.0f * kDt, 1e-5f);
}

TEST_F(UnitLocomotionTest, BumpHopsAndLandsWhereItStarted) {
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
    u.loco->HitLevelEndColumn();
    s.Step(30);
    EXPECT_GT(u.root().Position().y, 0.5f) << "in the air";
    s.Step(60);
    const Vector3 p = u.root().Position();
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    EXPECT_FLOAT_EQ(p.z, 56.0f);
}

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
