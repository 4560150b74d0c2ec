/*
 * Checks a single virtual camera: where it places itself from its follow and look-at targets, how
 * damping spreads a move over time, and how it copes with targets that vanish or give no usable
 * direction. Most tests set up targets and a camera in the fixture's scene, step once so that the
 * camera lands undamped, then change something and step again. Results are read from the main
 * camera, which the virtual camera with the highest priority drives, or from the virtual camera
 * itself. Tests that loop over cases destroy their objects and step at the end, so that a leftover
 * camera cannot compete in the next case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CameraTestSupport.hpp"
#include "engine/content/Fields.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/camera/CameraSystem.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "support/TestContent.hpp"

using namespace Engine;
using CameraTest::ExpectNear;
using CameraTest::Finite;

namespace {

constexpr float Dt = 1.0f / 60.0f;

// Holds one scene with a main camera and helpers that add targets and virtual cameras to it. main
// is declared after rt because its initialiser creates the camera in that scene.
class VirtualCameraTest : public ::testing::Test {
protected:
    Transform& MakeTarget(const Vector3& at, const char* name = "Target") {
        Transform& t = rt.GetScene().CreateGameObject(name).transform();
        t.SetPosition(at);
        return t;
    }
    VirtualCamera& MakeVirtualCamera(const char* name = "Vcam") {
        return rt.GetScene().CreateGameObject(name).AddComponent<VirtualCamera>();
    }

    Runtime rt;
    Camera& main = CameraTest::MakeMainCamera(rt);
};

TEST_F(VirtualCameraTest, FollowsAtItsOffsetInWorldOrTargetAxesAimsAtItsTargetAndCarriesTheMainCamera) {
    // World simply adds the offset: (0, 0, 20) + (0, 5, -10) = (0, 5, 10). Target first turns it
    // with the target, which faces +X, so 10 behind becomes -10 on x and the result is (-10, 5,
    // 20).
    struct Case {
        FollowOffsetSpace space;
        Vector3 expectedPosition;   // the target stands at (0, 0, 20), turned 90 degrees to the right
    } cases[] = {{FollowOffsetSpace::World, {0, 5, 10}}, {FollowOffsetSpace::Target, {-10, 5, 20}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.space));
        Transform& target = MakeTarget({0, 0, 20});
        target.SetEulerAngles({0, 90, 0});
        VirtualCamera& vcam = MakeVirtualCamera();
        vcam.follow = &target;
        vcam.lookAt = &target;
        vcam.followOffset = {0, 5, -10};
        vcam.followOffsetSpace = c.space;
        vcam.fieldOfView = 40;
        rt.Step(Dt);

        ExpectNear(main.transform().Position(), c.expectedPosition);
        ExpectNear(main.transform().Forward(), glm::normalize(target.Position() - c.expectedPosition));
        // The camera looks down at its target here, yet its right axis must stay level.
        EXPECT_NEAR(glm::dot(main.transform().Right(), Math::Up), 0.0f, 1e-4f);   // no roll
        EXPECT_FLOAT_EQ(main.fieldOfView, 40.0f);
        // 270 is the middle of a screen 540 pixels wide.
        EXPECT_NEAR(main.WorldToScreenPoint(target.Position()).x, 270.0f, 1e-2f);   // the target is centred

        target.SetPosition({3, 0, 50});   // the next frame catches up
        rt.Step(Dt);
        // The target moved by (3, 0, 30) without turning, so the offset is unchanged in both
        // spaces, and without damping one step covers the whole way.
        ExpectNear(main.transform().Position(), c.expectedPosition + Vector3(3, 0, 30));
        Scene::Destroy(&vcam.gameObject());
        Scene::Destroy(&target.gameObject());
        rt.Step(Dt);
    }
}

TEST_F(VirtualCameraTest, DampingConvergesAtTheSamePaceWhateverTheFrameRate) {
    // The same chase at 60 and at 24 frames a second: the damping reads elapsed time, not frames. One run
    // damps the follow (no aim), the other the aim of a camera standing still.
    auto chase = [](bool aim, float dt, float seconds) {
        // Each chase has a Runtime of its own, so runs with different frame times share nothing.
        // It needs no main camera, as the virtual camera's transform is read directly.
        Runtime local;
        Transform& target = local.GetScene().CreateGameObject("Target").transform();
        target.SetPosition({0, 0, 10});
        auto& vcam = local.GetScene().CreateGameObject("Vcam").AddComponent<VirtualCamera>();
        if (aim) {
            vcam.lookAt = &target;
            vcam.lookAtDamping = 0.25f;
        } else {
            vcam.follow = &target;
            vcam.followDamping = 0.25f;
        }
        local.Step(dt);   // the first update lands without damping
        // One check serves both modes. The aiming camera stays at the origin, the following one
        // lands there from its default offset, and both look along +Z, so 10 units ahead is the
        // target.
        EXPECT_NEAR(glm::length(vcam.transform().Position() + vcam.transform().Forward() * 10.0f - target.Position()), 0, 1e-4f);
        target.SetPosition({10, 0, 10});
        // Rounding matters because seconds / dt can come out just under a whole number, and
        // truncation would then lose a frame. Half a second is 30 frames at 60 a second and 12 at
        // 24.
        TestSupport::StepFrames(local, static_cast<int>(std::lround(seconds / dt)), dt);
        return aim ? vcam.transform().Forward() : vcam.transform().Position();
    };
    // The remaining distance shrinks by e every damping time: 10 * e^-2 after two of them.
    const Vector3 at60 = chase(false, 1.0f / 60, 0.5f);
    // Half a second is two damping times of 0.25 s, so about 1.35 of the 10 units remain and x is
    // about 8.65.
    EXPECT_NEAR(at60.x, 10.0f - 10.0f * std::exp(-2.0f), 1e-3f);
    ExpectNear(at60, chase(false, 1.0f / 24, 0.5f), 1e-3f);
    ExpectNear(chase(false, 1.0f / 60, 4.0f), {10, 0, 0}, 1e-4f);
    // The aim turns through the same share of its 45 degrees.
    const Vector3 aim60 = chase(true, 1.0f / 60, 0.5f);
    // The target moved from straight ahead to 45 degrees right; after two damping times about 6.1
    // degrees of that turn remain.
    EXPECT_NEAR(Math::Angle(aim60, Vector3(1, 0, 1)), 45.0f * std::exp(-2.0f), 0.05f);
    ExpectNear(aim60, chase(true, 1.0f / 24, 0.5f), 1e-4f);
    ExpectNear(chase(true, 1.0f / 60, 4.0f), glm::normalize(Vector3(1, 0, 1)), 1e-4f);
}

// With neither target set, the camera must leave its transform alone and pass it on, so a designer
// can place it by hand.
TEST_F(VirtualCameraTest, WithoutTargetsItIsWhereItsTransformIs) {
    VirtualCamera& vcam = MakeVirtualCamera();
    vcam.transform().SetPosition({4, 5, 6});
    vcam.transform().SetEulerAngles({10, 20, 0});
    rt.Step(Dt);
    ExpectNear(main.transform().Position(), {4, 5, 6});
    EXPECT_LT(Math::Angle(main.transform().Rotation(), Math::Euler(10, 20, 0)), 0.01f);
}

TEST_F(VirtualCameraTest, ADestroyedTargetLeavesTheCameraWhereItWas) {
    struct Case {
        const char* what;
        bool destroyFollow, destroyAim;
    } cases[] = {{"follow", true, false}, {"look-at", false, true}, {"both", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Transform& follow = MakeTarget({0, 0, 0}, "Follow");
        Transform& aim = MakeTarget({5, 0, 10}, "Aim");
        VirtualCamera& vcam = MakeVirtualCamera();
        vcam.follow = &follow;
        vcam.lookAt = &aim;
        vcam.followDamping = 0.5f;   // mid-way through a damped move when the target goes
        rt.Step(Dt);
        follow.SetPosition({0, 0, 30});
        aim.SetPosition({-5, 0, 40});
        // The first step landed at z = -10. After these five damped frames the camera has covered
        // about 15 % of the 30 units to its new goal, so it is still moving when the target is
        // destroyed.
        TestSupport::StepFrames(rt, 5);
        const Vector3 position = main.transform().Position();
        const Quaternion rotation = main.transform().Rotation();

        if (c.destroyFollow) Scene::Destroy(&follow.gameObject());
        if (c.destroyAim) Scene::Destroy(&aim.gameObject());
        TestSupport::StepFrames(rt, 30);
        if (c.destroyFollow) {
            ExpectNear(main.transform().Position(), position, 1e-5f);
        } else {
            // With only the aim gone, the follow goes on: half a second is one damping time, in
            // which the camera covers well over one unit.
            EXPECT_GT(main.transform().Position().z, position.z + 1.0f);   // still chasing
        }
        if (c.destroyAim) {
            // The rotation is held even while the camera goes on moving, so it does not keep
            // turning towards the point where the target last was.
            EXPECT_LT(Math::Angle(main.transform().Rotation(), rotation), 1e-3f);
        }
        EXPECT_TRUE(Finite(main.transform().Position()));
        EXPECT_TRUE(Finite(main.transform().Rotation()));
        Scene::Destroy(&vcam.gameObject());
        // Only what the case has not already destroyed may be destroyed here; the other references
        // no longer refer to a living object.
        if (!c.destroyFollow) Scene::Destroy(&follow.gameObject());
        if (!c.destroyAim) Scene::Destroy(&aim.gameObject());
        rt.Step(Dt);
    }
}

TEST_F(VirtualCameraTest, DegenerateLookAtsKeepAFiniteSensibleRotation) {
    struct Case {
        const char* what;
        Vector3 target;             // the camera stands at the origin
        Vector3 cameraEuler;
        // Straight up and down are the hard cases because the view direction is parallel to the up
        // axis, which leaves the camera's right undefined. A target on the camera gives no
        // direction at all.
        Vector3 expectedForward;    // zero: the rotation stays as it was
    } cases[] = {
        {"target on the camera", {0, 0, 0}, {0, 30, 0}, {0, 0, 0}},
        {"straight up", {0, 10, 0}, {0, 0, 0}, {0, 1, 0}},
        {"straight down", {0, -10, 0}, {0, 0, 0}, {0, -1, 0}},
        {"straight up from a camera already looking up", {0, 10, 0}, {-90, 0, 0}, {0, 1, 0}},
        {"a hair off the vertical", {1e-4f, 10, 0}, {0, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Transform& target = MakeTarget(c.target);
        VirtualCamera& vcam = MakeVirtualCamera();
        vcam.transform().SetEulerAngles(c.cameraEuler);
        // Taken before the aim is set, so it is the rotation a camera without a usable direction
        // must still have after the step.
        const Quaternion before = vcam.transform().Rotation();
        vcam.lookAt = &target;
        rt.Step(Dt);
        const Quaternion after = vcam.transform().Rotation();
        ASSERT_TRUE(Finite(after));
        ASSERT_TRUE(Finite(main.transform().Rotation()));
        // A zero vector cannot be a forward direction, so it serves as the mark for "unchanged".
        if (c.expectedForward == Vector3(0)) {
            EXPECT_LT(Math::Angle(after, before), 1e-3f);
        } else {
            ExpectNear(after * Math::Forward, c.expectedForward, 1e-3f);
        }
        Scene::Destroy(&vcam.gameObject());
        Scene::Destroy(&target.gameObject());
        rt.Step(Dt);
    }
}

TEST_F(VirtualCameraTest, AForcedPoseIsTakenAtOnceAndDampingGoesOnFromThere) {
    Transform& target = MakeTarget({0, 0, 0});
    VirtualCamera& vcam = MakeVirtualCamera();
    vcam.follow = &target;
    vcam.followOffset = {0, 0, 0};
    vcam.followDamping = 1.0f;
    // Uses up the undamped first landing, so that the step after the forced pose is a damped one.
    rt.Step(Dt);
    vcam.ForceCameraPosition({0, 0, -100}, Math::Euler(0, 180, 0));
    ExpectNear(vcam.transform().Position(), {0, 0, -100});
    rt.Step(Dt);   // one damped step towards the target, not a jump back to it
    // The offset is zero, so the goal is the origin. One frame against a damping time of 1 s
    // leaves e^(-1/60) of the distance, about 98.35 units.
    EXPECT_NEAR(vcam.transform().Position().z, -100.0f * std::exp(-Dt), 1e-3f);
    LogCapture log;
    // A pose with a NaN in it must be refused as a whole and reported, leaving the last good
    // position in place.
    vcam.ForceCameraPosition({std::nanf(""), 0, 0}, Quaternion(1, 0, 0, 0));
    EXPECT_TRUE(log.Contains("not finite"));
    EXPECT_TRUE(Finite(vcam.transform().Position()));
}

TEST_F(VirtualCameraTest, ACameraNeverChasesATargetInsideItself) {
    VirtualCamera& vcam = MakeVirtualCamera();
    Transform& child = rt.GetScene().CreateGameObject("Child", &vcam.transform()).transform();
    child.SetLocalPosition({0, 0, 5});
    // A child moves along with its parent, so each step towards it would push it further off and
    // the camera would never arrive. Ten frames would make such a drift plain; the camera must not
    // move at all.
    vcam.follow = &child;
    LogCapture log;
    TestSupport::StepFrames(rt, 10);
    ExpectNear(vcam.transform().Position(), {0, 0, 0});
    EXPECT_TRUE(log.Contains("cannot follow its own object"));
}

TEST_F(VirtualCameraTest, TheHighestPriorityFreeCameraDrivesTheMainCamera) {
    VirtualCamera& low = MakeVirtualCamera("Low");
    low.priority = 5;
    low.transform().SetPosition({1, 0, 0});
    VirtualCamera& high = MakeVirtualCamera("High");
    high.priority = 20;
    high.transform().SetPosition({2, 0, 0});
    rt.Step(Dt);
    EXPECT_EQ(CameraSystem::Current()->DrivingCamera(), &high);
    ExpectNear(main.transform().Position(), {2, 0, 0});
    high.SetEnabled(false);
    rt.Step(Dt);
    // Free cameras take over without a blend: one step after the change the main camera is already
    // at the new position.
    ExpectNear(main.transform().Position(), {1, 0, 0});
    high.SetEnabled(true);
    // High is live again with 20, but Low now has 30. Priorities are compared afresh in the step,
    // so a change while running counts.
    low.priority = 30;
    rt.Step(Dt);
    ExpectNear(main.transform().Position(), {1, 0, 0});
}

TEST(VirtualCameraContentTest, LensAndDampingAreCheckedWhenATemplateLoads) {
    TestSupport::TempContent content;
    // Each fragment is pasted into a component that is otherwise valid, so the expected message
    // can only come from the fields listed.
    struct Case {
        const char* fields;
        const char* error;
    } cases[] = {
        {R"("fieldOfView": 0)", "fieldOfView must be between 0 and 180 degrees"},
        {R"("nearClipPlane": -1)", "nearClipPlane must be positive"},
        {R"("nearClipPlane": 5, "farClipPlane": 2)", "farClipPlane must be beyond nearClipPlane"},
        {R"("followDamping": -0.5)", "followDamping must not be negative"},
        {R"("followOffsetSpace": "Sideways")", "unknown value 'Sideways'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        content.Write("templates/Bad.json",
                      std::string(R"({"name": "Bad", "components": [{"type": "VirtualCamera", )") + c.fields + "}]}");
        Runtime rt;
        try {
            rt.GetScene().Instantiate("Bad");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            // The message also has to name the file, so that a designer can find the bad template.
            EXPECT_NE(std::string(e.what()).find("templates/Bad.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
