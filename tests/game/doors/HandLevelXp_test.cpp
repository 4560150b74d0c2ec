// The hand level as a player meets it, on real save files and a real bar built from content: experience
// filling the bar and levelling up, the upgrade's experience kept on disk, the fall back to the saved level
// at a level load, and the arm ring re-equipped once per real level change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "framework/core/FloatVariable.hpp"
#include "framework/save/CoreSaveData.hpp"
#include "framework/save/LocalDiskSaveManager.hpp"
#include "framework/save/SavePathHelper.hpp"
#include "game/doors/HandLevelXPCatalog.hpp"
#include "game/doors/HandLevelXpManager.hpp"
#include "game/doors/HandLevelXpSlider.hpp"
#include "game/flow/GameManager.hpp"
#include "game/upgrades/UpgradeData.hpp"
#include "game/upgrades/UpgradeManager.hpp"
#include "support/TempDataFolder.hpp"
#include "tests/game/arms/ArmTestScene.hpp"

using Game::Scripts::InGame::HandLevelSystem::HandLevelXpManager;
using Game::Scripts::InGame::HandLevelSystem::HandLevelXpSlider;
using OrvaneCore::SaveSystem::CoreSaveData;
using OrvaneGame::InGame::UpgradeSystem::UpgradeData;
using OrvaneGame::InGame::UpgradeSystem::UpgradeManager;
using OrvaneGame::Managers::GameManager;

namespace {

// Levels 1 to 9 take 10 experience each, the last level (10) takes 30.
constexpr const char* kXpCatalog = R"({"type": "HandLevelXPCatalog",
    "handLevelXPDict": {"keys": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], "values": [10, 10, 10, 10, 10, 10, 10, 10, 10, 30]}})";

// A bar as the interface has one: the slider with its fill, the two level numbers and the two pictures.
constexpr const char* kBar = R"({"name": "Bar", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
    {"type": "HandLevelXpSlider", "fillSlider": {"path": "Fill", "component": "Slider"},
     "topLevelTextField": {"path": "Top", "component": "Text"}, "bottomLevelTextField": {"path": "Bottom", "component": "Text"},
     "sliderFillImage": {"path": "Fill/Bar", "component": "Image"},
     "beforeImage": {"path": "Before", "component": "Image"}, "afterImage": {"path": "After", "component": "Image"},
     "handLevelImageCatalog": {"asset": "Pictures"}}],
  "children": [
    {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Slider", "interactable": false,
      "fillRect": {"path": "Fill/Bar", "component": "RectTransform"}}],
     "children": [{"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Top", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "Bottom", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "Before", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "After", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";

constexpr const char* kPictures = R"({"type": "SpinnerSpriteCatalog", "spriteDict": {"keys": [1, 2, 3, 20],
    "values": [{"shape": "icon:hand", "color": "#110000"}, {"shape": "icon:hand", "color": "#220000"},
               {"shape": "circle", "color": "#330000"}, {"shape": "rounded", "color": "#FF0000"}]}})";

// A game session on one data folder: game manager, upgrade manager, the bar and the hand-level manager,
// started in the bootstrap's order; a restart is a new session on the same folder.
class HandLevelTest : public ::testing::Test {
protected:
    void Boot(int savedLevel = 1, float savedXp = 0.0f, bool keepSave = false) {
        announcements.Disconnect();
        scene.reset();
        scene = std::make_unique<ArmTest::ArmScene>();
        scene->content.Write("assets/XpCatalog.json", kXpCatalog);
        scene->content.Write("assets/Pictures.json", kPictures);
        scene->content.Write("assets/HandLevel.json", R"({"type": "UpgradeData", "upgradeName": "HandLevel", "maxLevel": 10,
            "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}})");
        scene->content.Write("assets/Score.json", R"({"type": "FloatVariable"})");
        scene->content.Write("templates/Bar.json", kBar);
        Engine::Scene& s = scene->scene();
        gm = &s.CreateGameObject("GameManager").AddComponent<GameManager>();
        gm->gameScore = Engine::Content::LoadAsset<OrvaneCore::EventSystemHandler::FloatVariable>("Score");
        gm->Construct();
        if (!keepSave) {
            gm->CoreSaveData().HandStartLevelIndex = savedLevel;
            gm->CoreSaveData().HandStartLevelXp = savedXp;
        }
        um = &s.CreateGameObject("UpgradeManager").AddComponent<UpgradeManager>();
        um->upgradeList.push_back(Engine::Content::LoadAsset<UpgradeData>("HandLevel"));
        um->Construct();
        um->StartInitialization();
        slider = s.Instantiate("Bar").GetComponent<HandLevelXpSlider>();
        xp = &s.CreateGameObject("HandLevelXpManager").AddComponent<HandLevelXpManager>();
        xp->levelXpCatalog = Engine::Content::LoadAsset<Game::Scripts::InGame::HandLevelSystem::HandLevelXPCatalog>("XpCatalog");
        xp->handLevelUpgradeData = Engine::Content::LoadAsset<UpgradeData>("HandLevel");
        xp->Construct();
        raised.clear();
        announcements = xp->OnHandLevelChanged.Add([this](int level) { raised.push_back(level); });
        xp->EndInitialization();
    }

    float Fill() const { return slider->fillSlider->Value(); }
    std::string Label(const char* field) const {
        return std::string(field) == "top" ? slider->topLevelTextField->text : slider->bottomLevelTextField->text;
    }
    CoreSaveData SavedCore() const {
        return OrvaneCore::SaveSystem::LocalDiskSaveManager(OrvaneCore::SaveSystem::SavePathHelper::CorePath)
            .Load<CoreSaveData>()
            .value_or(CoreSaveData{});
    }

    TestSupport::TempDataFolder data;
    std::unique_ptr<ArmTest::ArmScene> scene;
    GameManager* gm = nullptr;
    UpgradeManager* um = nullptr;
    HandLevelXpSlider* slider = nullptr;
    HandLevelXpManager* xp = nullptr;
    std::vector<int> raised;
    Engine::Connection announcements;
};

TEST_F(HandLevelTest, ExperienceFillsTheBarAndLevelsUpWithTheRestKept) {
    struct Case {
        const char* name;
        int startLevel;
        float startXp;
        std::vector<float> steps;   // added; negative: taken away (RemoveXp)
        int level;
        float xp;
        float fill;
        std::vector<int> raised;
    } cases[] = {
        {"9 of 10 and a pick-up of 3: level 2 with 2 over", 1, 9.0f, {3.0f}, 2, 2.0f, 0.2f, {2}},
        {"exactly full is not a level yet", 1, 0.0f, {4.0f, 6.0f}, 1, 10.0f, 1.0f, {}},
        {"the next bit after full levels up", 1, 0.0f, {10.0f, 0.5f}, 2, 0.5f, 0.05f, {2}},
        {"one fill gains one level at most, the rest waits", 1, 0.0f, {25.0f}, 2, 15.0f, 1.0f, {2}},
        {"the last level stays and restarts with the overflow", 10, 29.0f, {5.0f}, 10, 4.0f, 4.0f / 30.0f, {}},
        {"the level before the last reaches the last", 9, 9.0f, {2.0f}, 10, 1.0f, 1.0f / 30.0f, {10}},
        {"running into an obstacle with 4 leaves 0 and the level", 3, 4.0f, {-10.0f}, 3, 0.0f, 0.0f, {}},
        {"taking away after a level-up never goes below 0", 1, 9.0f, {2.0f, -5.0f}, 2, 0.0f, 0.0f, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(c.startLevel, c.startXp);
        for (float step : c.steps) {
            if (step >= 0.0f) xp->AddXp(step, true);
            else xp->RemoveXp(-step);
        }
        EXPECT_EQ(xp->CurrentHandLevel(), c.level);
        EXPECT_NEAR(xp->CurrentXp(), c.xp, 1e-5f);
        // The bar and the manager agree.
        EXPECT_NEAR(slider->CurrentXp(), c.xp, 1e-5f);
        EXPECT_NEAR(Fill(), c.fill, 1e-5f);
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(Label("bottom"), std::to_string(c.level));
        EXPECT_EQ(Label("top"), std::to_string(c.level + 1));
        // Pick-ups are for this level only: the save is untouched.
        EXPECT_EQ(gm->CoreSaveData().HandStartLevelIndex, c.startLevel);
    }
}

TEST_F(HandLevelTest, TheBarShowsThePicturesOfThisLevelAndTheNextWithTheFallbacks) {
    Boot(2);
    // Shown at creation from the save, without any announcement.
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(slider->beforeImage->sprite, "icon:hand");
    EXPECT_EQ(slider->beforeImage->color, (Engine::Color{0x22 / 255.0f, 0, 0, 1}));
    EXPECT_EQ(slider->afterImage->sprite, "circle");
    EXPECT_EQ(slider->sliderFillImage->color, slider->afterImage->color);
    xp->AddXp(11.0f, true);   // level 3: level 4 has no picture and takes level 1's
    EXPECT_EQ(slider->beforeImage->sprite, "circle");
    EXPECT_EQ(slider->afterImage->color, (Engine::Color{0x11 / 255.0f, 0, 0, 1}));
    slider->ChangeColor(25);   // above 20: level 20's
    EXPECT_EQ(slider->beforeImage->sprite, "rounded");
}

TEST_F(HandLevelTest, UpgradeExperienceIsKeptAndALevelItGainsIsOnDiskAtOnce) {
    Boot(1, 4.0f);
    UpgradeData* upgrade = um->GetUpgradeData("HandLevel");
    ASSERT_NE(upgrade, nullptr);
    upgrade->Upgrade(false);   // level 1: +1.2
    upgrade->Upgrade(false);   // level 2: +2.4
    EXPECT_NEAR(xp->CurrentXp(), 7.6f, 1e-5f);
    // Kept in the record in memory; the file follows with the next save of the record.
    EXPECT_NEAR(gm->CoreSaveData().HandStartLevelXp, 7.6f, 1e-5f);
    EXPECT_NEAR(SavedCore().HandStartLevelXp, 0.0f, 1e-5f);
    upgrade->Upgrade(false);   // level 3: +3.6, past 10
    EXPECT_EQ(xp->CurrentHandLevel(), 2);
    EXPECT_NEAR(xp->CurrentXp(), 1.2f, 1e-5f);
    EXPECT_EQ(raised, std::vector<int>{2});
    const CoreSaveData onDisk = SavedCore();
    EXPECT_EQ(onDisk.HandStartLevelIndex, 2);
    EXPECT_NEAR(onDisk.HandStartLevelXp, 1.2f, 1e-5f);

    // Pick-ups lift it further during a level; the next level load falls back to the bought level, and so
    // does a restart of the game.
    xp->AddXp(9.5f, true);
    EXPECT_EQ(xp->CurrentHandLevel(), 3);
    xp->ResetLevelXp();
    EXPECT_EQ(xp->CurrentHandLevel(), 2);
    EXPECT_NEAR(xp->CurrentXp(), 1.2f, 1e-5f);
    EXPECT_EQ(raised, (std::vector<int>{2, 3, 2}));
    Boot(0, 0.0f, true);
    EXPECT_EQ(xp->CurrentHandLevel(), 2);
    EXPECT_NEAR(xp->CurrentXp(), 1.2f, 1e-5f);
    EXPECT_NEAR(Fill(), 0.12f, 1e-5f);
}

// The arm ring gives every arm a stronger hand at each announcement, so announcing an unchanged level at
// every level load would lift the arms one level per load.
TEST_F(HandLevelTest, TheArmRingRisesOncePerRealLevelUpAndNotAtLevelLoads) {
    Boot(1);
    auto& ring = scene->MakeRing(3);
    auto armLevels = [&ring] {
        std::vector<int> levels;
        for (const auto& ref : ring.currentArms) levels.push_back(ref ? ref->Level() : -1);
        return levels;
    };
    ASSERT_EQ(armLevels(), (std::vector<int>{1, 1, 1}));
    for (int load = 0; load < 3; ++load) xp->ResetLevelXp();
    scene->Step();
    EXPECT_EQ(armLevels(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(raised.empty());

    xp->AddXp(10.5f, true);
    scene->Step();
    EXPECT_EQ(armLevels(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(ring.CurrentHandLevel(), 2);
    // The fall back at the next level load re-pictures the bar but does not touch the wheel.
    xp->ResetLevelXp();
    scene->Step();
    EXPECT_EQ(armLevels(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(raised, (std::vector<int>{2, 1}));
    EXPECT_EQ(slider->beforeImage->color, (Engine::Color{0x11 / 255.0f, 0, 0, 1}));
}

}  // namespace

namespace {

// Holes dug in the bonus section spill pick-ups too, so the hands may level up while the wheel throws.
TEST_F(HandLevelTest, ALevelUpInTheBonusSectionKeepsTheNewArmsThrowing) {
    Boot(1);
    auto& ring = scene->MakeRing(3);
    ring.ReadyHandsForBonus();
    xp->AddXp(10.5f, true);
    scene->Step();
    for (const auto& ref : ring.currentArms) {
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->Level(), 2);
        EXPECT_TRUE(ref->InBonus());
    }
}

}  // namespace
