#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"

using namespace Engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerAnglesReadBackInZeroTo360AndApplyZThenXThenY) {
    struct Case {
        Vector3 in, out;
    } cases[] = {{{0, 90, 0}, {0, 90, 0}}, {{0, -90, 0}, {0, 270, 0}}, {{30, 45, 60}, {30, 45, 60}}, {{0, 0, 370}, {0, 0, 10}}};
    for (const auto& c : cases) ExpectNear(Math::EulerAngles(Math::Euler(c.in)), c.out);
    // Left-handed, +Z forward: yawing 90 degrees turns forward to the right.
    ExpectNear(Math::Euler(0, 90, 0) * Math::Forward, Math::Right);
    // Z is applied before X: roll then pitch differs from pitch then roll.
    Quaternion zx = Math::AngleAxis(0, Math::Up) * Math::AngleAxis(90, Math::Right) * Math::AngleAxis(90, Math::Forward);
    ExpectNear(Math::Euler(90, 0, 90) * Math::Right, zx * Math::Right);
    EXPECT_EQ(Math::ToIntChecked(std::nan("")), 0);
    EXPECT_EQ(Math::ToIntChecked(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(Math::RoundToIntChecked(2.5), 2);
}

TEST(TransformTest, WorldPlacementComposesThroughTheHierarchyAndFollowsAMovingParent) {
    Runtime rt;
    auto& parent = rt.GetScene().CreateGameObject("Parent").transform();
    auto& child = rt.GetScene().CreateGameObject("Child", &parent).transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.Position(), {12, 0, 0});   // forward of the parent is +X, scaled by 2
    ExpectNear(child.Forward(), Math::Right);
    ExpectNear(child.LossyScale(), {2, 2, 2});
    parent.SetPosition({0, 5, 0});              // the cached world placement follows
    ExpectNear(child.Position(), {2, 5, 0});
    child.SetPosition({0, 5, 4});
    ExpectNear(child.LocalPosition(), {-2, 0, 0});
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3});
}

// A child put at a world position every frame while its ancestors move, turn and grow in between (and
// while they stand still): it lands there each time, whatever the parent worked out before.
TEST(TransformTest, AChildPlacedInWorldSpaceLandsThereAfterEveryMoveOfItsAncestors) {
    Runtime rt;
    auto& grand = rt.GetScene().CreateGameObject("Grand").transform();
    auto& parent = rt.GetScene().CreateGameObject("Parent", &grand).transform();
    auto& child = rt.GetScene().CreateGameObject("Child", &parent).transform();
    parent.SetLocalPosition({1, 0, 0});
    const std::vector<std::function<void()>> moves = {
        [] {},
        [&] { parent.SetLocalPosition({0, 3, 0}); },
        [] {},
        [&] { parent.SetLocalEulerAngles({0, 90, 0}); },
        [&] { parent.SetLocalScale({2, 1, 0.5f}); },
        [&] { grand.SetPosition({-4, 0, 7}); },
        [&] { grand.SetEulerAngles({30, 0, 0}); },
        [] {},
    };
    for (size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i));
        moves[i]();
        const Vector3 target(static_cast<float>(i), 2.0f, -1.0f);
        child.SetPosition(target);
        ExpectNear(child.Position(), target);
        ExpectNear(parent.TransformPoint(parent.InverseTransformPoint(target)), target);
    }
}

TEST(TransformTest, SetParentKeepsOrResetsTheWorldPlacement) {
    Runtime rt;
    auto& a = rt.GetScene().CreateGameObject("A").transform();
    auto& b = rt.GetScene().CreateGameObject("B").transform();
    a.SetPosition({5, 0, 0});
    a.SetEulerAngles({0, 180, 0});
    b.SetPosition({1, 2, 3});

    b.SetParent(&a, true);
    ExpectNear(b.Position(), {1, 2, 3});
    ExpectNear(b.LocalPosition(), {4, 2, -3});
    EXPECT_EQ(a.ChildCount(), 1u);

    b.SetParent(nullptr, false);  // local values kept: it lands where its local position says
    ExpectNear(b.Position(), {4, 2, -3});
    EXPECT_EQ(a.ChildCount(), 0u);

    // An object cannot become a child of its own descendant.
    b.SetParent(&a);
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(&b.Root()->gameObject(), &a.gameObject());
    EXPECT_EQ(a.Find("B"), &b);
}

TEST(TransformTest, DeactivatingAParentDisablesTheSubtree) {
    Runtime rt;
    auto& parent = rt.GetScene().CreateGameObject("P");
    auto& child = rt.GetScene().CreateGameObject("C", &parent.transform());
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(child.ActiveInHierarchy());
}

}  // namespace
