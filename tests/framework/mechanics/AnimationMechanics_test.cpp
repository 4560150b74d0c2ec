#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "framework/mechanics/AnimationMover.hpp"
#include "framework/mechanics/AnimationRotator.hpp"
#include "framework/mechanics/AnimationScaler.hpp"
#include "framework/mechanics/Rotator.hpp"
#include "support/TestContent.hpp"

using namespace Engine;
using OrvaneCore::CoreMechanics::StandardMechanics::Rotator;

namespace {

constexpr float Dt = 0.25f;

class AnimationMechanicsTest : public ::testing::Test {
protected:
    GameObject& Build(const std::string& type, const std::string& fields) {
        content.Write("templates/Animated.json", R"({"name": "Animated", "components": [{"type": ")" + type +
                                                     "\"" + fields + "}]}");
        return rt.GetScene().Instantiate("Animated");
    }
    static void ExpectNear(const Vector3& got, const Vector3& want) {
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }

    TestSupport::TempContent content;
    Runtime rt;
};

TEST_F(AnimationMechanicsTest, DelaysTakeWholeFramesAndEachStepStartsOnTheLastOnesTarget) {
    GameObject& obj = Build("AnimationMover", R"(, "animationStepDataList": [
        {"localTarget": [1, 0, 0], "duration": 1, "delay": 0.5},
        {"localTarget": [1, 2, 0], "duration": 0.5}])");
    // Per frame: two frames of delay (the second brings it to 0 and still holds), four frames of the first
    // step (its last shows 0.75, one frame short of the end), two of the second, then the wrap: the delay
    // again and the first step starting from the second's target.
    const std::vector<Vector3> expected{{0, 0, 0},   {0, 0, 0}, {0, 0, 0},    {0.25f, 0, 0}, {0.5f, 0, 0},
                                        {0.75f, 0, 0}, {1, 0, 0}, {1, 1, 0},  {1, 1, 0},     {1, 1, 0},
                                        {1, 2, 0},   {1, 1.5f, 0}};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE(frame + 1);
        rt.Step(Dt);
        ExpectNear(obj.transform().LocalPosition(), expected[frame]);
    }
}

TEST_F(AnimationMechanicsTest, RotatorTurnsNegativeTargetsIntoTheirPositiveAnglesAndScalerScales) {
    GameObject& spun = Build("AnimationRotator", R"(, "animationStepDataList": [
        {"localTarget": [0, -90, 0], "duration": 1}])");
    TestSupport::StepFrames(rt, 3, Dt);  // applied: 0, 0.25, 0.5 of the step
    ExpectNear(spun.transform().LocalEulerAngles(), {0, 315, 0});

    GameObject& grown = Build("AnimationScaler", R"(, "animationStepDataList": [
        {"localTarget": [3, 3, 3], "duration": 0.5, "coreEase": "InQuad"}])");
    TestSupport::StepFrames(rt, 2, Dt);  // 0, then InQuad(0.25, 0.5) = 0.25
    ExpectNear(grown.transform().LocalScale(), {1.5f, 1.5f, 1.5f});
}

TEST_F(AnimationMechanicsTest, AnAnimationWithoutStepsOrWithZeroLengthStepsStaysFinite) {
    GameObject& empty = Build("AnimationMover", "");
    empty.transform().SetLocalPosition({2, 0, 0});
    TestSupport::StepFrames(rt, 3, Dt);
    EXPECT_EQ(empty.transform().LocalPosition(), (Vector3{2, 0, 0}));

    GameObject& instant = Build("AnimationMover", R"(, "animationStepDataList": [
        {"localTarget": [1, 0, 0], "duration": 0}, {"localTarget": [0, 1, 0], "duration": 0}])");
    rt.Step(0.0f);
    EXPECT_EQ(instant.transform().LocalPosition(), (Vector3{1, 0, 0}));
    rt.Step(Dt);
    EXPECT_EQ(instant.transform().LocalPosition(), (Vector3{0, 1, 0}));
}

TEST_F(AnimationMechanicsTest, RotatorTurnsAboutItsOwnAxisUntilStopped) {
    GameObject& obj = Build("Rotator", R"(, "axis": [0, 0, 1], "rotateAngle": 180)");
    obj.transform().SetLocalEulerAngles({0, 90, 0});  // its own Z now points along the world's X
    Rotator& rotator = *obj.GetComponent<Rotator>();
    rt.Step(Dt);
    ExpectNear(obj.transform().Forward(), {1, 0, 0});  // the axis it turns about stays put
    EXPECT_NEAR(Math::Angle(obj.transform().Up(), Math::Up), 45.0f, 1e-3f);
    rotator.ReverseAxis();
    rt.Step(Dt);
    ExpectNear(obj.transform().Up(), {0, 1, 0});
    rotator.ChangeAxis({0, 0, 0});   // no direction to turn about: it holds still rather than take NaN
    rt.Step(Dt);
    ExpectNear(obj.transform().Up(), {0, 1, 0});
    rotator.ChangeAxis({0, 0, 1});
    rotator.Stop();
    rt.Step(Dt);
    ExpectNear(obj.transform().Up(), {0, 1, 0});
}

}  // namespace
