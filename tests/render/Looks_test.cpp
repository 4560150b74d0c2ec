// The world around the road and the shadows in it, drawn with SDL's software renderer: scenery that
// belongs to the stretch of road it stands beside (so it scrolls past and comes back the same), banks
// that keep clear of the road, soft shadows under the meshes that ask for them, palette colours on the
// meshes that name a role, and the shipped game changing its look with the level number.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "app/render/Scenery.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Surroundings.hpp"
#include "framework/core/Singleton.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "render/SoftwareTarget.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

namespace {

using RenderTest::Rgb;
using RenderTest::SoftwareTarget;

// A piece by where it stands and how big it is, rounded to a thousandth.
using Key = std::tuple<long, long, long, long, long, long>;
Key KeyOf(const Render::SceneryPiece& p) {
    auto r = [](float v) { return std::lround(v * 1000.0f); };
    return {r(p.model[3].x), r(p.model[3].y), r(p.model[3].z), r(p.model[0].x), r(p.model[1].y), r(p.model[2].z)};
}

TEST(Looks, SceneryBelongsToItsStretchOfRoadAndKeepsClearOfTheRoad) {
    Engine::Runtime rt;
    Engine::Surroundings& looks = rt.GetScene().CreateGameObject("Looks").AddComponent<Engine::Surroundings>();
    looks.roadHalfWidth = 2.5f;
    std::vector<Render::SceneryPiece> early, late;
    Render::Scenery::Build(looks, 0.0f, 300.0f, early);
    Render::Scenery::Build(looks, 22.0f, 322.0f, late);   // the camera 22 units further on

    // Every prop near both cameras is the same in both: it stayed where it stood on the road. (Far off,
    // trees lose their trunks, so only the near stretches are compared.)
    const float from = 22.0f + Render::Scenery::kCell, to = Render::Scenery::kNearProps - Render::Scenery::kCell;
    std::map<Key, int> props;
    for (const auto& p : early)
        if (p.sortingOrder == 0 && p.model[3].z >= from && p.model[3].z < to) ++props[KeyOf(p)];
    ASSERT_GT(props.size(), 20u) << "hardly any scenery";
    for (const auto& p : late)
        if (p.sortingOrder == 0 && p.model[3].z >= from && p.model[3].z < to) --props[KeyOf(p)];
    for (const auto& [key, count] : props) EXPECT_EQ(count, 0) << "a prop at z " << std::get<2>(key) / 1000.0f << " moved";

    for (const auto* pieces : {&early, &late})
        for (const auto& p : *pieces) {
            // The nearest edge of the piece to the road's axis.
            const float halfWidth = 0.5f * (std::fabs(p.model[0].x) + std::fabs(p.model[2].x));
            EXPECT_GT(std::fabs(p.model[3].x) - halfWidth, looks.roadHalfWidth - 0.01f) << "on the road at z " << p.model[3].z;
        }
    // Props stop a way ahead; the banks run on to the end of the range.
    float lastProp = 0.0f, lastBank = 0.0f;
    for (const auto& p : early) (p.sortingOrder == 0 ? lastProp : lastBank) = std::max(p.sortingOrder == 0 ? lastProp : lastBank, p.model[3].z);
    EXPECT_LT(lastProp, Render::Scenery::kPropsAhead + Render::Scenery::kCell + 1.0f);
    EXPECT_GT(lastBank, 250.0f);

    // A camera gone astray gets a bounded handful of pieces, or none, at once.
    for (const auto& [from, to] : {std::pair{1e12f, 1e12f + 500.0f}, std::pair{-3e9f, 3e9f}, std::pair{5.0f, 5.0f},
                                   std::pair{std::nanf(""), 10.0f}}) {
        std::vector<Render::SceneryPiece> astray;
        Render::Scenery::Build(looks, from, to, astray);
        EXPECT_LT(astray.size(), 400u) << from << " to " << to;
    }

    looks.scenery = false;
    std::vector<Render::SceneryPiece> banksOnly;
    Render::Scenery::Build(looks, 0.0f, 300.0f, banksOnly);
    ASSERT_FALSE(banksOnly.empty());
    for (const auto& p : banksOnly) EXPECT_LT(p.sortingOrder, 0) << "a prop with scenery switched off";
}

// A grey floor, one box on it and a camera behind and above.
std::string BoxScene(float boxY, bool shadow, const char* palette = "None") {
    return std::string(R"({"name": "World", "children": [
      {"name": "Floor", "transform": {"position": [0, -0.25, 10], "scale": [20, 0.5, 40]},
       "components": [{"type": "MeshRenderer", "primitive": "Box", "lit": false, "sortingOrder": -2, "materials": [{"color": "#A0A0A0"}]}]},
      {"name": "Box", "transform": {"position": [0, )") + std::to_string(boxY) + R"(, 0], "scale": [1, 1, 1]},
       "components": [{"type": "MeshRenderer", "primitive": "Box", "lit": false, "shadow": )" + (shadow ? "true" : "false") +
           R"(, "palette": ")" + palette + R"(", "materials": [{"color": "#20A040"}]}]},
      {"name": "Camera", "transform": {"position": [0, 5, -6], "rotation": [35, 0, 0]},
       "components": [{"type": "Camera", "isMain": true, "fieldOfView": 60}]}]})";
}

TEST(Looks, AShadowDarkensTheGroundAroundTheFootOfWhatAsksForOneAndFadesAsItRises) {
    struct Case {
        const char* what;
        float y;   // the box's centre; its bottom is half a unit lower
        bool darker;
    };
    const Case cases[] = {
        {"standing on the ground", 0.5f, true},
        {"hopping a little", 1.2f, true},
        {"high above", 6.0f, false},
        {"sunk into a hole", -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareTarget target(540, 960);
        auto draw = [&](bool shadow) {
            TestSupport::TempContent content;
            content.Write("templates/World.json", BoxScene(c.y, shadow));
            Engine::Runtime rt;
            rt.GetScene().Instantiate("World");
            TestSupport::StepFrames(rt, 1);
            target.Draw(rt);
            return target.Snapshot();
        };
        const auto without = draw(false);
        draw(true);
        const Engine::UI::Rect changed = target.ChangedSince(without);
        if (!c.darker) {
            EXPECT_EQ(changed.width, 0.0f) << "a shadow where none belongs";
            continue;
        }
        ASSERT_GT(changed.width, 0.0f) << "no shadow";
        // Where the shadow falls: around the box's foot, on the ground, and darker than the floor.
        Engine::Runtime rt;
        Engine::GameObject& cam = rt.GetScene().CreateGameObject("Camera");
        cam.transform().SetPosition({0, 5, -6});
        cam.transform().SetRotation(Engine::Math::Euler(35, 0, 0));
        auto& camera = cam.AddComponent<Engine::Camera>();
        camera.fieldOfView = 60;
        const Engine::Vector3 foot = camera.WorldToScreenPoint({0, 0, 0});
        EXPECT_LE(changed.x, foot.x);
        EXPECT_GE(changed.XMax(), foot.x);
        EXPECT_LT(changed.width, 540.0f * 0.6f) << "the shadow spreads over the screen";
        int darker = 0, lighter = 0;
        for (int y = static_cast<int>(changed.y); y < static_cast<int>(changed.YMax()); ++y)
            for (int x = static_cast<int>(changed.x); x < static_cast<int>(changed.XMax()); ++x) {
                const uint32_t before = without[static_cast<size_t>(y) * 540 + static_cast<size_t>(x)];
                if (target.Raw(x, y) == before) continue;
                const int was = static_cast<int>((before >> 8) & 0xFF), now = target.At(x, y).g;
                (now < was ? darker : lighter)++;
            }
        EXPECT_GT(darker, 50);
        EXPECT_EQ(lighter, 0);
    }
}

TEST(Looks, AMeshThatNamesARoleTakesTheColourOfThePaletteShowing) {
    TestSupport::TempContent content;
    content.Write("assets/looks/Two.json", R"({"type": "PaletteSet", "levelsPerPalette": 1, "palettes": [
      {"name": "A", "road": "#FF0000"}, {"name": "B", "road": "#0000FF"}]})");
    for (const char* role : {"None", "Road"}) {
        for (int level : {1, 2}) {
            SCOPED_TRACE(std::string(role) + " on level " + std::to_string(level));
            content.Write("templates/World.json", BoxScene(0.5f, false, role));
            Engine::Runtime rt;
            rt.GetScene().Instantiate("World");
            auto& looks = rt.GetScene().CreateGameObject("Looks").AddComponent<Engine::Surroundings>();
            looks.palettes = Engine::Content::LoadAsset<Engine::PaletteSet>("looks/Two");
            looks.scenery = false;
            looks.ShowLevel(level);
            TestSupport::StepFrames(rt, 1);
            SoftwareTarget target(540, 960);
            target.Draw(rt);
            const Engine::Vector3 centre = Engine::Camera::Main()->WorldToScreenPoint({0, 0.5f, -0.5f});
            const Rgb got = target.At(centre);
            const Rgb want = std::string(role) == "None" ? Rgb{0x20, 0xA0, 0x40} : level == 1 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
            EXPECT_NEAR(got.r, want.r, 3);
            EXPECT_NEAR(got.g, want.g, 3);
            EXPECT_NEAR(got.b, want.b, 3);
        }
    }
}

TEST(Looks, TheShippedGameChangesItsLookWithTheLevelNumberWhenTheNextLevelLoads) {
    using OrvaneCore::Managers::Singleton;
    TestSupport::ShippedContent content;
    TestSupport::TempDataFolder data;
    Engine::Runtime rt;
    rt.GetScene().LoadSceneNow("GameScene");
    TestSupport::StepFrames(rt, 3);
    const auto* looks = Engine::Surroundings::Find(rt.GetScene());
    ASSERT_NE(looks, nullptr);
    ASSERT_NE(looks->palettes, nullptr);
    ASSERT_GE(looks->palettes->palettes.size(), 2u) << "the campaign has one look only";
    EXPECT_EQ(looks->PaletteIndex(), 0u);

    auto game = Singleton::Get<OrvaneGame::Managers::GameManager>();
    auto levels = Singleton::Get<OrvaneGame::Managers::LevelManager>();
    const int perPalette = looks->palettes->levelsPerPalette;
    // Won the last level of the first group: the win panel still shows the old look …
    game->CoreSaveData().LevelNumber = perPalette;
    TestSupport::StepFrames(rt, 2);
    EXPECT_EQ(looks->PaletteIndex(), 0u);
    // … and the next level comes in the second.
    levels->LoadLevel(0);
    TestSupport::StepFrames(rt, 2);
    EXPECT_EQ(looks->PaletteIndex(), 1u);
    // A restart of the same level keeps it; a level far on shows its own group's.
    levels->LoadLevel(0);
    TestSupport::StepFrames(rt, 2);
    EXPECT_EQ(looks->PaletteIndex(), 1u);
    game->CoreSaveData().LevelNumber = 3 * perPalette + 1;
    levels->LoadLevel(0);
    TestSupport::StepFrames(rt, 2);
    EXPECT_EQ(looks->PaletteIndex(), looks->palettes->IndexForLevel(3 * perPalette + 2));
}

}  // namespace
