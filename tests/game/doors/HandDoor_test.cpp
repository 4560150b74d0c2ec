// The hand door: slaps on its button pump a gauge that drains by itself, the glass catching the arrow near
// the top raises the door's hand level by one and makes the gauge harder to hold up, and the figure running
// through gives that level's hands to the weakest arms, once. Randomised levels start the door higher and
// harder, as the three remote settings allow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/services/PublisherService.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/arms/Arm.hpp"
#include "game/arms/GroundButton.hpp"
#include "game/arms/PlayerArmManager.hpp"
#include "game/doors/HandDoor.hpp"
#include "game/doors/HandDoorImageHolder.hpp"
#include "game/doors/HandLevelImageCatalog.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/RandomLevelRound.hpp"
#include "game/player/detectors/HandDetector.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"
#include "tests/game/arms/HandScene.hpp"

using namespace HandTest;
using Engine::Vector3;
using Game::Scripts::InGame::HandLevelSystem::HandLevelImageCatalog;
using Game::Scripts::InGame::Player::HandDoorImageHolder;
using Game::Scripts::InGame::Utility::GroundButton;
using Game::Scripts::InGame::Utility::PlayerArmManager;
using OrvaneGame::InGame::HandDoor;

namespace {

class HandDoorTest : public ::testing::Test, public HandScene {
protected:
    void SetUp() override { MakeLevel(); }
    void TearDown() override { Engine::PublisherService::SetActive(nullptr); }

    // A door as a template builds it: inactive until its button, arrow and glass are in place.
    HandDoor& MakeDoor(float hardness, int startLevel, const std::function<void(HandDoor&)>& set = {}) {
        auto& obj = scene().CreateGameObject("HandDoor");
        obj.SetActive(false);
        auto& button = scene().CreateGameObject("Button", &obj.transform()).AddComponent<GroundButton>();
        auto& gauge = scene().CreateGameObject("Gauge", &obj.transform());
        HandDoor& door = obj.AddComponent<HandDoor>();
        door.staminaHardness = hardness;
        door.startHandLevel = startLevel;
        door.groundButton.Reset(&button);
        door.arrow.Reset(&scene().CreateGameObject("Arrow", &gauge.transform()).transform());
        door.glass.Reset(&scene().CreateGameObject("Glass", &gauge.transform()).transform());
        if (set) set(door);
        obj.SetActive(true);
        return door;
    }
    Hand& Striking(float damage) {
        Hand& h = MakeHand(1, Vector3(0.0f, 1.0f, -30.0f));
        h.SetDamage(damage);
        return h;
    }
    // One slap of `hand` on the door's button, as the wheel makes it.
    static void Slap(HandDoor& door, Hand& hand) {
        hand.Hit();
        hand.SetCanInteract(true);
        door.groundButton->TriggerEnterWithHand(hand);
    }
    // Steps `frames` frames of `dt` and returns the level-ups seen and the highest gauge.
    struct Run {
        int levelUps = 0;
        float highest = 0.0f;
        bool finite = true;
    };
    Run StepDoor(HandDoor& door, int frames, float dt = RunnerTest::kDt) {
        Run r;
        for (int i = 0; i < frames; ++i) {
            const int before = door.HandLevel();
            rt.Step(dt);
            r.levelUps += door.HandLevel() - before;
            r.highest = std::max(r.highest, door.StaminaValue());
            r.finite = r.finite && std::isfinite(door.StaminaValue()) && std::isfinite(door.arrow->LocalPosition().y) &&
                       std::isfinite(door.glass->LocalPosition().y);
        }
        return r;
    }
};

TEST_F(HandDoorTest, ADoorNeverHitKeepsItsStartLevelAndAnEmptyGauge) {
    HandDoor& door = MakeDoor(1.0f, 3);
    const Run r = StepDoor(door, 300);
    EXPECT_EQ(door.HandLevel(), 3);
    EXPECT_EQ(r.highest, 0.0f);
    EXPECT_EQ(door.arrow->LocalPosition(), Vector3(0.0f));
    EXPECT_EQ(door.glass->LocalPosition(), Vector3(0.0f));
}

TEST_F(HandDoorTest, EachCatchOfTheArrowIsOneLevelUpAtAnyFrameTime) {
    const struct {
        const char* what;
        float damage, dt;
        int frames, levelUps;
        bool reachesTheTop;
    } cases[] = {
        // A push of 20 against a drain of 1 holds the gauge near 97 percent: the glass catches the arrow
        // above 4.5 of 4.9 without the gauge ever reaching its maximum.
        {"held just below the top", 20.0f, RunnerTest::kDt, 300, 1, false},
        {"pushed to the top", 200.0f, RunnerTest::kDt, 300, 1, true},
        // A push of 5 holds it near 84 percent: the arrow never climbs high enough.
        {"too weak", 5.0f, RunnerTest::kDt, 300, 0, false},
        {"frame time 0", 200.0f, 0.0f, 300, 0, false},
        {"a damage that is not a number pushes nothing", std::numeric_limits<float>::quiet_NaN(), RunnerTest::kDt, 300, 0, false},
        // The engine holds a frame to a third of a second: one frame fills the gauge, the glass catches up
        // and the gauge is empty again by the frame's end.
        {"huge frame time", 200.0f, 5.0f, 10, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandDoor& door = MakeDoor(1.0f, 3);
        Slap(door, Striking(c.damage));
        const Run r = StepDoor(door, c.frames, c.dt);
        EXPECT_TRUE(r.finite);
        EXPECT_EQ(r.levelUps, c.levelUps);
        EXPECT_EQ(r.highest >= HandDoor::MaxStaminaValue, c.reachesTheTop) << r.highest;
        EXPECT_EQ(door.HandLevel(), 3 + c.levelUps);
        if (c.levelUps > 0) {
            EXPECT_EQ(door.StaminaValue(), 0.0f) << "a level-up empties the gauge and nothing pushes it again";
            EXPECT_EQ(door.glass->LocalPosition(), Vector3(0.0f));
        }
        // The next slap pumps again: one more level for one more catch.
        if (c.levelUps > 0) {
            Slap(door, Striking(c.damage));
            EXPECT_EQ(StepDoor(door, c.frames, c.dt).levelUps, 1);
        }
        Engine::Scene::Destroy(&door.gameObject());
    }
}

TEST_F(HandDoorTest, AfterALevelUpTheGaugeDrainsAsADoorOneAndAHalfTimesAsHard) {
    HandDoor& raised = MakeDoor(2.0f, 1);
    Slap(raised, Striking(200.0f));
    ASSERT_EQ(StepDoor(raised, 120).levelUps, 1);
    HandDoor& harder = MakeDoor(3.0f, 1);
    HandDoor& same = MakeDoor(2.0f, 1);
    // The same slaps on all three: the raised door's gauge follows the harder fresh door, frame by frame.
    Hand& hand = Striking(12.0f);
    for (HandDoor* d : {&raised, &harder, &same}) Slap(*d, hand);
    bool lower = false;
    for (int i = 0; i < 90; ++i) {
        rt.Step(RunnerTest::kDt);
        ASSERT_FLOAT_EQ(raised.StaminaValue(), harder.StaminaValue()) << "frame " << i;
        lower = lower || raised.StaminaValue() < same.StaminaValue();
    }
    EXPECT_TRUE(lower);
    EXPECT_EQ(raised.HandLevel(), 2);
}

TEST_F(HandDoorTest, TheDoorsLevelStopsAtTheTopHandLevel) {
    HandDoor& door = MakeDoor(1.0f, HandDoor::MaxHandLevel - 1);
    for (int i = 0; i < 3; ++i) {
        Slap(door, Striking(200.0f));
        StepDoor(door, 120);
    }
    EXPECT_EQ(door.HandLevel(), HandDoor::MaxHandLevel);
}

TEST_F(HandDoorTest, TheFigurePassingGivesTheDoorsHandsToTheWeakestArmsOnce) {
    auto& root = scene().Instantiate("player/Player");
    auto* player = root.GetComponent<OrvaneGame::Player::PlayerManager>();
    auto* ring = root.GetComponentInChildren<PlayerArmManager>();
    ASSERT_TRUE(player && ring);
    Step();
    const auto levels = [&] {
        std::vector<int> out;
        for (const auto& arm : ring->currentArms)
            if (arm) out.push_back(arm->Level());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<int> before = levels();
    ASSERT_GE(before.size(), 3u);
    // Well ahead of the figure, so that it passes only when told to.
    auto& obj = scene().Instantiate("doors/HandDoor", Vector3(0.0f, 0.0f, 200.0f), Engine::Quaternion(1, 0, 0, 0));
    HandDoor& door = *obj.GetComponent<HandDoor>();
    ASSERT_GE(door.handCount, 2) << "the shipped door gives more than one hand";
    Slap(door, Striking(200.0f));
    StepDoor(door, 120);
    const int level = door.HandLevel();
    ASSERT_EQ(level, door.startHandLevel + 1);
    const Engine::Ref<Engine::GameObject> rangeTarget = door.groundButton->rangeTarget;
    ASSERT_TRUE(rangeTarget);

    door.TriggerEnterWithPlayer(*player);
    door.TriggerEnterWithPlayer(*player);
    Step(128);   // the animated hand swaps
    std::vector<int> expected = before;
    for (int i = 0; i < door.handCount; ++i) expected[static_cast<size_t>(i)] = level;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(levels(), expected);
    EXPECT_FALSE(rangeTarget) << "the wheel no longer aims at a passed door";
    EXPECT_FALSE(door.groundButton->handDetector->gameObject().ActiveSelf());
    // Slaps after the pass change nothing.
    Slap(door, Striking(200.0f));
    EXPECT_EQ(StepDoor(door, 120).levelUps, 0);
}

TEST_F(HandDoorTest, ThePicturesShowTheDoorsLevelSideBySide) {
    auto catalog = Engine::Content::LoadAsset<HandLevelImageCatalog>("doors/HandLevelImageCatalog");
    const struct {
        int count;
        std::vector<float> xs;
        float scale;
    } cases[] = {{1, {0.0f}, 1.0f}, {2, {-0.72f, 0.72f}, 0.72f}, {3, {0.0f, 0.95f, -0.95f}, 0.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        HandDoor& door = MakeDoor(1.0f, 4, [&](HandDoor& d) {
            d.handCount = c.count;
            d.handLevelImageCatalog = catalog;
            auto& pictures = scene().CreateGameObject("Pictures", &d.transform());
            d.handImageSpawnRoot.Reset(&pictures.transform());
            d.handImageHolder.Reset(scene().Instantiate("doors/HandDoorPicture", &pictures.transform()).GetComponent<HandDoorImageHolder>());
            d.handImageTemplate.name = "doors/HandDoorPicture";
        });
        const auto check = [&](int level) {
            ASSERT_EQ(door.CurrentHandImages().size(), c.xs.size());
            for (size_t i = 0; i < c.xs.size(); ++i) {
                HandDoorImageHolder* h = door.CurrentHandImages()[i].Get();
                ASSERT_NE(h, nullptr);
                EXPECT_FLOAT_EQ(h->transform().LocalPosition().x, c.xs[i]);
                EXPECT_FLOAT_EQ(h->transform().LocalScale().x, c.scale);
                EXPECT_EQ(h->HandImage()->GetMaterial(0).color, catalog->GetHandLevelSprite(level)->color);
            }
        };
        check(4);
        Slap(door, Striking(200.0f));
        StepDoor(door, 120);
        check(5);
        Engine::Scene::Destroy(&door.gameObject());
    }
}

// A randomised level: the game and level managers say how deep into the random pool the run is.
class RandomHandDoorTest : public HandDoorTest {
protected:
    void MakeManagers(int levelNumber, int authored, int random) {
        auto& obj = scene().CreateGameObject("Managers");
        auto& gm = obj.AddComponent<OrvaneGame::Managers::GameManager>();
        gm.CoreSaveData().IsRandom = true;
        gm.CoreSaveData().LevelNumber = levelNumber;
        auto& lm = obj.AddComponent<OrvaneGame::Managers::LevelManager>();
        lm.levelList.resize(static_cast<size_t>(authored));
        lm.randomLevelList.resize(static_cast<size_t>(random));
    }
    void UseRemote(const std::string& json) {
        const auto dir = TestSupport::MakeTempDir("hand-door-remote");
        const auto file = (dir / "remote.json").string();
        std::ofstream(file) << json;
        Engine::PublisherService::SetActive(std::make_shared<Engine::LocalPublisherService>(file, ""));
    }
};

TEST_F(RandomHandDoorTest, ADoorOnARandomisedLevelStartsHarderAndHigherAsTheRemoteSettingsSay) {
    const struct {
        const char* what;
        const char* remote;
        int levelNumber;   // 3 authored and (unless said) 2 random levels: level number 5 is the second round
        int random;
        float hardness;
        int start;
        float hardnessAfter;
        int startAfter;
    } cases[] = {
        {"defaults", "{}", 5, 2, 1.0f, 3, 3.2f, 5},
        {"held at the top level", "{}", 5, 2, 1.0f, 19, 3.2f, 20},
        {"first round", "{}", 4, 2, 1.0f, 3, 2.1f, 4},
        {"both switches off", R"({"v0_random_hand_increase_enable": false, "v0_random_hand_stamina_hardness_enable": false})", 5,
         2, 1.0f, 3, 1.0f, 3},
        {"another multiplier, level kept", R"({"v0_random_stamina_hardness_multiplier": 0.5, "v0_random_hand_increase_enable": false})",
         5, 2, 1.0f, 3, 2.0f, 3},
        // The deepest round a save can hold: the level is held at the top, not wrapped below the start.
        {"the deepest round", R"({"v0_random_hand_stamina_hardness_enable": false})",
         OrvaneCore::SaveSystem::CoreSaveData::MaxLevelNumber, 1, 1.0f, 5, 1.0f, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseRemote(c.remote);
        MakeManagers(c.levelNumber, 3, c.random);
        HandDoor& door = MakeDoor(c.hardness, c.start);
        EXPECT_TRUE(door.IsRandom());
        EXPECT_NEAR(door.StaminaHardness(), c.hardnessAfter, 1e-5f);
        EXPECT_EQ(door.HandLevel(), c.startAfter);
        Engine::Scene::Destroy(&door.gameObject());
        Engine::Scene::Destroy(scene().FindGameObject("Managers"));
        OrvaneCore::Managers::Singleton::ResetAll();
    }
}

TEST(RandomLevelRoundTest, TheRoundCountsWholePassesThroughTheRandomPool) {
    const struct {
        int levelNumber, authored, random, round;
    } cases[] = {
        {45, 20, 20, 2}, {20, 20, 20, 1}, {5, 20, 20, 1}, {45, 20, 0, 1}, {100, 20, 20, 5},
        {std::numeric_limits<int>::max(), 0, 1, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrvaneGame::Managers::RandomLevelRound::Of(c.levelNumber, c.authored, c.random), c.round)
            << c.levelNumber << " " << c.authored << " " << c.random;
}

TEST(HandDoorContent, ImpossibleDoorValuesAreContentErrors) {
    const struct {
        const char* field;
        const char* value;
        const char* error;
    } cases[] = {
        {"startHandLevel", "0", "/components/0/startHandLevel: startHandLevel must lie in 1..20"},
        {"startHandLevel", "21", "/components/0/startHandLevel: startHandLevel must lie in 1..20"},
        {"handCount", "0", "/components/0/handCount: handCount must be at least 1"},
        {"staminaHardness", "-1", "/components/0/staminaHardness: staminaHardness must be a number of at least 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TestSupport::TempContent content{"hand-door"};
        content.Write("templates/Door.json", std::string(R"({"components": [{"type": "HandDoor", ")") + c.field + "\": " + c.value +
                                                 R"(, "groundButton": {"path": "B", "component": "GroundButton"},
                          "arrow": {"path": "A", "component": "Transform"}, "glass": {"path": "G", "component": "Transform"}}],
                          "children": [{"name": "B", "components": [{"type": "GroundButton"}]}, {"name": "A"}, {"name": "G"}]})");
        Engine::Runtime rt;
        std::string error;
        try {
            rt.GetScene().Instantiate("Door");
        } catch (const Engine::ContentError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(std::string("templates/Door.json: ") + c.error), std::string::npos) << error;
    }
}

}  // namespace
