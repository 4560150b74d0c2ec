// Breakable floor planes from the shipped templates under a level: which slaps they catch, the hole they
// dig and what it carries, the level's flags for the hand, their look and the material catalog's rules.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentError.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/arms/BreakableMaterialCatalog.hpp"
#include "game/arms/BreakablePlane.hpp"
#include "tests/game/arms/HandScene.hpp"

using namespace HandTest;
using Engine::Vector3;
using Game::Scripts::InGame::HandLevelSystem::BreakableMaterialCatalog;
using Game::Scripts::InGame::Player::BreakablePlane;
using Game::Scripts::InGame::Player::PlaneType;

namespace {

// Planes are made from the shipped templates under a level, and slaps are raised on that level
// directly, so no test here needs an arm or a running slap clip.
class BreakablePlaneTest : public ::testing::Test, public HandScene {
protected:
    // The plane's origin at (0, 0, 10): it covers -2 < x < 2 and 10 < z < 10 + its length.
    BreakablePlane& MakePlane(Level& level, const std::string& name) {
        // The plane is created under the level whose slaps it is to catch, then moved in world
        // space, so its rectangle does not depend on where the level stands.
        Engine::GameObject& obj = scene().Instantiate("targets/" + name, &level.transform());
        obj.transform().SetPosition(Vector3(0.0f, 0.0f, 10.0f));
        return *obj.GetComponent<BreakablePlane>();
    }
    // The level relays a slap as a hand makes it.
    void SlapAt(Level& level, Hand& hand, const Vector3& at) { level.FireOnHandHit(at, hand); }
};

TEST_F(BreakablePlaneTest, OnlySlapsStrictlyInsideTheRectangleDigAPlaneHole) {
    Level& level = MakeLevel();
    BreakablePlane& plane = MakePlane(level, "PlaneWood");   // width 4, length 6
    // The table below is written for exactly this size, so a changed template stops the test here
    // instead of failing row by row.
    ASSERT_EQ(plane.width, 4.0f);
    ASSERT_EQ(plane.length, 6.0f);
    Hand& hand = MakeHand();
    // With the origin at z 10 the borders are x -2 and 2, and z 10 and 16. All four count as
    // outside, while 1.99, 10.01 and 15.99 are still inside.
    const struct {
        Vector3 at;
        bool inside;
    } cases[] = {
        {{0.0f, 0.0f, 13.0f}, true},    {{1.99f, 0.0f, 13.0f}, true},   {{2.0f, 0.0f, 13.0f}, false},
        {{-2.0f, 0.0f, 13.0f}, false},  {{-1.99f, 0.0f, 13.0f}, true},  {{0.0f, 0.0f, 10.0f}, false},
        {{0.0f, 0.0f, 10.01f}, true},   {{0.0f, 0.0f, 15.99f}, true},   {{0.0f, 0.0f, 16.0f}, false},
        {{0.0f, 0.0f, 9.0f}, false},    {{3.0f, 0.0f, 13.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.z));
        // Holes from earlier rows stay in the scene, so each row compares with the count before
        // its own slap.
        const size_t before = Live<VoxHole>().size();
        TakeSlapSounds();
        SlapAt(level, hand, c.at);
        EXPECT_EQ(plane.IsInside(c.at), c.inside);
        EXPECT_EQ(Live<VoxHole>().size(), before + (c.inside ? 1u : 0u));
        EXPECT_EQ(level.HasBreakablePlane(), c.inside) << "the hand digs no ground hole of its own";
        // A plane that catches the slap also turns off the hand's usual hit effect, and a miss
        // leaves it on.
        EXPECT_EQ(level.GiveHitEffect(), !c.inside);
        int planeSounds = 0;
        // Other sounds may be recorded in the same slap, so only the plane's own clip is counted.
        for (const auto& r : device.Records()) planeSounds += r.clip == "plane_wood";
        EXPECT_EQ(planeSounds, c.inside ? 1 : 0);
        device.ClearRecords();
        // Both flags go back to their starting values by hand. Otherwise a row outside the
        // rectangle would still see what the last caught slap left behind.
        level.SetGiveHitEffect(true);
        level.SetHasBreakablePlane(false);
    }
}

TEST_F(BreakablePlaneTest, TheHoleCarriesThePlanesAmountOrZeroForTheCatalogsValue) {
    Level& level = MakeLevel();
    Hand& hand = MakeHand(5);
    // The two planes cover both cases: stone has an amount of its own, 2, and wood has 0, which
    // leaves the value to the catalog.
    const struct {
        const char* plane;
        PlaneType type;
        float value;
    } cases[] = {{"PlaneWood", PlaneType::Wood, 0.0f}, {"PlaneStone", PlaneType::Stone, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plane);
        BreakablePlane& plane = MakePlane(level, c.plane);
        // The point is 0.5 to the side and 2 past the near edge, inside both planes, and the hole
        // must appear exactly there.
        SlapAt(level, hand, Vector3(0.5f, 0.0f, 12.0f));
        const auto holes = Live<VoxHole>();
        ASSERT_EQ(holes.size(), 1u);
        const VoxHole& hole = *holes[0];
        EXPECT_TRUE(hole.FromBreakable());
        EXPECT_EQ(hole.GetPlaneType(), c.type);
        EXPECT_EQ(hole.IncrementValue(), c.value);
        EXPECT_EQ(hole.BreakableIncrementValue(), c.value);
        EXPECT_EQ(plane.xpPerPiece, c.value) << "a plane without its own amount keeps none";
        EXPECT_EQ(hole.transform().Position(), Vector3(0.5f, 0.0f, 12.0f));
        EXPECT_EQ(hole.transform().Parent(), &level.transform());
        EXPECT_EQ(hole.gameObject().Name(), "PlaneHoleMedium") << "a level-5 hand digs the level-5 plane hole";
        // The plane and its hole are removed and a frame is run before the next row. A plane left
        // in the same place would catch the next slap too, and a hole left over would break the
        // count of one.
        Engine::Scene::Destroy(&plane.gameObject());
        Engine::Scene::Destroy(&hole.gameObject());
        Step();
    }
}

TEST_F(BreakablePlaneTest, ATargetInRangeOrAGoneLevelLeavesThePlaneAlone) {
    Level& level = MakeLevel();
    BreakablePlane& plane = MakePlane(level, "PlaneGlass");
    Hand& hand = MakeHand();
    // While the level reports a target in range, the slap belongs to that target, so the plane
    // neither digs nor raises its flag.
    level.SetHasObject(true);
    SlapAt(level, hand, Vector3(0.0f, 0.0f, 12.0f));
    EXPECT_TRUE(Live<VoxHole>().empty());
    EXPECT_FALSE(level.HasBreakablePlane());
    // The flag is cleared before the plane is switched off, so that being disabled is the only
    // reason left for ignoring the next slap.
    level.SetHasObject(false);
    plane.gameObject().SetActive(false);
    SlapAt(level, hand, Vector3(0.0f, 0.0f, 12.0f));
    EXPECT_TRUE(Live<VoxHole>().empty()) << "a disabled plane does not listen";
    plane.gameObject().SetActive(true);
    SlapAt(level, hand, Vector3(0.0f, 0.0f, 12.0f));
    EXPECT_EQ(Live<VoxHole>().size(), 1u);
    SlapAt(level, hand, Vector3(1.0f, 0.0f, 13.0f));
    EXPECT_EQ(Live<VoxHole>().size(), 2u) << "the plane stays and takes every slap";
}

TEST_F(BreakablePlaneTest, APlaneTakesItsMaterialFromTheCatalogAndItsSizeForTheTiling) {
    Level& level = MakeLevel();
    auto catalog = Engine::Content::LoadAsset<BreakableMaterialCatalog>("targets/BreakableMaterialCatalog");
    BreakablePlane& plane = MakePlane(level, "PlaneStone");   // 4 by 10
    const Engine::Material& m = plane.mRenderer->GetMaterial(0);
    EXPECT_EQ(m.color, catalog->GetPlaneMaterial(PlaneType::Stone)->color);
    // The texture repeats once every 2 units, so a plane of 4 by 10 is tiled 2 by 5.
    EXPECT_EQ(m.tiling, Engine::Vector2(2.0f, 5.0f));
    EXPECT_EQ(plane.plane->LocalScale().x, 4.0f);
    EXPECT_EQ(plane.plane->LocalScale().z, 10.0f);
    // The origin is at the near edge, so the mesh is shifted forward by half its length, 5 of 10,
    // to reach from 0 to 10.
    EXPECT_EQ(plane.plane->LocalPosition().z, 5.0f) << "the visible plane covers the rectangle that catches slaps";
    // Different colours for two kinds show that the comparison with the stone material above is
    // not met by a catalog that gives everything one look.
    EXPECT_NE(catalog->GetPlaneMaterial(PlaneType::Wood)->color, catalog->GetPlaneMaterial(PlaneType::Glass)->color);
}

TEST_F(BreakablePlaneTest, KindsWithoutAMaterialLookLikeTileAndACatalogWithoutTileIsAContentError) {
    TestSupport::TempContent content;
    content.Write("assets/Planes.json", R"({"type": "BreakableMaterialCatalog", "planeTypeMaterialDict":
        {"keys": ["Tile", "Wood"], "values": [{"color": "#101010"}, {"color": "#A0673A"}]}})");
    // This catalog does have a material, only not the one the others fall back to, so having some
    // entry is not enough.
    content.Write("assets/NoTile.json", R"({"type": "BreakableMaterialCatalog", "planeTypeMaterialDict":
        {"keys": ["Wood"], "values": [{"color": "#A0673A"}]}})");
    auto planes = Engine::Content::LoadAsset<BreakableMaterialCatalog>("Planes");
    // Metal is not listed, so it gets the Tile colour #101010. Hexadecimal 10 is 16, hence 16/255
    // in each channel.
    EXPECT_EQ(planes->GetPlaneMaterial(PlaneType::Metal)->color, (Engine::Color{16 / 255.0f, 16 / 255.0f, 16 / 255.0f}));
    try {
        Engine::Content::LoadAsset<BreakableMaterialCatalog>("NoTile");
        ADD_FAILURE() << "loaded";
    } catch (const Engine::ContentError& e) {
        // The expected text holds the file and the key inside it, so the message leads straight to
        // the missing entry.
        EXPECT_NE(std::string(e.what()).find("assets/NoTile.json: /planeTypeMaterialDict: has no Tile material"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
