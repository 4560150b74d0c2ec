// Every action on the road and in the bonus section sounds, with the shipped templates as a level places
// them: each row builds one shipped template, does what a hand or the figure does to it, and names the clip
// the player must hear. A template whose sound is missing, or that borrows another action's clip, fails its
// row.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/arms/GroundButton.hpp"
#include "game/arms/HandObstacle.hpp"
#include "game/doors/DefaultCollectable.hpp"
#include "game/doors/CapacityCollectableHolder.hpp"
#include "game/doors/CapacityDoor.hpp"
#include "game/doors/CountingDoor.hpp"
#include "game/doors/HandDoor.hpp"
#include "game/doors/HandLevelCollectable.hpp"
#include "game/doors/Money.hpp"
#include "game/levelend/LevelEndBreakableColumn.hpp"
#include "game/levelend/LevelEndPodium.hpp"
#include "game/levelend/LevelEndWallDefault.hpp"
#include "game/levelend/LevelEndTypeDefault.hpp"
#include "game/player/interactables/BaseObstacle.hpp"
#include "game/player/interactables/WallObstaclePiece.hpp"
#include "tests/game/arms/HandScene.hpp"
#include "tests/game/levelend/LevelEndTestScene.hpp"

using namespace HandTest;
using Engine::Vector3;
using OrvaneGame::Player::PlayerManager;

namespace {

// Drives shipped templates in a stepped scene and compares what the audio device recorded, or
// which particle systems are alive, with a table or a fixed list. The usual path is to instantiate
// a template, step so that it settles, drain the recorded clips, perform one action and read the
// clips again. The record list belongs to the scene's device and is shared by everything in a
// test, so a drain must come before an action for its sounds to be told apart. One fixture adds a
// figure for road actions; the other builds on the level-end scene for the bonus columns.
class ActionSoundTest : public ::testing::Test, public HandScene {
public:
    // Stands the figure at z = -50, 70 units from the spot at z = 20 where the tables put their
    // templates, so contact comes from the direct trigger calls and not from movement. A failed
    // assertion here keeps the test body from running, which is why later code may dereference the
    // player unchecked.
    void SetUp() override {
        MakeLevel();
        auto& root = scene().Instantiate("player/Player");
        player = root.GetComponent<PlayerManager>();
        ASSERT_NE(player, nullptr);
        root.transform().SetPosition(Vector3(0.0f, 0.0f, -50.0f));
        Step();
    }
    // Makes a new hand on each call, already hitting and allowed to interact before any trigger
    // method receives it. It stands at z = -30, well away from the template under test.
    Hand& Striking() {
        Hand& h = MakeHand(1, Vector3(0.0f, 1.0f, -30.0f));
        h.Hit();
        h.SetCanInteract(true);
        return h;
    }
    // Returns the clip names in the order they were recorded and empties the record, so a second
    // call straight after gives an empty list. Callers that ignore the result use it purely as a
    // drain.
    std::vector<std::string> TakeClips() {
        std::vector<std::string> clips;
        for (const auto& r : device.Records()) clips.push_back(r.clip);
        device.ClearRecords();
        return clips;
    }
    // Throws when the component is absent, because a reference cannot be null. The exception fails
    // the whole test, so the remaining rows do not run.
    template <class T>
    static T& In(Engine::GameObject& root) {
        T* c = root.GetComponentInChildren<T>(true);
        if (!c) throw std::runtime_error("the template has no " + Engine::DemangledName(typeid(T)));
        return *c;
    }

    // Points at a component the scene owns; set in SetUp and not to be deleted here.
    PlayerManager* player = nullptr;
};

// Compares the full ordered list of clips, so an extra sound fails a row just as a missing or
// wrong one does.
TEST_F(ActionSoundTest, EveryHandHitAndEveryPassOnTheRoadPlaysItsOwnClip) {
    using Action = std::function<void(ActionSoundTest&, Engine::GameObject&)>;
    namespace U = Game::Scripts::InGame::Utility;
    namespace P = Game::Scripts::InGame::Player;
    namespace I = OrvaneGame::InGame::Interactable;
    // Turns a component picker into an action. The hand is made when the action runs, not when the
    // table is built. Pickers declare "-> auto&" because a plain auto return would copy the
    // component instead of reaching the one in the scene.
    const auto hand = [](auto pick) -> Action {
        return [pick](ActionSoundTest& t, Engine::GameObject& root) { pick(root).TriggerEnterWithHand(t.Striking()); };
    };
    // The same wrapper for the figure, whose pointer is read from the fixture when the row runs.
    const auto pass = [](auto pick) -> Action {
        return [pick](ActionSoundTest& t, Engine::GameObject& root) { pick(root).TriggerEnterWithPlayer(*t.player); };
    };
    const struct Row {
        const char* what;
        const char* templateName;
        Action action;
        std::vector<std::string> heard;
    } rows[] = {
        {"a ground button pressed", "doors/GroundButton", hand([](auto& r) -> auto& { return In<U::GroundButton>(r); }),
         {"button_press"}},
        {"a range door's button pressed: the press, then the door's number ticks up", "doors/RangeDoor",
         hand([](auto& r) -> auto& { return In<U::GroundButton>(r); }), {"button_press", "door_tick"}},
        {"a fire-rate door's button pressed", "doors/FireRateDoor",
         hand([](auto& r) -> auto& { return In<U::GroundButton>(r); }), {"button_press", "door_tick"}},
        {"a moving range door's button pressed", "doors/RangeDoorMoving",
         hand([](auto& r) -> auto& { return In<U::GroundButton>(r); }), {"button_press", "door_tick"}},
        {"the figure through a range door", "doors/RangeDoor", pass([](auto& r) -> auto& { return In<P::CountingDoor>(r); }),
         {"power_up"}},
        {"the figure through a fire-rate door", "doors/FireRateDoor",
         pass([](auto& r) -> auto& { return In<P::CountingDoor>(r); }), {"power_up"}},
        {"the figure through a hand door", "doors/HandDoor",
         pass([](auto& r) -> auto& { return In<OrvaneGame::InGame::HandDoor>(r); }), {"power_up"}},
        {"the figure through a count door", "doors/CapacityDoor",
         pass([](auto& r) -> auto& { return In<Game::Scripts::InGame::CapacitySystem::CapacityDoor>(r); }),
         {"power_up"}},
        {"a hand on a count block", "doors/CapacityHolder",
         hand([](auto& r) -> auto& { return In<Game::Scripts::InGame::CapacitySystem::CapacityCollectableHolder>(r); }),
         {"capacity_hit"}},
        {"a hand on a money piece", "collectables/Money",
         hand([](auto& r) -> auto& { return In<OrvaneGame::InGame::Money>(r); }), {"coin"}},
        {"a hand on a block", "road/DefaultObstacle",
         [](ActionSoundTest& t, Engine::GameObject& r) { In<I::BaseObstacle>(r).HandTriggerEnter(t.Striking()); },
         {"obstacle_hit"}},
        {"the figure into a block", "road/DefaultObstacle",
         [](ActionSoundTest& t, Engine::GameObject& r) { In<I::BaseObstacle>(r).PlayerTriggerEnter(*t.player); },
         {"obstacle_bump"}},
        {"a hand on a bump", "road/BumpObstacle",
         [](ActionSoundTest& t, Engine::GameObject& r) { In<I::BaseObstacle>(r).HandTriggerEnter(t.Striking()); },
         {"obstacle_hit"}},
        {"the figure over a bump", "road/BumpObstacle",
         [](ActionSoundTest& t, Engine::GameObject& r) { In<I::BaseObstacle>(r).PlayerTriggerEnter(*t.player); },
         {"obstacle_bump"}},
        {"a hand on a wall's piece", "road/WallObstacle",
         [](ActionSoundTest& t, Engine::GameObject& r) { In<I::WallObstaclePiece>(r).HandTriggerEnter(t.Striking()); },
         {"obstacle_hit"}},
        {"the figure into a wall", "road/WallObstacle",
         [](ActionSoundTest& t, Engine::GameObject& r) { r.GetComponent<I::BaseObstacle>()->PlayerTriggerEnter(*t.player); },
         {"obstacle_bump"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Engine::GameObject& obj = scene().Instantiate(row.templateName);
        // The action may destroy the object, which would leave "obj" dangling; this reference
        // gives null in that case and is what the cleanup below consults.
        Engine::Ref<Engine::GameObject> alive(&obj);
        obj.transform().SetPosition(Vector3(0.0f, 0.0f, 20.0f));
        // The template gets a frame to settle, and whatever it played on appearing is thrown away
        // before the action.
        Step();
        TakeClips();
        row.action(*this, obj);
        // At 60 frames a second 12 frames are 0.2 s, twice the 0.1 s delay of the tick.
        Step(12);   // a door's tick follows its button by a tenth of a second
        std::vector<std::string> heard = TakeClips();
        // Matches the prefix only: a list of a slap clip followed by "coin" becomes just "coin",
        // ready for the exact comparison.
        std::erase_if(heard, [](const std::string& c) { return c.rfind("slap", 0) == 0; });   // the striking hand's own slap
        EXPECT_EQ(heard, row.heard);
        if (Engine::GameObject* still = alive.Get()) Engine::Scene::Destroy(still);
        Step();
    }
}

// The effects that had no burst of their own: each row does the action and names the particle system that
// must be showing particles a few frames later, also when the object it belongs to has gone.
TEST_F(ActionSoundTest, HitsCollectsAndHolesBurstIntoParticles) {
    namespace U = Game::Scripts::InGame::Utility;
    using Action = std::function<void(ActionSoundTest&, Engine::GameObject&)>;
    // The last field is the name of the game object that carries the particle system inside the
    // template, not a clip.
    const struct Row {
        const char* what;
        const char* templateName;
        Action action;
        const char* particle;
    } rows[] = {
        {"a hand on a hand obstacle", "targets/HandObstacle1",
         [](ActionSoundTest& t, Engine::GameObject& r) { In<U::HandObstacle>(r).TriggerEnterWithHand(t.Striking()); },
         "HitParticle"},
        {"a hand on a spinner", "targets/HandObstacleSpinner",
         [](ActionSoundTest& t, Engine::GameObject& r) { In<U::HandObstacle>(r).TriggerEnterWithHand(t.Striking()); },
         "HitParticle"},
        {"a hand on a money piece", "collectables/Money",
         [](ActionSoundTest& t, Engine::GameObject& r) { In<OrvaneGame::InGame::Money>(r).TriggerEnterWithHand(t.Striking()); },
         "Sparkle"},
        {"the figure collecting a counted pick-up, which goes a tenth of a second later", "collectables/CountedCollectable",
         [](ActionSoundTest& t, Engine::GameObject& r) {
             In<OrvaneGame::InGame::Interactable::Collectable::DefaultCollectable>(r).PlayerTriggerEnter(*t.player);
         },
         "CollectParticle"},
        {"a hole dug into the road", "hands/HoleSmall", [](ActionSoundTest&, Engine::GameObject&) {}, "Debris"},
        {"a hole broken into a plane", "targets/PlaneHoleLarge", [](ActionSoundTest&, Engine::GameObject&) {}, "Debris"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Engine::GameObject& obj = scene().Instantiate(row.templateName);
        Engine::Ref<Engine::GameObject> alive(&obj);
        obj.transform().SetPosition(Vector3(0.0f, 0.0f, 20.0f));
        Engine::ParticleSystem* found = nullptr;
        for (auto* p : obj.GetComponentsInChildren<Engine::ParticleSystem>(true))
            if (p->gameObject().Name() == row.particle) found = p;
        // Stops the test here, since the reference and the checks below need a real system.
        ASSERT_NE(found, nullptr) << "the template has no " << row.particle;
        // Tracked apart from the object, because the effect has to outlive an object that goes
        // away during the action.
        Engine::Ref<Engine::ParticleSystem> particle(found);
        // No frame is stepped before this, unlike in the sound table: the hole rows have an empty
        // action, and their burst comes from the template's own appearance.
        row.action(*this, obj);
        Step(15);   // a quarter of a second: past the pick-up's own end
        ASSERT_TRUE(particle.Get()) << "the effect went with its object";
        EXPECT_FALSE(particle->Particles().empty());
        if (Engine::GameObject* still = alive.Get()) Engine::Scene::Destroy(still);
        // An effect that has left its object's hierarchy is not removed along with it, so it needs
        // its own destroy or it would linger into the next row.
        if (particle.Get()) Engine::Scene::Destroy(&particle->gameObject());
        Step();
    }
}

TEST_F(ActionSoundTest, ExperiencePickUpsChimeAsTheyReachTheCounter) {
    for (const char* name : {"collectables/XpCubeCyan", "collectables/XpCubeGreen", "collectables/XpSphereGold"}) {
        SCOPED_TRACE(name);
        auto& pickUp = In<Game::Scripts::InGame::HandLevelSystem::HandLevelCollectable>(scene().Instantiate(name));
        Step();
        TakeClips();
        pickUp.Drop();   // no interface here: it counts at once
        Step();
        EXPECT_EQ(TakeClips(), std::vector<std::string>{"xp"});
    }
}

TEST_F(ActionSoundTest, EveryPodiumOfTheFinishSoundsTheLanding) {
    auto& finish = scene().Instantiate("levelend/Finish");
    const auto podiums = finish.GetComponentsInChildren<OrvaneGame::LevelEnd::LevelEndPodium>(true);
    // Without this count an empty list would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_EQ(podiums.size(), 3u);
    for (auto* podium : podiums) {
        TakeClips();
        // No frame is stepped before the clips are read, so the sound must start inside this call.
        podium->PlayPodiumAnimation();
        EXPECT_EQ(TakeClips(), std::vector<std::string>{"podium"}) << podium->gameObject().Name();
    }
}

// The bonus section's columns, in a section and wall of their own, hit by thrown hands.
class ColumnSoundTest : public ::testing::Test, public WithShippedContent, public LevelEndTest::LevelEndScene {
protected:
    // The base classes are built first, so the shipped content and the scene are there when the
    // audio manager's template is instantiated. Construct is called by hand before any test body
    // runs.
    ColumnSoundTest() {
        scene().Instantiate("managers/AudioManager").GetComponent<OrvaneCore::Managers::AudioManager>()->Construct();
    }
    std::vector<std::string> TakeClips() {
        std::vector<std::string> clips;
        for (const auto& r : device.Records()) clips.push_back(r.clip);
        device.ClearRecords();
        return clips;
    }
};

// Each template gets a fresh section and wall, then two hits: a hand made with 1 must leave the
// column standing, and one made with 50 must break it.
TEST_F(ColumnSoundTest, ABonusColumnChimesAtEachHitAndCrumblesWhenItBreaks) {
    for (const char* name : {"levelend/Column", "levelend/WeakColumn"}) {
        SCOPED_TRACE(name);
        auto& section = scene().CreateGameObject("Section").AddComponent<OrvaneGame::LevelEnd::LevelEndTypeDefault>();
        auto& wallObj = scene().CreateGameObject("Wall");
        auto& wall = wallObj.AddComponent<OrvaneGame::LevelEnd::LevelEndWallDefault>();
        // The wall gets its number and section before the column is initialized with it.
        wall.WallNumber = 10;
        wall.BonusType.Reset(&section);
        // Parented to the wall, so destroying the wall object at the end takes along whatever is
        // left of the column.
        auto* column = scene().Instantiate(name, &wallObj.transform()).GetComponent<OrvaneGame::LevelEnd::LevelEndBreakableColumn>();
        ASSERT_NE(column, nullptr);
        column->Initialize(Vector3(0.0f, 0.0f, 10.0f), wallObj.transform(), wall, 1.0f, false, 10);
        Step();
        TakeClips();
        column->HandHit(MakeHand(Vector3(0.0f, 1.0f, -30.0f), 1.0f));
        EXPECT_EQ(TakeClips(), std::vector<std::string>{"coin"}) << "a hit that leaves it standing";
        column->HandHit(MakeHand(Vector3(0.0f, 1.0f, -30.0f), 50.0f));
        const auto clips = TakeClips();
        // Counts one clip instead of comparing the list, so other sounds may accompany the break,
        // but the crumble must be heard exactly once.
        EXPECT_EQ(std::count(clips.begin(), clips.end(), "column_break"), 1) << "the break";
        Engine::Scene::Destroy(&wallObj);
        Engine::Scene::Destroy(&section.gameObject());
        Step();
    }
}

}  // namespace
