/*
 * Checks tweens that drive a Transform: moves, rotations, scales and jumps in local and world
 * space, and what becomes of them when an object dies. The fixture starts a runtime and builds a
 * parent with a child; a test then asks the engine for tweens, steps whole frames and compares the
 * pose with hand-worked values. The parent's offset makes local and world results differ, so a
 * mix-up of the two spaces shows. Halfway checks use a linear ease, because the frame count then
 * gives the value directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "support/TestContent.hpp"

using namespace Engine;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A parent away from the origin with a child at its origin.
class TweenTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture holds plain pointers, so a test that destroys one of these objects must stop
        // using its pointer.
        parent = &rt.GetScene().CreateGameObject("Parent").transform();
        parent->SetPosition({10, 5, 0});
        child = &rt.GetScene().CreateGameObject("Child", parent).transform();
    }
    void Frames(int n) { TestSupport::StepFrames(rt, n); }

    // Declared before tw: members are initialised in order, and Tweens::Get needs a running
    // runtime.
    Runtime rt;
    Tweens& tw = Tweens::Get();
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TweenTransformTest, MovesInLocalAndWorldSpace) {
    tw.LocalMove(*child, {1, 2, 3}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    ExpectNear(child->LocalPosition(), {0.5f, 1, 1.5f});
    Frames(30);
    EXPECT_EQ(child->LocalPosition(), Vector3(1, 2, 3));

    // World (0, 0, 4) under a parent at (10, 5, 0) is local (-10, -5, 4).
    tw.Move(*child, {0, 0, 4}, 0.5f);
    Frames(30);
    ExpectNear(child->Position(), {0, 0, 4});
    ExpectNear(child->LocalPosition(), {-10, -5, 4});

    // Counted from the world position at the start: (0, 0, 4) plus (1, 1, 1) gives (1, 1, 5).
    tw.Move(*child, {1, 1, 1}, 0.5f).SetRelative();
    Frames(30);
    ExpectNear(child->Position(), {1, 1, 5});
}

TEST_F(TweenTransformTest, SingleAxisTweensLeaveTheOtherAxesToOtherCode) {
    tw.MoveY(*child, 9.0f, 1.0f).SetEase(Ease::Linear);
    tw.LocalMoveX(*parent, 2.0f, 1.0f).SetEase(Ease::Linear);  // the parent is a root: local = world
    // Meanwhile the game moves the child forward every frame.
    for (int i = 0; i < 30; ++i) {
        child->Translate({0, 0, 0.1f}, Space::World);
        rt.Step(1.0f / 60);
    }
    // Halfway, y has gone from 5 to 7 by its own tween, and x from 10 to 6 because the parent
    // carried the child. The 30 pushes of 0.1 add up to z = 3, which survives only if the tweens
    // do not write back the axes they don't own.
    ExpectNear(child->Position(), {6, 7, 3});
    tw.LocalMoveZ(*child, -1.0f, 0.5f);
    // The parent is still sliding from 6 to 2, so the local x that this world target needs keeps
    // changing.
    tw.MoveX(*child, 0.0f, 0.5f);
    Frames(30);
    // The parent has slid on to x = 2 meanwhile; the child's world x and local z landed where asked.
    ExpectNear(parent->Position(), {2, 5, 0});
    ExpectNear(child->Position(), {0, 9, -1});
}

TEST_F(TweenTransformTest, RotatesTheShortWayOrThroughEveryDegree) {
    tw.LocalRotate(*child, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(Math::Angle(child->LocalRotation(), Math::Euler(0, 45, 0)), 0.0f, 0.05f);
    Frames(30);
    EXPECT_NEAR(Math::Angle(child->LocalRotation(), Math::Euler(0, 90, 0)), 0.0f, 0.05f);

    // Fast turns to 350 degrees by going back 10 degrees; FastBeyond360 counts up through 720.
    Transform& a = rt.GetScene().CreateGameObject("A").transform();
    Transform& b = rt.GetScene().CreateGameObject("B").transform();
    tw.Rotate(a, {0, 350, 0}, 1.0f).SetEase(Ease::Linear);
    tw.Rotate(b, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // A quarter of the way: -10 * 0.25 is -2.5, hence 357.5 for a, and 720 * 0.25 is 180 for b.
    // After two full turns b matches the identity again, so only a check on the way can show that
    // it spun.
    Frames(15);
    EXPECT_NEAR(Math::Angle(a.Rotation(), Math::Euler(0, 357.5f, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Math::Angle(b.Rotation(), Math::Euler(0, 180, 0)), 0.0f, 0.05f);
    Frames(45);
    EXPECT_NEAR(Math::Angle(b.Rotation(), Quaternion(1, 0, 0, 0)), 0.0f, 0.05f);

    // World rotation under a turned parent, and a quaternion target.
    parent->SetRotation(Math::Euler(0, 30, 0));
    // The target is a world rotation, so the child's local rotation has to cancel the parent's 30
    // degrees.
    tw.RotateQuaternion(*child, Math::Euler(0, 0, 40), 0.5f);
    Frames(30);
    EXPECT_NEAR(Math::Angle(child->Rotation(), Math::Euler(0, 0, 40)), 0.0f, 0.05f);
    tw.LocalRotateQuaternion(*child, Quaternion(1, 0, 0, 0), 0.5f);
    Frames(30);
    EXPECT_NEAR(Math::Angle(child->LocalRotation(), Quaternion(1, 0, 0, 0)), 0.0f, 0.05f);
}

TEST_F(TweenTransformTest, ScalesAllAxesOrOne) {
    tw.Scale(*child, 3.0f, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    ExpectNear(child->LocalScale(), {2, 2, 2});
    Frames(30);
    tw.ScaleY(*child, 1.0f, 0.5f);
    tw.ScaleZ(*child, 0.5f, 0.5f);
    Frames(30);
    ExpectNear(child->LocalScale(), {3, 1, 0.5f});
    tw.Scale(*child, {1, 1, 1}, 0.25f);
    // The delay equals the length of the uniform scale, so x sets off from 1 once that tween is
    // done. Together they take 0.75 s, or 45 frames.
    tw.ScaleX(*child, 4.0f, 0.5f).SetDelay(0.25f);
    Frames(45);
    ExpectNear(child->LocalScale(), {4, 1, 1});
}

// One row of the jump table: the test name suffix, whether the target and the hop direction are in
// the parent's space, and how many hops share the one second.
struct JumpCase {
    const char* name;
    bool local;
    int jumps;
};

class TweenJump : public TweenTransformTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(TweenJump, HopsAlongTheUpOfItsSpaceAndLandsOnTheTarget) {
    const JumpCase& c = GetParam();
    // Turned a quarter about Z, the parent's up is the world's -X: a local hop rises along -X.
    parent->SetRotation(Math::Euler(0, 0, 90));
    // The child sits at the parent's origin, so turning the parent leaves it at (10, 5, 0). A turn
    // about Z does not affect an offset along z either, so the target is (10, 5, 4).
    const Vector3 startWorld = child->Position();
    const Vector3 endLocal{0, 0, 4};
    const Vector3 endWorld = parent->TransformPoint(endLocal);
    Tween t = c.local ? tw.LocalJump(*child, endLocal, 2.0f, c.jumps, 1.0f)
                      : tw.Jump(*child, endWorld, 2.0f, c.jumps, 1.0f);
    t.SetEase(Ease::Linear);
    const Vector3 up = c.local ? parent->TransformDirection({0, 1, 0}) : Vector3(0, 1, 0);

    // The top of the first hop: halfway through its share of the time.
    const int topFrame = 30 / c.jumps;
    Frames(topFrame);
    // One hop peaks at frame 30 of 60, the first of two at frame 15. The straight path is then at
    // 0.5 or 0.25, and the full height of 2 is added along up.
    const float along = static_cast<float>(topFrame) / 60.0f;
    ExpectNear(child->Position(), startWorld + (endWorld - startWorld) * along + up * 2.0f, 1e-3f);
    if (c.jumps == 2) {
        Frames(15);  // between the hops it touches down
        ExpectNear(child->Position(), startWorld + (endWorld - startWorld) * 0.5f, 1e-3f);
        Frames(15);  // top of the second hop
        ExpectNear(child->Position(), startWorld + (endWorld - startWorld) * 0.75f + up * 2.0f, 1e-3f);
    }
    Frames(60);
    EXPECT_FALSE(t.IsActive());
    ExpectNear(child->Position(), endWorld);
    ExpectNear(child->LocalPosition(), endLocal);
}

INSTANTIATE_TEST_SUITE_P(TweenTable, TweenJump,
                         ::testing::Values(JumpCase{"World", false, 1}, JumpCase{"Local", true, 1},
                                           JumpCase{"WorldTwoHops", false, 2}, JumpCase{"LocalTwoHops", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTransformTest, ADestroyedTargetEndsItsTweenWithoutBeingTouched) {
    int kills = 0, completes = 0, updates = 0;
    Tween t = tw.LocalMove(*child, {0, 0, 10}, 1.0f)
                  .OnUpdate([&] { ++updates; })
                  .OnKill([&] { ++kills; })
                  .OnComplete([&] { ++completes; });
    Tween jump = tw.Jump(*child, {1, 1, 1}, 1.0f, 2, 1.0f);
    Tween rot = tw.LocalRotate(*child, {0, 90, 0}, 1.0f);
    EXPECT_TRUE(tw.IsTweening(*child));
    Frames(10);
    Scene::Destroy(&parent->gameObject());  // the child dies with its parent; memory goes at frame end
    child = parent = nullptr;
    Frames(30);  // under AddressSanitizer a single write to the freed transform would fail here
    // Ten updates from the frames before Destroy and none after; the death counts as a kill, not
    // as a completion.
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(jump.IsActive());
    EXPECT_FALSE(rot.IsActive());
    EXPECT_EQ(tw.ActiveTweenCount(), 0);
}

// Destroys its own object in its Update on the given frame, before the tween step of that frame.
class SelfDestroyer : public Component {
public:
    int frame = 0;
    void Update() override {
        if (Time::FrameCount() == frame) Scene::Destroy(&gameObject());
    }
};

TEST_F(TweenTransformTest, ATargetDestroyedEarlierInTheFrameIsNotWrittenThatFrame) {
    GameObject& doomed = rt.GetScene().CreateGameObject("Doomed");
    doomed.AddComponent<SelfDestroyer>().frame = 5;
    float value = 0.0f;
    int writes = 0;
    // A value tween writes to no object, so the link ties its life to doomed. ScaleX is tied
    // through the transform it drives.
    tw.Value(0.0f, 1.0f, 1.0f, [&](float v) {
          value = v;
          ++writes;
      }).SetLink(doomed);
    tw.ScaleX(doomed.transform(), 5.0f, 1.0f);
    Frames(10);
    // Frames 1 to 4 write. In frame 5 Update destroys the object first, so that frame's tween step
    // must already skip it.
    EXPECT_EQ(writes, 4);
    EXPECT_EQ(tw.ActiveTweenCount(), 0);
}

TEST_F(TweenTransformTest, ANestedTweenWhoseTargetDiesLeavesItsSequencePlaying) {
    Transform& other = rt.GetScene().CreateGameObject("Other").transform();
    int nestedKills = 0;
    Sequence s = tw.CreateSequence()
                     .Append(tw.LocalMoveX(*child, 5.0f, 0.5f).OnKill([&] { ++nestedKills; }))
                     .Join(tw.MoveZ(other, 8.0f, 1.0f).SetEase(Ease::Linear));
    Frames(10);
    Scene::Destroy(&child->gameObject());
    child = nullptr;
    Frames(20);
    EXPECT_EQ(nestedKills, 1);
    EXPECT_TRUE(s.IsActive());
    EXPECT_NEAR(other.Position().z, 4.0f, 1e-4f);
    Frames(30);
    EXPECT_EQ(other.Position().z, 8.0f);
    EXPECT_FALSE(s.IsActive());

    // A sequence linked to an object dies with it as a whole.
    Transform& host = rt.GetScene().CreateGameObject("Host").transform();
    int seqKills = 0;
    // The nested tween moves other, which stays alive, so only the link to host can end this
    // sequence early.
    Sequence linked = tw.CreateSequence().Append(tw.MoveZ(other, 0.0f, 1.0f)).SetLink(host).OnKill([&] { ++seqKills; });
    Frames(5);
    Scene::Destroy(&host.gameObject());
    Frames(5);
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(seqKills, 1);
}

TEST_F(TweenTransformTest, KillByTransformEndsOnlyItsTweens) {
    Transform& other = rt.GetScene().CreateGameObject("Other").transform();
    tw.LocalMove(*child, {1, 1, 1}, 1.0f);
    tw.Scale(*child, 2.0f, 1.0f);
    tw.Scale(other, 2.0f, 1.0f);
    Frames(5);
    // With true the end values are applied first. The result counts the tweens ended: the child's
    // move and scale, not the scale of other.
    EXPECT_EQ(tw.Kill(*child, true), 2);
    EXPECT_EQ(child->LocalPosition(), Vector3(1, 1, 1));
    EXPECT_EQ(child->LocalScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(tw.IsTweening(*child));
    EXPECT_TRUE(tw.IsTweening(other));
    EXPECT_FALSE(tw.IsTweening(child->gameObject())) << "the target is the transform";
}

}  // namespace
