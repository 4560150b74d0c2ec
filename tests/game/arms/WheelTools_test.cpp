// The small helpers around the wheel: the lean of a part while the figure swerves, and the designers' row
// layout.
#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "game/arms/PositionPattern.hpp"
#include "game/arms/SwerveToRotate.hpp"

using Engine::Vector3;
using Game::Scripts::InGame::Utility::PositionPattern;
using Game::Scripts::InGame::Utility::SwerveToRotate;

namespace {

// A power of two, so a float holds the step exactly and 120 steps make 1.875 s without rounding
// drift.
constexpr float kDt = 1.0f / 64.0f;

TEST(SwerveToRotate, ItLeansTowardsTheSideItMovesToAndStraightensWhenTheMotionStops) {
    Engine::Runtime rt;
    auto& obj = rt.GetScene().CreateGameObject("Leaner");
    // Kept inactive until the target and both angles are set, so the component does not start with
    // unset fields.
    obj.SetActive(false);
    // Away from the origin on purpose: a lean measured from zero would see a jump of 3 on the
    // first step.
    obj.transform().SetPosition(Vector3(3.0f, 0.0f, 0.0f));
    auto& lean = obj.AddComponent<SwerveToRotate>();
    lean.targetTransform.Reset(&obj.transform());
    lean.rightAngle = -20.0f;
    lean.leftAngle = 20.0f;
    obj.SetActive(true);
    // Brings an angle reported in 0 to 360 back to a signed one, so 340 reads as -20.
    const auto zAngle = [&] {
        float z = obj.transform().LocalEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    };
    rt.Step(kDt);
    EXPECT_NEAR(zAngle(), 0.0f, 1e-3f);   // it took the starting place as its own: no motion yet
    // 0.05 per frame is 3.2 units a second towards +x, held long enough for the lean to settle at
    // rightAngle.
    for (int i = 0; i < 120; ++i) {
        obj.transform().Translate(Vector3(0.05f, 0.0f, 0.0f), Engine::Space::World);
        rt.Step(kDt);
    }
    EXPECT_NEAR(zAngle(), -20.0f, 0.5f);
    for (int i = 0; i < 120; ++i) rt.Step(kDt);
    EXPECT_NEAR(zAngle(), 0.0f, 0.5f);
    // The same +x motion must now end at +20 instead of -20.
    lean.SwitchAngles();
    for (int i = 0; i < 120; ++i) {
        obj.transform().Translate(Vector3(0.05f, 0.0f, 0.0f), Engine::Space::World);
        rt.Step(kDt);
    }
    EXPECT_NEAR(zAngle(), 20.0f, 0.5f);
}

TEST(PositionPattern, ChildrenLineUpFromTheFirstOneByTheOffset) {
    Engine::Runtime rt;
    auto& row = rt.GetScene().CreateGameObject("Row");
    auto& pattern = row.AddComponent<PositionPattern>();
    pattern.offset = Vector3(0.0f, 0.5f, 2.0f);
    for (int i = 0; i < 4; ++i) rt.GetScene().CreateGameObject("Item", &row.transform());
    row.transform().GetChild(0)->SetPosition(Vector3(1.0f, 0.0f, 3.0f));
    // A stray place that Set must overwrite: child 2 belongs at (1, 1, 7), the first child plus
    // twice the offset.
    row.transform().GetChild(2)->SetPosition(Vector3(9.0f, 9.0f, 9.0f));
    pattern.Set();
    for (size_t k = 0; k < 4; ++k) {
        const Vector3 p = row.transform().GetChild(k)->Position();
        EXPECT_NEAR(glm::length(p - (Vector3(1.0f, 0.0f, 3.0f) + static_cast<float>(k) * pattern.offset)), 0.0f, 1e-5f) << k;
    }
}

}  // namespace
