// A hole's spill on the shipped pick-ups: how the value is shared among the pick-ups (ground holes, planes
// with and without a value of their own), which list they come from, their 0.05 s rhythm, where they land,
// and a hole that has nothing to spill.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/doors/HandLevelCollectable.hpp"
#include "game/doors/HandLevelCollectableCatalog.hpp"
#include "tests/game/arms/HandScene.hpp"

using Game::Scripts::InGame::HandLevelSystem::CollectableList;
using Game::Scripts::InGame::HandLevelSystem::HandLevelCollectable;
using Game::Scripts::InGame::HandLevelSystem::HandLevelCollectableCatalog;
using Game::Scripts::InGame::Player::PlaneType;
using HandTest::Level;
using HandTest::VoxHole;

namespace {

class HoleSpillTest : public HandTest::HandScene, public ::testing::Test {
protected:
    HoleSpillTest() {
        // Ground holes spill green cubes, planes gold spheres; Glass pick-ups carry 0.75, the rest Tile's 0.5.
        catalog->handLevelCollectableTemplateDict.Add(PlaneType::Tile, 0.5f);
        catalog->handLevelCollectableTemplateDict.Add(PlaneType::Glass, 0.75f);
        for (int count : {1, 10}) {
            catalog->handCapacityCollectable.Add(count, CollectableList{{{"collectables/XpCubeGreen"}}});
            catalog->handCapacitySpecialCollectable.Add(count, CollectableList{{{"collectables/XpSphereGold"}}});
        }
    }

    VoxHole& MakeHole(int count, const Engine::Vector3& at = Engine::Vector3(0.0f, 0.0f, 4.0f)) {
        auto& obj = scene().CreateGameObject("Hole");
        obj.transform().SetPosition(at);
        auto& root = scene().CreateGameObject("SpawnRoot", &obj.transform());
        root.transform().SetLocalPosition(Engine::Vector3(0.0f, 0.3f, 0.0f));
        auto& hole = obj.AddComponent<VoxHole>();
        hole.spawnRoot.Reset(&root.transform());
        hole.distance = 1.5f;
        hole.collectableCount = count;
        hole.handLevelCollectableCatalog = catalog;
        return hole;
    }

    std::shared_ptr<HandLevelCollectableCatalog> catalog = std::make_shared<HandLevelCollectableCatalog>();
};

TEST_F(HoleSpillTest, TheValueIsSharedAmongThePickUpsFromTheListThatSuitsTheHole) {
    Level& level = MakeLevel();
    struct Case {
        const char* name;
        int count;
        PlaneType plane;
        bool fromBreakable;
        float value;            // the ground slap's value
        float breakableValue;   // the plane's own value
        float each;
        const char* picked;
    } cases[] = {
        {"a ground slap of 3 over 5 pick-ups", 5, PlaneType::Tile, false, 3.0f, 0.0f, 0.6f, "XpCubeGreen"},
        {"a ground slap of 1 over 3", 3, PlaneType::Tile, false, 1.0f, 0.0f, 1.0f / 3.0f, "XpCubeGreen"},
        {"a plane with its own value of 4 over 5", 5, PlaneType::Glass, true, 4.0f, 4.0f, 0.8f, "XpSphereGold"},
        {"a plane without a value: its material's", 4, PlaneType::Glass, true, 0.0f, 0.0f, 0.75f, "XpSphereGold"},
        {"a material the catalog lacks: Tile's", 4, PlaneType::Metal, true, 0.0f, 0.0f, 0.5f, "XpSphereGold"},
        {"more than 10 take the list of 10", 12, PlaneType::Tile, false, 6.0f, 0.0f, 0.5f, "XpCubeGreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoxHole& hole = MakeHole(c.count);
        hole.Init(c.plane, c.value, c.fromBreakable, c.breakableValue);
        Step(40);   // every pick-up is out, none has left for the bar yet
        const auto spilled = Live<HandLevelCollectable>();
        ASSERT_EQ(spilled.size(), static_cast<size_t>(c.count));
        for (HandLevelCollectable* p : spilled) {
            EXPECT_NEAR(p->IncrementValue(), c.each, 1e-6f);
            EXPECT_EQ(p->gameObject().Name(), c.picked);
            // Spilled into the level, so a level load takes them away.
            EXPECT_EQ(p->transform().Parent(), &level.transform());
        }
        for (HandLevelCollectable* p : spilled) Engine::Scene::Destroy(&p->gameObject());
        Engine::Scene::Destroy(&hole.gameObject());
        Step();
    }
}

TEST_F(HoleSpillTest, OnePickUpEveryTwentiethOfASecondThatLandsAroundTheHole) {
    MakeLevel();
    VoxHole& hole = MakeHole(5);
    hole.Init(PlaneType::Tile, 3.0f, false, 0.0f);
    // The first at once, then one each time 0.05 s more have passed (frames of 1/64 s: at 4, 7, 10, 13):
    // each keeps its place on the grid, so the frame length does not stretch the spill.
    std::vector<int> counts{static_cast<int>(Live<HandLevelCollectable>().size())};
    for (int frame = 1; frame <= 16; ++frame) {
        Step();
        counts.push_back(static_cast<int>(Live<HandLevelCollectable>().size()));
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5}));
}

TEST_F(HoleSpillTest, APickUpHopsToAPointAroundTheHoleAndGrows) {
    MakeLevel();
    const Engine::Vector3 at(1.0f, 0.0f, 4.0f);
    for (int i = 0; i < 8; ++i) MakeHole(1, at).Init(PlaneType::Tile, 1.0f, false, 0.0f);
    ASSERT_EQ(Live<HandLevelCollectable>().size(), 8u);
    for (HandLevelCollectable* p : Live<HandLevelCollectable>())
        EXPECT_NEAR(p->transform().LocalScale().x, HandLevelCollectable::StartScale, 1e-6f);
    Step(30);   // landed (0.4 s), still resting (0.5 s)
    for (HandLevelCollectable* p : Live<HandLevelCollectable>()) {
        const Engine::Vector3 landed = p->transform().Position();
        EXPECT_FALSE(p->Flying());
        EXPECT_NEAR(std::hypot(landed.x - at.x, landed.z - at.z), 1.5f, 1e-4f);
        EXPECT_GE(landed.y, VoxHole::MinLandingHeight - 1e-5f);
        EXPECT_LE(landed.y, VoxHole::MaxLandingHeight + 1e-5f);
        EXPECT_NEAR(p->transform().LocalScale().x, HandLevelCollectable::LandedScale, 1e-5f);
    }
}

TEST_F(HoleSpillTest, AHoleWithNothingToDrawFromOrNoLevelSpillsNothing) {
    // No level to spill into.
    MakeHole(3).Init(PlaneType::Tile, 1.0f, false, 0.0f);
    Step(32);
    EXPECT_TRUE(Live<HandLevelCollectable>().empty());
    MakeLevel();
    // An empty list: nothing to pick from.
    catalog->handCapacityCollectable.Set(1, CollectableList{});
    MakeHole(3).Init(PlaneType::Tile, 1.0f, false, 0.0f);
    // No catalog at all.
    VoxHole& bare = MakeHole(3);
    bare.handLevelCollectableCatalog.reset();
    bare.Init(PlaneType::Tile, 1.0f, false, 0.0f);
    Step(32);
    EXPECT_TRUE(Live<HandLevelCollectable>().empty());
}

// The shipped holes spill the shipped pick-ups, each hole as many as it says.
TEST_F(HoleSpillTest, TheShippedHolesSpillWhatTheySay) {
    Level& level = MakeLevel();
    for (const char* name : {"hands/HoleSmall", "hands/HoleMedium", "hands/HoleLarge"}) {
        SCOPED_TRACE(name);
        Engine::GameObject& made = scene().Instantiate(name, &level.transform());
        auto* hole = made.GetComponent<VoxHole>();
        ASSERT_NE(hole->handLevelCollectableCatalog, nullptr);
        hole->Init(PlaneType::Tile, 2.0f, false, 0.0f);
        Step(24);
        EXPECT_EQ(hole->Spilled(), hole->collectableCount);
        EXPECT_EQ(Live<HandLevelCollectable>().size(), static_cast<size_t>(hole->collectableCount));
        for (HandLevelCollectable* p : Live<HandLevelCollectable>()) Engine::Scene::Destroy(&p->gameObject());
        Step();
    }
}

}  // namespace
