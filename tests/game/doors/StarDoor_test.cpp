// Star doors built from the shipped templates: hands fill the bar towards the star being filled, a full bar
// lights it and adds its value, the title shows the total, and the catalogues' rows and values must fit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/Fields.hpp"
#include "engine/render/FillBar.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextLabel.hpp"
#include "game/doors/DoorStar.hpp"
#include "game/doors/DoorStarGroup.hpp"
#include "game/doors/DoorStarGroupCatalogue.hpp"
#include "game/doors/StarValueCatalogue.hpp"
#include "support/TestContent.hpp"
#include "tests/game/doors/DoorScene.hpp"

using namespace DoorTest;
using HandTest::Hand;
using OrvaneGame::InGame::Interactable::BulletHitType;
using OrvaneGame::InGame::Interactable::DoorSystem::DoorStar;
using OrvaneGame::InGame::Interactable::DoorSystem::DoorStarGroup;
using OrvaneGame::InGame::Interactable::DoorSystem::DoorStarGroupCatalogue;
using OrvaneGame::InGame::Interactable::DoorSystem::StarValueCatalogue;

namespace {

class StarDoorTest : public ::testing::Test, public DoorScene {
protected:
    // The three-star door with star values 5, 10, 20, each filled by 3 counted hits.
    StarUpgradeDoor& MakeDoor(BulletHitType hitType = BulletHitType::HitCount, int startLit = 0) {
        StarUpgradeDoor& door = *Build("doors/StarDoor3").GetComponent<StarUpgradeDoor>();
        auto values = std::make_shared<StarValueCatalogue>();
        values->fillValueLimit = {3, 3, 3};
        values->upgradeValue = {5, 10, 20};
        door.starValueCatalogue = values;
        door.bulletHitType = hitType;
        door.overrideFilledStar = startLit > 0;
        door.overrideFilledStarCount = startLit;
        Release();
        _activated = door.OnStarActivated.Add([this](DoorStar& s) { activated.push_back(&s); });
        return door;
    }
    static std::string Title(const StarUpgradeDoor& d) { return d.doorTitleText->text; }
    static std::vector<bool> Lit(const StarUpgradeDoor& d) {
        std::vector<bool> lit;
        for (const auto& s : d.CurrentDoorStarGroup()->DoorStarList()) lit.push_back(s->IsFilled());
        return lit;
    }
    // One slap, then the fill animation's time.
    void Hit(StarUpgradeDoor& door, Hand& hand) {
        Strike(door, hand);
        Step(20);
    }

    std::vector<DoorStar*> activated;

private:
    Engine::Connection _activated;
};

TEST_F(StarDoorTest, CountedHitsFillTheBarAndEachFullBarLightsTheNextStarAndAddsItsValue) {
    StarUpgradeDoor& door = MakeDoor();
    Hand& hand = FarHand();
    EXPECT_EQ(Title(door), "+5 DAMAGE") << "at first: what the next star brings";
    EXPECT_EQ(Lit(door), (std::vector<bool>{false, false, false}));

    Hit(door, hand);
    Hit(door, hand);
    EXPECT_FLOAT_EQ(door.Fill(), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(door.fillImage->FillAmount(), 2.0f / 3.0f);
    EXPECT_TRUE(activated.empty());
    TakeSounds();
    Hit(door, hand);
    EXPECT_EQ(Lit(door), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Title(door), "+5 DAMAGE");
    EXPECT_FLOAT_EQ(door.Fill(), 0.0f) << "the bar starts again";
    EXPECT_EQ(Count(TakeSounds(), "door_star"), 1);

    for (int i = 0; i < 3; ++i) Hit(door, hand);
    EXPECT_EQ(Lit(door), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Title(door), "+15 DAMAGE");
    EXPECT_FLOAT_EQ(door.TotalStarUpgradeValue(), 15.0f);
    ASSERT_EQ(activated.size(), 2u);
    EXPECT_EQ(activated[1], door.CurrentDoorStarGroup()->DoorStarList()[1].Get());

    for (int i = 0; i < 3; ++i) Hit(door, hand);
    EXPECT_EQ(Title(door), "+35 DAMAGE");
    EXPECT_FLOAT_EQ(door.Fill(), 1.0f) << "a full row keeps a full bar";
    EXPECT_EQ(door.FilledStarCount(), 3);
}

// Through the door's real trigger: a hand that is not striking fills nothing, and one with two colliders
// fills once per slap however often it enters.
TEST_F(StarDoorTest, AHandFillsTheBarOncePerSlapAndOnlyWhileStriking) {
    StarUpgradeDoor& door = MakeDoor();
    Hand& hand = FarHand();
    auto& knuckle = scene().CreateGameObject("Knuckle", &hand.transform());
    knuckle.AddComponent<Engine::SphereCollider>().radius = 0.3f;
    Step();
    auto passThrough = [&] {
        hand.transform().SetPosition(Engine::Vector3(0.0f, 1.0f, 0.0f));
        Step(2);
        hand.transform().SetPosition(Engine::Vector3(0.0f, 1.0f, -40.0f));
        Step(20);
    };
    passThrough();
    EXPECT_FLOAT_EQ(door.Fill(), 0.0f);
    hand.SetCanInteract(true);
    passThrough();
    passThrough();
    EXPECT_FLOAT_EQ(door.Fill(), 1.0f / 3.0f);
    hand.Hit();
    passThrough();
    EXPECT_FLOAT_EQ(door.Fill(), 2.0f / 3.0f);
}

// The bar runs to its new fill over a quarter of a second, at a fixed frame time.
TEST_F(StarDoorTest, TheBarRisesToItsNewFillOverAQuarterSecond) {
    StarUpgradeDoor& door = MakeDoor();
    Hand& hand = FarHand();
    Strike(door, hand);
    Step(8);   // 1/8 s
    EXPECT_GT(door.Fill(), 0.0f);
    EXPECT_LT(door.Fill(), 1.0f / 3.0f);
    Step(9);
    EXPECT_FLOAT_EQ(door.Fill(), 1.0f / 3.0f);
    const Engine::Transform& bar = door.fillImage->transform();
    EXPECT_NEAR(bar.LocalScale().x, 1.54f / 3.0f, 1e-5f) << "the bar shortens towards its left end";
    EXPECT_NEAR(bar.LocalPosition().x, -1.54f / 3.0f, 1e-5f);
}

TEST_F(StarDoorTest, OneHitAddsAtMostOneStarHoweverHardItStrikes) {
    StarUpgradeDoor& door = MakeDoor(BulletHitType::BulletDamage);
    Hand& hand = FarHand();
    hand.SetDamage(10.0f);
    Hit(door, hand);
    EXPECT_EQ(Lit(door), (std::vector<bool>{true, false, false}));
    EXPECT_FLOAT_EQ(door.Fill(), 0.0f) << "what went past the full bar is dropped";
    EXPECT_EQ(activated.size(), 1u);
}

struct StartLitCase {
    int startLit;
    std::string title;
    float total;
};

// Stars lit from the start count in the total without the lighting event; the title adds the next star,
// and with every star lit there is none to add.
TEST_F(StarDoorTest, StarsLitFromTheStartCountOnceInTheTitle) {
    const StartLitCase cases[] = {{1, "+15 DAMAGE", 5.0f}, {2, "+35 DAMAGE", 15.0f}, {3, "+35 DAMAGE", 35.0f}, {7, "+35 DAMAGE", 35.0f}};
    for (const StartLitCase& c : cases) {
        SCOPED_TRACE("lit at start: " + std::to_string(c.startLit));
        StarUpgradeDoor& door = MakeDoor(BulletHitType::HitCount, c.startLit);
        EXPECT_EQ(Title(door), c.title);
        EXPECT_FLOAT_EQ(door.TotalStarUpgradeValue(), c.total);
        EXPECT_EQ(door.FilledStarCount(), std::min(c.startLit, 3));
        EXPECT_TRUE(activated.empty());
        Engine::Scene::Destroy(&door.gameObject());
    }
}

// With every star lit, hits still raise the first-shot event once but play nothing and change nothing.
TEST_F(StarDoorTest, AFullRowIgnoresFurtherHits) {
    StarUpgradeDoor& door = MakeDoor(BulletHitType::HitCount, 3);
    Hand& hand = FarHand();
    int firstShots = 0;
    auto shot = door.OnFirstShot.Add([&](StarUpgradeDoor&) { ++firstShots; });
    Engine::Ref<Engine::ParticleSystem> hit(door.bulletEnterParticle.Get());
    TakeSounds();
    for (int i = 0; i < 3; ++i) Hit(door, hand);
    EXPECT_EQ(firstShots, 1);
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_FALSE(hit->IsAlive());
    EXPECT_EQ(Title(door), "+35 DAMAGE");
    EXPECT_TRUE(activated.empty());
}

// The pass plays its sound and particles only when a star is lit; the door goes either way.
TEST_F(StarDoorTest, PassingPlaysItsEffectsOnlyWithAStarLit) {
    RunnerTest::Player player = MakePlayer(Engine::Vector3(0.0f, 0.0f, -20.0f));
    for (int lit : {0, 1}) {
        SCOPED_TRACE("lit " + std::to_string(lit));
        StarUpgradeDoor& door = MakeDoor(BulletHitType::HitCount, lit);
        Engine::Ref<Engine::GameObject> alive(&door.gameObject());
        int passes = 0;
        auto pass = door.OnPlayerEnter.Add([&] { ++passes; });
        TakeSounds();
        door.PlayerTriggerEnter(*player.manager);
        EXPECT_EQ(passes, 1);
        EXPECT_FALSE(alive);
        EXPECT_EQ(Count(TakeSounds(), "door_pass"), lit);
    }
}

// A catalogue asked for a row length it lacks gives its last row.
TEST_F(StarDoorTest, TheCatalogueGivesTheRowOfTheLengthAskedForElseItsLastRow) {
    auto rows = std::make_shared<DoorStarGroupCatalogue>();
    rows->doorStarGroupList = {{"doors/StarRow5"}, {"doors/StarRow3"}};
    std::vector<std::string> errors;
    std::vector<std::function<void()>> deferred;
    Engine::LoadContext ctx("assets/test.json", errors, deferred);
    rows->OnValidate(ctx);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(rows->StarCountOf(0), 5);
    EXPECT_EQ(rows->LongestRow(), 5);
    EXPECT_EQ(rows->GetStarGroup(5)->name, "doors/StarRow5");
    EXPECT_EQ(rows->GetStarGroup(3)->name, "doors/StarRow3");
    EXPECT_EQ(rows->GetStarGroup(1)->name, "doors/StarRow3");
}

// Star values that do not reach the end of the longest row stop the door from loading, naming the field.
TEST(StarDoorContent, ValuesShorterThanTheLongestRowAreAContentError) {
    TestSupport::TempContent content;
    content.Write("templates/Star.json", R"({"name": "Star", "components": [{"type": "DoorStar"}]})");
    content.Write("templates/Row.json", R"({"name": "Row",
        "components": [{"type": "DoorStarGroup", "doorStarList": [{"path": "A", "component": "DoorStar"},
                                                                  {"path": "B", "component": "DoorStar"}]}],
        "children": [{"template": "Star", "name": "A"}, {"template": "Star", "name": "B"}]})");
    content.Write("assets/Rows.json", R"({"type": "DoorStarGroupCatalogue", "doorStarGroupList": [{"template": "Row"}]})");
    content.Write("assets/Short.json", R"({"type": "StarValueCatalogue", "fillValueLimit": [3, 3], "upgradeValue": [5]})");
    content.Write("assets/Enough.json", R"({"type": "StarValueCatalogue", "fillValueLimit": [3, 3], "upgradeValue": [5, 10]})");
    const char* door = R"({"name": "Door", "components": [{"type": "StarUpgradeDoor",
        "doorStarGroupCatalogue": {"asset": "Rows"}, "starValueCatalogue": {"asset": "%s"}}]})";
    char text[512];
    std::snprintf(text, sizeof text, door, "Short");
    content.Write("templates/ShortDoor.json", text);
    std::snprintf(text, sizeof text, door, "Enough");
    content.Write("templates/Door.json", text);

    std::vector<std::string> errors;
    for (const auto& e : Engine::Content::ValidateAll())
        if (!e.starts_with("project.json")) errors.push_back(e);   // the scratch project has no scenes
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("templates/ShortDoor.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("starValueCatalogue"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("longest star row has 2 stars"), std::string::npos) << errors[0];
}

}  // namespace
