/*
 * Checks on which side of an object a target lies: in front or behind, and to the right or not.
 * The answers behave like the sign of a product of directions, so distance does not matter, and
 * zero counts as in front but not as to the right. The fixture installs a line drawer that records
 * its calls, so drawing can be checked without a screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "framework/helpers/DotHelper.hpp"

using Engine::Vector3;

namespace {

struct Line {
    Vector3 from, to;
    Engine::Color color;
};

class DotHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        DotHelper::SetLineDrawer([this](const Vector3& from, const Vector3& to, const Engine::Color& color) {
            lines.push_back({from, to, color});
        });
    }
    void TearDown() override {
        // The drawer is shared by all users of DotHelper and captures this fixture, so it must be
        // gone before the fixture is destroyed.
        DotHelper::SetLineDrawer(nullptr);
        scene.ClearAll();
    }

    Engine::Transform& Make(const char* name, const Vector3& position, const Vector3& euler = {0, 0, 0}) {
        Engine::Transform& t = scene.CreateGameObject(name).transform();
        t.SetPosition(position);
        t.SetEulerAngles(euler);
        return t;
    }

    Engine::Scene scene;
    std::vector<Line> lines;
};

}  // namespace

TEST_F(DotHelperTest, InFrontFollowsTheFacing) {
    Engine::Transform& you = Make("you", {0, 0, 0});
    Engine::Transform& ahead = Make("ahead", {1, 0, 5});
    Engine::Transform& behind = Make("behind", {1, 0, -5});
    Engine::Transform& level = Make("level", {3, 2, 0});
    EXPECT_TRUE(DotHelper::CheckInFront(you, ahead, false));
    EXPECT_FALSE(DotHelper::CheckInFront(you, behind, false));
    // The offset (3, 2, 0) is square to the facing (0, 0, 1), so the dot product is exactly 0.
    EXPECT_TRUE(DotHelper::CheckInFront(you, level, false));   // level counts as in front

    // Turned around, the two swap.
    you.SetEulerAngles({0, 180, 0});
    EXPECT_FALSE(DotHelper::CheckInFront(you, ahead, false));
    EXPECT_TRUE(DotHelper::CheckInFront(you, behind, false));
    EXPECT_TRUE(lines.empty());
}

TEST_F(DotHelperTest, InFrontDrawsAColouredLineWhenAsked) {
    Engine::Transform& you = Make("you", {0, 1, 0});
    Engine::Transform& ahead = Make("ahead", {0, 1, 4});
    Engine::Transform& behind = Make("behind", {0, 1, -4});
    DotHelper::CheckInFront(you, ahead, true);
    // A line is drawn whatever the answer is: green for the target ahead, red for the one behind.
    DotHelper::CheckInFront(you, behind, true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, (Vector3{0, 1, 0}));
    EXPECT_EQ(lines[0].to, (Vector3{0, 1, 4}));
    EXPECT_EQ(lines[0].color, Engine::Color(0, 1, 0, 1));
    EXPECT_EQ(lines[1].color, Engine::Color(1, 0, 0, 1));

    DotHelper::SetLineDrawer(nullptr);   // no drawer: nothing drawn, the answer stands
    EXPECT_TRUE(DotHelper::CheckInFront(you, ahead, true));
}

TEST_F(DotHelperTest, InLeftIsTrueForATargetOnTheRightHandSide) {
    Engine::Transform& you = Make("you", {0, 0, 0});
    Engine::Transform& right = Make("right", {2, 0, 1});
    Engine::Transform& left = Make("left", {-2, 0, 1});
    Engine::Transform& straight = Make("straight", {0, 0, 3});
    // Facing (0, 0, 1) crossed with (2, 0, 1) is (0, 2, 0), which points along up, hence true. The
    // left target gives (0, -2, 0), and straight ahead the product is zero and the answer false.
    EXPECT_TRUE(DotHelper::CheckInLeft(you, right));
    EXPECT_FALSE(DotHelper::CheckInLeft(you, left));
    EXPECT_FALSE(DotHelper::CheckInLeft(you, straight));

    // Facing +x, "right-hand side" is -z.
    you.SetEulerAngles({0, 90, 0});
    Engine::Transform& south = Make("south", {1, 0, -2});
    EXPECT_TRUE(DotHelper::CheckInLeft(you, south));
    EXPECT_FALSE(DotHelper::CheckInLeft(you, straight));

    // The vector forms agree with the transform forms.
    EXPECT_EQ(DotHelper::CheckInLeft(you.Position(), you.Forward(), you.Up(), south.Position()),
              DotHelper::CheckInLeft(you, south));
    // Only the part along the facing counts: (2, 5, 0) · (1, 0, 0) = 2, and the height of 5 drops
    // out.
    EXPECT_TRUE(DotHelper::CheckInFront(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{2, 5, 0}));
    EXPECT_FALSE(DotHelper::CheckInFront(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{-2, 5, 0}));
}
