// The animator played through the frame loop on a small arm (AnimationTestContent.hpp): scrubbed and
// clocked states, blends, cross-fades, and what it must leave alone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Log.hpp"
#include "engine/animation/AnimationTestContent.hpp"

using namespace Engine;

namespace {

constexpr float Tolerance = 1e-3f;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, Tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, Tolerance) << what;
}

// Degrees between a rotation and a turn of `x` degrees about X.
float OffTurnX(const Quaternion& q, float x) { return Math::Angle(q, Math::Euler(x, 0, 0)); }

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnimationTest::WriteArm(content);
        arm = &rt.GetScene().Instantiate("Arm");
        animator = arm->GetComponent<Animator>();
        upper = arm->transform().Find("Upper");
        hand = arm->transform().Find("Upper/Hand");
        motionTime = animator->ParameterIndex("MotionTime");
        blend = animator->ParameterIndex("Blend");
        ASSERT_GE(motionTime, 0);
        ASSERT_GE(blend, 0);
    }
    void Frames(int n) { TestSupport::StepFrames(rt, n); }
    // The pose of the arm: Upper's turn about X, the hand's place and the root's (uniform) scale.
    void ExpectPose(float upperX, const Vector3& handPosition, float scale, const std::string& what) {
        EXPECT_LT(OffTurnX(upper->LocalRotation(), upperX), 0.05f) << what << ": upper at "
                                                                   << Math::EulerAngles(upper->LocalRotation()).x;
        ExpectNear(hand->LocalPosition(), handPosition, what.c_str());
        ExpectNear(arm->transform().LocalScale(), Vector3(scale), what.c_str());
    }

    TestSupport::TempContent content{"animator"};
    Runtime rt;
    GameObject* arm = nullptr;
    Animator* animator = nullptr;
    Transform* upper = nullptr;
    Transform* hand = nullptr;
    int motionTime = -1;
    int blend = -1;
};

TEST_F(AnimatorTest, AScrubbedStateFollowsItsParameterClampedWithTheEndKeysHeld) {
    EXPECT_EQ(animator->CurrentStateName(), "Slap");
    struct Case {
        float time;
        float upperX;
        float handY;
    } cases[] = {
        {0.5f, 60, 2},    // on a key of the rotation, half way between the hand's keys
        {0.25f, 30, 1},   // on the hand's first key
        {0.1f, 12, 1},    // before the hand's first key: held
        {0.9f, 12, 3},    // after its last key: held
        {-1.0f, 0, 1},    // clamped to the start
        {2.0f, 0, 3},     // clamped to the end
    };
    for (const Case& c : cases) {
        animator->SetFloat(motionTime, c.time);
        Frames(1);
        ExpectPose(c.upperX, {0, c.handY, 0}, 2, "MotionTime " + std::to_string(c.time));   // scale: one key
    }
    // The clock does not move a scrubbed state.
    Frames(30);
    ExpectPose(0, {0, 3, 0}, 2, "after 30 more frames");
}

TEST_F(AnimatorTest, ABlendMixesTheTwoNeighbouringClipsAndClampsItsParameter) {
    animator->SetFloat(motionTime, 0.5f);   // 0.5 s into the short reach, 1 s into the long one
    struct Case {
        float blend;
        float upperX;
        float handY;
        float scale;   // only the short reach scales; the long one leaves the rest value, 1
    } cases[] = {
        {0.0f, 60, 2, 2},
        {0.25f, 67.5f, 2.25f, 1.75f},
        {1.0f, 90, 3, 1},
        {7.0f, 90, 3, 1},
        {-3.0f, 60, 2, 2},
    };
    for (const Case& c : cases) {
        animator->SetFloat(blend, c.blend);
        Frames(1);
        ExpectPose(c.upperX, {0, c.handY, 0}, c.scale, "Blend " + std::to_string(c.blend));
    }
}

TEST_F(AnimatorTest, ClockedStatesRunAtTheirSpeedAndLoopOrHoldTheirLastPose) {
    animator->Play("Hit");   // 0.5 s long, at double speed, not looping
    Frames(6);
    ExpectNear(hand->LocalPosition(), {1.8f, 0, 0}, "0.1 s of Hit");
    Frames(30);
    ExpectNear(hand->LocalPosition(), {3, 0, 0}, "Hit held at its end");

    animator->Play("Idle");   // 1 s long, looping
    Frames(90);
    ExpectNear(hand->LocalPosition(), {0, 0, 1}, "1.5 s of Idle");
    Frames(45);
    ExpectNear(hand->LocalPosition(), {0, 0, 0.5f}, "2.25 s of Idle");

    animator->Play("Idle");   // Play starts over, even the state playing
    Frames(6);
    ExpectNear(hand->LocalPosition(), {0, 0, 0.2f}, "Idle played again");
}

TEST_F(AnimatorTest, ACrossFadeMixesTheOutgoingPoseIntoTheIncomingOneOverItsTime) {
    animator->SetFloat(motionTime, 0.5f);
    Frames(1);
    animator->CrossFade("Hit", 0.2f);
    EXPECT_EQ(animator->CurrentStateName(), "Hit");
    EXPECT_TRUE(animator->IsInTransition());

    Frames(6);   // half way; Hit is 0.2 s in (hand at x 1.8), the slap still scrubbed at 0.5
    ExpectPose(35, {0.9f, 1, 0}, 1.5f, "half way");   // Hit leaves Upper and the scale at their rest values
    EXPECT_TRUE(animator->IsInTransition());

    Frames(7);
    EXPECT_FALSE(animator->IsInTransition());
    ExpectPose(10, {1 + 4 * 13.0f / 30.0f, 0, 0}, 1, "after the fade");   // Hit 13/30 s in

    // Once the fade is over, what Hit does not animate is the game's again.
    upper->SetLocalRotation(Math::Euler(33, 0, 0));
    Frames(2);
    EXPECT_LT(OffTurnX(upper->LocalRotation(), 33), 0.01f);

    // A fade shorter than two frames still ends on the rest values of what only the outgoing state animated.
    animator->Play("Slap");
    Frames(1);
    animator->CrossFade("Hit", 0.025f);
    Frames(2);
    EXPECT_FALSE(animator->IsInTransition());
    ExpectPose(10, {1 + 4 * 2.0f / 30.0f, 0, 0}, 1, "after a short fade");
}

TEST_F(AnimatorTest, ACrossFadeInterruptedByAnotherFadesOutOfThePoseReachedSoFar) {
    animator->SetFloat(motionTime, 0.5f);
    Frames(1);
    animator->CrossFade("Hit", 0.2f);
    Frames(6);
    const Vector3 reached = hand->LocalPosition();   // (0.9, 1, 0)
    const Quaternion upperReached = upper->LocalRotation();

    animator->CrossFade("Idle", 0.2f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    Frames(1);
    const float w = 1.0f / 12.0f;
    ExpectNear(hand->LocalPosition(), Math::LerpUnclamped(reached, Vector3(0, 0, 2.0f / 60.0f), w), "just after");
    EXPECT_LT(Math::Angle(upper->LocalRotation(), Math::Slerp(upperReached, Math::Euler(10, 0, 0), w)), 0.01f);

    Frames(12);
    EXPECT_FALSE(animator->IsInTransition());
    ExpectPose(10, {0, 0, 2.0f * 13.0f / 60.0f}, 1, "Idle alone");
}

TEST_F(AnimatorTest, ACrossFadeToTheStatePlayingOrComingRestartsNothing) {
    animator->Play("Idle");
    Frames(30);
    for (int i = 0; i < 15; ++i) {
        animator->CrossFade("Idle", 0.2f);
        Frames(1);
    }
    EXPECT_FALSE(animator->IsInTransition());
    ExpectNear(hand->LocalPosition(), {0, 0, 1.5f}, "Idle ran on");

    for (int i = 0; i < 6; ++i) {
        animator->CrossFade("Hit", 0.2f);
        Frames(1);
    }
    EXPECT_TRUE(animator->IsInTransition());
    // One fade, half way: Idle 51 frames in (z 1.7), Hit 0.2 s in (x 1.8).
    ExpectNear(hand->LocalPosition(), {0.9f, 0, 0.85f}, "half way into Hit");
}

TEST_F(AnimatorTest, DestroyedTargetsAreSkippedAndTheRestStillAnimates) {
    Scene::Destroy(&hand->gameObject());
    Frames(2);   // the hand's memory is gone after the first
    animator->SetFloat(motionTime, 0.5f);
    Frames(1);
    EXPECT_LT(OffTurnX(upper->LocalRotation(), 60), 0.05f);

    Scene::Destroy(&upper->gameObject());
    animator->SetFloat(motionTime, 0.25f);
    Frames(2);
    ExpectNear(arm->transform().LocalScale(), Vector3(2), "the root still scaled");
}

TEST_F(AnimatorTest, TheAnimatorWritesOnlyThePropertiesItsClipsAnimate) {
    Transform* other = arm->transform().Find("Other");
    const Quaternion turned = Math::Euler(0, 45, 0);
    arm->transform().SetLocalPosition({7, 0, 1});
    arm->transform().SetLocalRotation(turned);
    upper->SetLocalPosition({0, 2, 0});
    upper->SetLocalScale({3, 3, 3});
    hand->SetLocalRotation(turned);
    hand->SetLocalScale({0.5f, 0.5f, 0.5f});
    other->SetLocalScale({4, 4, 4});

    animator->SetFloat(motionTime, 0.5f);
    animator->SetFloat(blend, 0.5f);
    Frames(5);
    animator->CrossFade("Hit", 0.2f);
    Frames(20);
    animator->CrossFade("Idle", 0.1f);
    Frames(20);

    ExpectNear(arm->transform().LocalPosition(), {7, 0, 1}, "root position");
    EXPECT_LT(Math::Angle(arm->transform().LocalRotation(), turned), 0.01f);
    ExpectNear(upper->LocalPosition(), {0, 2, 0}, "upper position");
    ExpectNear(upper->LocalScale(), {3, 3, 3}, "upper scale");
    EXPECT_LT(Math::Angle(hand->LocalRotation(), turned), 0.01f);
    ExpectNear(hand->LocalScale(), {0.5f, 0.5f, 0.5f}, "hand scale");
    ExpectNear(other->LocalPosition(), {4, 5, 6}, "other position");
    ExpectNear(other->LocalScale(), {4, 4, 4}, "other scale");
}

TEST_F(AnimatorTest, DisabledAnimatorsAndInactiveObjectsAreNotEvaluated) {
    animator->SetFloat(motionTime, 0.5f);
    animator->SetEnabled(false);
    Frames(2);
    ExpectPose(10, {0, 0.5f, 0}, 1, "disabled from the start: the template's pose");

    animator->SetEnabled(true);
    Frames(1);
    ExpectPose(60, {0, 2, 0}, 2, "enabled");

    arm->SetActive(false);
    animator->SetFloat(motionTime, 0.25f);
    Frames(2);
    ExpectPose(60, {0, 2, 0}, 2, "inactive");
    arm->SetActive(true);
    Frames(1);
    ExpectPose(30, {0, 1, 0}, 2, "active again");
}

// Instantiates an arm from its Update, once.
class ArmSpawner : public Component {
public:
    void Update() override {
        if (!spawned) spawned = &gameObject().scene().Instantiate("Arm");
    }
    GameObject* spawned = nullptr;
};

TEST_F(AnimatorTest, AnAnimatorCreatedMidFrameIsPosedInItsDefaultStateThatFrame) {
    auto& spawner = rt.GetScene().CreateGameObject("Spawner").AddComponent<ArmSpawner>();
    Frames(1);
    ASSERT_NE(spawner.spawned, nullptr);
    EXPECT_EQ(spawner.spawned->GetComponent<Animator>()->CurrentStateName(), "Slap");
    ExpectNear(spawner.spawned->transform().LocalScale(), Vector3(2), "scale");
    ExpectNear(spawner.spawned->transform().Find("Upper/Hand")->LocalPosition(), {0, 1, 0}, "hand");
}

TEST_F(AnimatorTest, AnAnimatorMadeInCodeBindsToTheControllerItIsGivenAndRebindsWhenItChanges) {
    GameObject& root = rt.GetScene().CreateGameObject("Coded");
    Transform& coded = rt.GetScene().CreateGameObject("Upper", &root.transform()).transform();
    rt.GetScene().CreateGameObject("Hand", &coded);
    auto& made = root.AddComponent<Animator>();
    Frames(1);   // no controller yet: nothing happens
    EXPECT_EQ(made.CurrentStateName(), "");

    made.controller = Content::LoadAsset<AnimatorController>("anim/Arm");
    made.SetFloat("MotionTime", 0.5f);
    EXPECT_FLOAT_EQ(made.GetFloat("MotionTime"), 0.5f);
    Frames(1);
    EXPECT_LT(OffTurnX(coded.LocalRotation(), 60), 0.05f);
}

TEST_F(AnimatorTest, UnknownNamesAndNaNChangeNothingAndAnUnknownStateIsReportedOnce) {
    animator->SetFloat(motionTime, 0.5f);
    LogCapture log;
    animator->Play("Nope");
    animator->CrossFade("Nope", 0.2f);
    animator->SetFloat("Nope", 1.0f);
    animator->SetFloat(motionTime, std::numeric_limits<float>::quiet_NaN());
    animator->SetFloat(99, 1.0f);
    Frames(1);
    EXPECT_EQ(log.Warnings().size(), 1u) << ::testing::PrintToString(log.Warnings());
    EXPECT_TRUE(log.Contains("no state 'Nope'"));
    EXPECT_EQ(animator->CurrentStateName(), "Slap");
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->ParameterIndex("Nope"), -1);
    EXPECT_EQ(animator->GetFloat("Nope"), 0.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("MotionTime"), 0.5f);
    ExpectPose(60, {0, 2, 0}, 2, "unchanged");
}

}  // namespace
