// The bonus section's walls, built from the shipped wall template: where the columns stand for a road and
// width, the weak column, the colours, and how broken columns leave the wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "framework/analytics/RemoteKeys.hpp"
#include "game/levelend/LevelEndBreakableColumn.hpp"
#include "game/levelend/LevelEndTypeDefault.hpp"
#include "game/levelend/LevelEndWallDefault.hpp"
#include "support/TestContent.hpp"
#include "tests/game/levelend/LevelEndTestScene.hpp"

using Engine::Vector3;
using LevelEndTest::Hand;
using OrvaneGame::LevelEnd::LevelEndBreakableColumn;
using OrvaneGame::LevelEnd::LevelEndTypeDefault;
using OrvaneGame::LevelEnd::LevelEndWallBase;
using OrvaneGame::LevelEnd::LevelEndWallDefault;

namespace {

// Fixture that puts a shipped section into the runner scene; tests build walls under it with
// MakeWall and read their columns through Columns. The content and publisher members are
// constructed before SetUp runs, so the templates are there when SetUp instantiates them.
class WallTest : public ::testing::Test, public LevelEndTest::LevelEndScene {
protected:
    void SetUp() override {
        auto& obj = scene().Instantiate("levelend/LevelEndSection");
        section = obj.GetComponent<LevelEndTypeDefault>();
        // Fixed at 25 because the break colour depends on the wall count; the colour test
        // evaluates the gradient with the same 25.
        section->MaxWallCount = 25;
    }
    // A wall of the shipped template, laid out for this road: wall number 10, wall order 4, green.
    LevelEndWallDefault& MakeWall(int roadWidth = 4, int width = 3, int height = 1, float z = 20.0f) {
        auto* wall = scene().Instantiate("levelend/Wall", &section->transform()).GetComponent<LevelEndWallDefault>();
        // The three sizes must be set before Initialize, which builds the columns from them: tests
        // read the column list straight after MakeWall, without a step in between.
        wall->roadWidth = roadWidth;
        wall->width = width;
        wall->height = height;
        wall->Initialize(*section, Vector3(0.0f, 0.0f, z), 10, wallColor, 10, 4, false, true);
        return *wall;
    }
    // Copies the list into plain pointers, so a test can still look at a column after the wall has
    // dropped it. The cast is unchecked and relies on the wall holding only breakable columns.
    static std::vector<LevelEndBreakableColumn*> Columns(const LevelEndWallBase& wall) {
        std::vector<LevelEndBreakableColumn*> out;
        for (const auto& c : wall.BonusCubeList()) out.push_back(static_cast<LevelEndBreakableColumn*>(c.Get()));
        return out;
    }

    TestSupport::ShippedContent content;
    LevelEndTest::RemoteSwitches remote;
    LevelEndTypeDefault* section = nullptr;
    const Engine::Color wallColor{0.1f, 0.8f, 0.2f, 1.0f};
};

TEST_F(WallTest, ColumnsShareTheRoadEquallyInRowsCentredOnTheWall) {
    // With the weak column off, the cases depend on road, width and height alone.
    remote.publisher->bools[OrvaneCore::Analytics::RemoteKeys::EnableLevelEndWeakColumn] = false;
    const struct Case {
        int roadWidth, width, height;
        // Expected x in list order. Columns stand roadWidth / width apart, centred on 0: road 5
        // with width 2 gives a spacing of 2.5, so -1.25 and 1.25. With two rows, both columns of
        // one place follow each other in the list.
        std::vector<float> xs;
    } cases[] = {
        {6, 3, 1, {-2, 0, 2}},
        {4, 3, 1, {-4.0f / 3, 0, 4.0f / 3}},
        {4, 4, 1, {-1.5f, -0.5f, 0.5f, 1.5f}},
        {5, 2, 1, {-1.25f, 1.25f}},
        {3, 1, 1, {0}},
        {6, 3, 2, {-2, -2, 0, 0, 2, 2}},   // a second row stands in the places of the first
    };
    float z = 20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "road " << c.roadWidth << ", width " << c.width << ", height " << c.height);
        // z grows before it is passed, so the first wall stands at 30 and each later one 10
        // further, clear of the walls already in the scene.
        LevelEndWallDefault& wall = MakeWall(c.roadWidth, c.width, c.height, z += 10.0f);
        const auto columns = Columns(wall);
        ASSERT_EQ(columns.size(), c.xs.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            const Vector3 at = columns[i]->transform().LocalPosition();
            EXPECT_NEAR(at.x, c.xs[i], 1e-5f) << i;
            EXPECT_EQ(at.y, 0.0f) << i;
            EXPECT_NEAR(columns[i]->transform().Position().z, z, 1e-5f) << i;
            // A column is as wide as its share of the road. The cast keeps the division in floats;
            // as integers, 4 / 3 would give 1.
            EXPECT_NEAR(columns[i]->modelRoot->LocalScale().x, static_cast<float>(c.roadWidth) / c.width, 1e-5f);
        }
    }
}

// The weak column keeps its own look; every other column takes the wall's colour and breaks in the
// gradient's colour a little further along the section.
TEST_F(WallTest, OneColumnIsWeakWhenTheRemoteSwitchAllowsItAndOnlyTheOthersAreColoured) {
    // Wall order 4 of 25 gives (4 + 3) / 25 = 0.28 along the gradient. The 4 must match the order
    // MakeWall passes to Initialize.
    const Engine::Color breakColor = section->FinishGradient().Evaluate(LevelEndWallDefault::BreakColorTime(4, 25));
    for (bool weakOn : {true, false}) {
        SCOPED_TRACE(weakOn ? "weak columns on" : "weak columns off");
        LevelEndTest::RemoteSwitches fresh;   // the remote answer is cached per service
        fresh.publisher->bools[OrvaneCore::Analytics::RemoteKeys::EnableLevelEndWeakColumn] = weakOn;
        for (int wallIndex = 0; wallIndex < 6; ++wallIndex) {
            int weak = 0;
            for (LevelEndBreakableColumn* c : Columns(MakeWall(4, 3, 1, 30.0f + 10.0f * wallIndex))) {
                // Durability tells the two kinds apart: 9 for the weak column, 10 for an ordinary
                // one. The test counts weak columns without fixing where they stand.
                const bool isWeak = c->ColumnDurability() == 9.0f;
                weak += isWeak;
                const Engine::Color body = c->myRenderer->MainColor();
                if (isWeak) {
                    EXPECT_NE(body, wallColor);
                } else {
                    EXPECT_EQ(c->ColumnDurability(), 10.0f);
                    EXPECT_EQ(body, wallColor);
                    // at() throws on an empty list, so a column without break particles fails the
                    // test instead of reading past the end.
                    EXPECT_EQ(c->myBreakParticleRendererList.at(0)->startColor, breakColor);
                }
            }
            EXPECT_EQ(weak, weakOn ? 1 : 0);
        }
    }
}

TEST(WallBreakColour, ComesFromThreeWallsFurtherAlongTheGradientWrappingAtTheEnd) {
    const struct {
        int wallOrder, maxWallNumber;
        // The time is ((wallOrder + 3) mod maxWallNumber) / maxWallNumber: order 24 of 25 gives 27
        // mod 25 = 2, so 0.08. The last case expects 0 for a count of zero, where the plain
        // formula would divide by zero.
        float t;
    } cases[] = {{22, 25, 0.0f}, {0, 25, 0.12f}, {24, 25, 0.08f}, {1, 4, 0.0f}, {0, 1, 0.0f}, {3, 0, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(LevelEndWallDefault::BreakColorTime(c.wallOrder, c.maxWallNumber), c.t)
            << c.wallOrder << " of " << c.maxWallNumber;
}

TEST_F(WallTest, ABrokenColumnLeavesTheActiveWallAtItsNextStepAndBreakingThemAllIsNoPass) {
    LevelEndWallDefault& wall = MakeWall();
    int reports = 0;
    auto listen = wall.onPlayerHit.Add([&](LevelEndWallBase&, bool) { ++reports; });
    const auto columns = Columns(wall);
    // Thrown hand placed inside the first column. Its damage of 50 beats a durability of 9 or 10,
    // so the column breaks whether or not it is the weak one.
    MakeHand(Vector3(columns[0]->transform().Position().x, 1.0f, 20.0f), 50.0f);
    Step(2);
    EXPECT_TRUE(columns[0]->IsBroken());
    EXPECT_EQ(wall.BonusCubeList().size(), 3u) << "an inactive wall keeps its list as it is";
    // Without a closing animation the broken column sinks to a stump; the others stand 2.5 tall.
    EXPECT_LT(columns[0]->modelRoot->LocalScale().y, 0.5f);
    EXPECT_EQ(columns[1]->modelRoot->LocalScale().y, 2.5f);

    // Once active, the wall drops the column that broke earlier at its next step, taking the list
    // from 3 to 2.
    wall.ActivateWall();
    Step();
    EXPECT_EQ(wall.BonusCubeList().size(), 2u);
    for (size_t i = 1; i < columns.size(); ++i) {
        // The hand is made far below the road so that it touches nothing by itself. HandHit is
        // called directly, which breaks the column without a step and lets the test see the list
        // before the wall updates it.
        Hand& hand = MakeHand(Vector3(0.0f, -50.0f, 0.0f), 50.0f);
        columns[i]->HandHit(hand);
        EXPECT_TRUE(columns[i]->IsBroken());
    }
    EXPECT_EQ(wall.BonusCubeList().size(), 2u) << "broken this frame: still listed until the wall's next step";
    Step();
    EXPECT_TRUE(wall.BonusCubeList().empty());
    // An emptied wall stays silent: neither a passed nor a failed report may come from breaking
    // columns.
    EXPECT_EQ(reports, 0);
}

TEST_F(WallTest, RunningIntoAStandingColumnReportsAFailedPassOnce) {
    LevelEndWallDefault& wall = MakeWall();
    wall.ActivateWall();
    std::vector<bool> reports;
    auto listen = wall.onPlayerHit.Add([&](LevelEndWallBase& w, bool ok) {
        EXPECT_EQ(&w, &wall);
        reports.push_back(ok);
    });
    // The player starts 10 short of the wall, which MakeWall puts at z 20 by default.
    MakePlayer(Vector3(0.0f, 0.0f, 10.0f));
    Step();
    SetState(RunnerTest::GameState::Bonus);
    // The limit of 128 steps makes a run that never reaches the wall fail at the check below
    // instead of looping forever.
    for (int i = 0; i < 128 && reports.empty(); ++i) Step();
    // Comparing the whole vector checks two things at once: exactly one report came, and it said
    // the pass failed.
    ASSERT_EQ(reports, std::vector<bool>{false});
    Step(16);   // still standing in it, and the other columns beside it
    EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
