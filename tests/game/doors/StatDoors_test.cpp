// The counting doors and their ground buttons: every slap on the button raises the door's number by one up
// to its maximum, and the figure running through takes the amount that number stands for, once; a button
// starts or stops its platform's mover at the first press and stops counting once the figure has passed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentError.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextLabel.hpp"
#include "framework/mechanics/Mover.hpp"
#include "game/arms/GroundButton.hpp"
#include "game/arms/PlayerArmManager.hpp"
#include "game/doors/FireRateDoor.hpp"
#include "game/doors/RangeDoor.hpp"
#include "game/player/detectors/HandDetector.hpp"
#include "support/TestContent.hpp"
#include "tests/game/arms/HandScene.hpp"

using namespace HandTest;
using Engine::Vector3;
using Game::Scripts::InGame::Player::CountingDoor;
using Game::Scripts::InGame::Player::FireRateDoor;
using Game::Scripts::InGame::Player::RangeDoor;
using Game::Scripts::InGame::Utility::GroundButton;
using Game::Scripts::InGame::Utility::HandDetector;
using Game::Scripts::InGame::Utility::PlayerArmManager;
using OrvaneCore::CoreMechanics::InitType;
using OrvaneCore::CoreMechanics::StandardMechanics::Mover;

namespace {

// One player and one arm ring serve a whole test, so what a door hands over stays on the ring from
// case to case. Tests that loop over cases hand the same amount back at the end of each.
class StatDoorTest : public ::testing::Test, public HandScene {
protected:
    void SetUp() override {
        MakeLevel();
        auto& root = scene().Instantiate("player/Player");
        player = root.GetComponent<OrvaneGame::Player::PlayerManager>();
        ring = root.GetComponentInChildren<PlayerArmManager>();
        // A failed assertion here stops the test body from running, so the tests use both pointers
        // without checking them again.
        ASSERT_TRUE(player && ring);
        Step();
    }
    // Each call makes another hand, already striking and well away from the origin. The tests
    // press buttons by calling their trigger methods, so where the hand stands plays no part in
    // the count.
    Hand& Striking() {
        Hand& h = MakeHand(1, Vector3(0.0f, 1.0f, -30.0f));
        h.SetCanInteract(true);
        return h;
    }
    // A door built as a template builds it: inactive until its fields and its button are in place.
    template <class Door>
    Door& MakeDoor(float start, float max, const std::function<void(Door&)>& set = {}) {
        auto& obj = scene().CreateGameObject("Door");
        obj.SetActive(false);
        // As a child of the door the button sleeps and wakes with it, so neither runs before the
        // reference between them is set.
        auto& buttonObj = scene().CreateGameObject("Button", &obj.transform());
        auto& button = buttonObj.AddComponent<GroundButton>();
        Door& door = obj.AddComponent<Door>();
        door.startValue = start;
        door.maxValue = max;
        door.groundButton.Reset(&button);
        // The kind-specific fields are written while the door is still inactive, so it wakes with
        // the case's own numbers rather than the defaults.
        if (set) set(door);
        obj.SetActive(true);
        return door;
    }
    // A button counts a hand once per slap, so the loop ends the old slap with Hit and makes the
    // hand strike again before every press. Without those two calls, eight presses would raise the
    // number by one. The presses go to the button, which passes them on to its door.
    static void Slap(CountingDoor& door, Hand& hand, int times) {
        for (int i = 0; i < times; ++i) {
            hand.Hit();
            hand.SetCanInteract(true);
            door.groundButton->TriggerEnterWithHand(hand);
        }
    }
    // The ring gets one step with movement enabled before its reach is read. The base and the
    // later readings both come through here, so their difference holds only what the doors added.
    float RangeNow() {
        ring->SetDisableMovement(false);
        Step();
        return ring->CurrentRange();
    }

    OrvaneGame::Player::PlayerManager* player = nullptr;
    PlayerArmManager* ring = nullptr;
};

TEST_F(StatDoorTest, AFireRateDoorTakesItsShareOfTheSecondsOffEveryTurnOnce) {
    // The amount is the number's share of the maximum, times the seconds. Two slaps on -3 give -1,
    // and -1 / 5 * 0.5 is -0.1, which lengthens the turn. Four slaps of 4 at 2 s would give 2, cut
    // to 1. In the last row the number goes straight from -10 to -3, and the full 0.6 s is applied
    // with the number's minus sign.
    const struct {
        float start, max, seconds;
        int slaps;
        float applied, shown;
    } cases[] = {
        {-3.0f, 5.0f, 0.5f, 2, -0.1f, -1.0f},   // -1 of 5 at 0.5 s
        {-3.0f, 5.0f, 0.5f, 8, 0.5f, 5.0f},     // held at the maximum
        {-3.0f, 5.0f, 0.5f, 12, 0.5f, 5.0f},
        {0.0f, 4.0f, 2.0f, 4, 1.0f, 4.0f},      // at most a second
        {-3.0f, 5.0f, 0.5f, 0, 0.0f, -3.0f},    // no slap hands over nothing, whatever the start shows
        {-10.0f, -3.0f, 0.6f, 1, -0.6f, -3.0f}, // a negative maximum is reached at the first slap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.max) + " x" + std::to_string(c.slaps));
        auto& door = MakeDoor<FireRateDoor>(c.start, c.max, [&](FireRateDoor& d) { d.realSecondsAtMax = c.seconds; });
        Hand& hand = Striking();
        Slap(door, hand, c.slaps);
        EXPECT_FLOAT_EQ(door.CurrentValue(), c.shown);
        // Read after the slaps and just before the pass, so the difference below is due to the
        // pass alone. A positive amount makes the turn shorter, hence before minus after.
        const float before = ring->RotateDuration();
        door.TriggerEnterWithPlayer(*player);
        EXPECT_NEAR(before - ring->RotateDuration(), c.applied, 1e-6f);
        // A second pass, and slaps after it, hand over nothing more.
        Slap(door, hand, 2);
        door.TriggerEnterWithPlayer(*player);
        EXPECT_NEAR(before - ring->RotateDuration(), c.applied, 1e-6f);
        // Handing over the opposite amount puts the turn back to its old length, so the cases do
        // not add up on the shared ring.
        ring->IncreaseFireRateWithDoor(-c.applied);
    }
}

TEST_F(StatDoorTest, ARangeDoorAddsItsPercentOfTheNumberToTheReach) {
    // Measured once, before any door, and used by all the cases. That works only because each case
    // takes its own amount off the ring again.
    const float base = RangeNow();
    // Four slaps from 0 give 4, and 50 percent of that is 2. Thirty slaps stop at 10 and give 5.
    // In the last row an unslapped door showing -4 adds 0, not -2.
    const struct {
        float start, max, percent;
        int slaps;
        float applied;
    } cases[] = {
        {0.0f, 10.0f, 50.0f, 4, 2.0f},
        {0.0f, 10.0f, 0.0f, 4, 0.0f},
        {0.0f, 10.0f, 10.0f, 4, 0.4f},
        {0.0f, 10.0f, 50.0f, 30, 5.0f},   // held at the maximum
        {-4.0f, 10.0f, 50.0f, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + " x" + std::to_string(c.slaps));
        auto& door = MakeDoor<RangeDoor>(c.start, c.max, [&](RangeDoor& d) { d.realValuePercent = c.percent; });
        Slap(door, Striking(), c.slaps);
        // The second pass follows at once and must add nothing, or the first case would measure 4
        // instead of 2.
        door.TriggerEnterWithPlayer(*player);
        door.TriggerEnterWithPlayer(*player);
        EXPECT_NEAR(RangeNow() - base, c.applied, 1e-5f);
        // Left on the ring, the first case's 2 would show up in the second case, which expects no
        // change from the base.
        ring->IncreaseRangeWithDoor(-c.applied);
    }
}

TEST_F(StatDoorTest, TheNumberIsShownCutTowardZeroAndTheDoorIsColouredBySign) {
    auto& obj = scene().Instantiate("doors/FireRateDoor");
    auto* door = obj.GetComponent<FireRateDoor>();
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(door->valueTextField && door->doorPlaneRenderer && door->doorRenderer && door->doorPole);
    // The first two entries, door and pole, share one material, while the plane has its own. The
    // colours are read anew at each call, so the same lambda serves before and after the slaps.
    const auto colours = [&] {
        return std::vector<Engine::Color>{door->doorRenderer->GetMaterial(0).color, door->doorPole->GetMaterial(0).color,
                                          door->doorPlaneRenderer->GetMaterial(0).color};
    };
    const float start = door->startValue;
    // The rest of the test needs a start below zero: it expects the negative colours first and
    // uses the start's size as the number of slaps.
    ASSERT_LT(start, 0.0f) << "the shipped fire-rate door starts below zero";
    EXPECT_EQ(door->valueTextField->text, std::to_string(static_cast<int>(start)));
    EXPECT_EQ(colours(), (std::vector<Engine::Color>{door->negativeDoorMat.color, door->negativeDoorMat.color,
                                                     door->negativeDoorPlaneMat.color}));
    Hand& hand = Striking();
    // A start of -3 takes three slaps to reach exactly 0. Zero already wears the positive colours,
    // so the change comes here and not at 1.
    Slap(*door, hand, static_cast<int>(-start));
    EXPECT_EQ(door->valueTextField->text, "0");
    EXPECT_EQ(colours(), (std::vector<Engine::Color>{door->positiveDoorMat.color, door->positiveDoorMat.color,
                                                     door->positiveDoorPlaneMat.color}));
}

// Zero is the one maximum refused, since a share of it cannot be worked out; the fire-rate cases
// show that a negative one is allowed. Both kinds of door must report it in the same words.
TEST(StatDoorContent, AMaximumOfZeroIsAContentError) {
    TestSupport::TempContent content{"stat-doors"};
    for (const char* kind : {"FireRateDoor", "RangeDoor"})
        content.Write(std::string("templates/") + kind + ".json",
                      std::string(R"({"components": [{"type": ")") + kind + R"(", "maxValue": 0,
                          "groundButton": {"path": "B", "component": "GroundButton"}}],
                          "children": [{"name": "B", "components": [{"type": "GroundButton"}]}]})");
    for (const char* kind : {"FireRateDoor", "RangeDoor"}) {
        // A runtime of its own for each kind keeps the two loads apart.
        Engine::Runtime rt;
        std::string error;
        try {
            // Loading the template is what raises the error. If nothing is thrown, the string
            // stays empty and the search below fails, so a missing check cannot pass unnoticed.
            rt.GetScene().Instantiate(kind);
        } catch (const Engine::ContentError& e) {
            error = e.what();
        }
        // The message has to give the file, the path to the field inside it and the reason, so
        // that whoever edits the template can find the spot.
        EXPECT_NE(error.find(std::string("templates/") + kind + ".json: /components/0/maxValue: maxValue must be a number other than 0"),
                  std::string::npos)
            << error;
    }
}

class GroundButtonTest : public StatDoorTest {
protected:
    // The handlers that Build connects hold a reference to this object, so it must stay where it
    // is while the button can still raise events. Build therefore fills it in place; a copy would
    // not receive the events.
    struct Built {
        GroundButton* button = nullptr;
        Mover* mover = nullptr;
        std::vector<std::string> events;
        int hands = 0;
        Engine::ConnectionList connections;
    };
    // A button on a platform that moves forward 10 units, its mover started by hand.
    void Build(Built& b, bool startOnHit, bool stopOnHit) {
        auto& obj = scene().CreateGameObject("Platform");
        obj.SetActive(false);
        b.mover = &obj.AddComponent<Mover>();
        // With a manual mover, any movement a test sees was started through the button and not by
        // the mover waking up.
        b.mover->initType = InitType::Manually;
        b.mover->vectors = {Vector3(0.0f, 0.0f, 10.0f)};
        b.mover->moveSpeed = 2.0f;
        b.mover->repeatType = OrvaneCore::CoreMechanics::RepeatType::Once;
        b.button = &obj.AddComponent<GroundButton>();
        b.button->startMoveOnHit = startOnHit;
        b.button->stopMoveOnHit = stopOnHit;
        auto& pad = scene().CreateGameObject("Pad", &obj.transform());
        b.button->handDetector.Reset(&pad.AddComponent<HandDetector>());
        auto& target = scene().CreateGameObject("RangeTarget", &obj.transform());
        b.button->rangeTarget.Reset(&target);
        obj.SetActive(true);
        // Both events go into one list, which keeps their order as well as their number. They are
        // connected before the tests call InitMover, so a start raised there is recorded too.
        b.connections.Add(b.button->OnMoverStart.Add([&b] { b.events.push_back("start"); }));
        b.connections.Add(b.button->OnMoverStop.Add([&b] { b.events.push_back("stop"); }));
        b.connections.Add(b.button->OnTriggerWithHand.Add([&b](Hand&) { ++b.hands; }));
    }
    // Button and mover sit on the same object, so the button's position is the platform's.
    float Z(const Built& b) const { return b.button->transform().Position().z; }
};

TEST_F(GroundButtonTest, TheFirstPressStartsOrStopsThePlatformOnce) {
    // The event lists run on from init: afterPresses repeats what atInit already holds and then
    // adds what the first press raised.
    const struct {
        bool startOnHit, stopOnHit;
        std::vector<std::string> atInit, afterPresses;
        bool movesBeforePress, movesAfterPress;
    } cases[] = {
        {false, false, {}, {}, false, false},
        {true, false, {}, {"start"}, false, true},
        {false, true, {"start"}, {"start", "stop"}, true, false},
        // Both: running from the start, stopped by the first press; the start that follows cannot bring a
        // stopped mover back.
        {true, true, {"start"}, {"start", "stop", "start"}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.startOnHit) + std::to_string(c.stopOnHit));
        Built b;
        Build(b, c.startOnHit, c.stopOnHit);
        b.button->InitMover();
        // The second call must change nothing; a repeated start would appear as an extra entry in
        // the list.
        b.button->InitMover();
        EXPECT_EQ(b.events, c.atInit);
        // A button that is to stop its mover has it running from init, whatever startMoveOnHit
        // says. Otherwise the mover waits.
        EXPECT_EQ(b.button->MoverStarted(), c.stopOnHit);
        float z = Z(b);
        Step(16);
        EXPECT_EQ(Z(b) > z, c.movesBeforePress);
        Hand& first = Striking();
        // Two separate hands make two presses that both count, so hands reaches 2 while the events
        // show that only the first press acted on the mover.
        Hand& second = Striking();
        b.button->TriggerEnterWithHand(first);
        b.button->TriggerEnterWithHand(second);
        EXPECT_EQ(b.events, c.afterPresses);
        EXPECT_EQ(b.hands, 2);
        // The position is taken again here, so distance covered before the press is not mistaken
        // for movement after it.
        z = Z(b);
        Step(16);
        EXPECT_EQ(Z(b) > z, c.movesAfterPress);
        // The platform is taken away before b, which its handlers write to, goes out of scope.
        Engine::Scene::Destroy(&b.button->gameObject());
    }
}

TEST_F(GroundButtonTest, EachSlapCountsOnceUntilTheFigurePassesAndThenTheButtonCloses) {
    Built b;
    Build(b, false, false);
    Hand& a = Striking();
    Hand& other = Striking();
    b.button->TriggerEnterWithHand(a);
    b.button->TriggerEnterWithHand(a);   // two colliders of one slap
    EXPECT_EQ(b.hands, 1);
    a.Hit();
    a.SetCanInteract(true);
    b.button->TriggerEnterWithHand(a);   // its next slap
    // The once-per-slap rule is kept for each hand separately: a has just counted, yet the other
    // hand still does. That makes one, plus a's next slap, plus this one.
    b.button->TriggerEnterWithHand(other);
    EXPECT_EQ(b.hands, 3);
    Hand& idle = Striking();
    idle.SetCanInteract(false);
    b.button->TriggerEnterWithHand(idle);
    EXPECT_EQ(b.hands, 3);

    Engine::GameObject* target = b.button->rangeTarget.Get();
    b.button->TriggerEnterWithPlayer(*player);
    EXPECT_TRUE(b.button->IsClosed());
    EXPECT_FALSE(target->IsAlive());
    // The detector's object is switched off, not destroyed, so the button's reference to it still
    // holds.
    EXPECT_FALSE(b.button->handDetector->gameObject().ActiveSelf());
    // The hand gets a fresh slap first, one that an open button would count. The unchanged 3 is
    // then due to the closing and not to the once-per-slap rule.
    a.Hit();
    a.SetCanInteract(true);
    b.button->TriggerEnterWithHand(a);
    EXPECT_EQ(b.hands, 3) << "a closed button counts nothing";
}

}  // namespace
