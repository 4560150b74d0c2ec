// Hand obstacles from the shipped templates, reached through real physics: how many slaps they take
// whatever the number of arms, the pulse, the break (detectors, marker, spin and animation) and the figure
// running into one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/mechanics/Rotator.hpp"
#include "game/arms/HandObstacle.hpp"
#include "game/doors/HandLevelXpManager.hpp"
#include "game/player/detectors/HandDetector.hpp"
#include "game/player/detectors/PlayerDetector.hpp"
#include "tests/game/arms/HandScene.hpp"

using namespace HandTest;
using Engine::Vector3;
using Game::Scripts::InGame::HandLevelSystem::HandLevelXpManager;
using Game::Scripts::InGame::Utility::HandDetector;
using Game::Scripts::InGame::Utility::HandObstacle;
using Game::Scripts::InGame::Utility::PlayerDetector;
using OrvaneCore::CoreMechanics::StandardMechanics::Rotator;

namespace {

// Places a shipped obstacle at this z and moves hands, or the player's figure, into it and away
// again, so that hits come from trigger contacts in the physics steps and not from direct calls.
// MakeObstacle and MakeStrikingHand set the pieces up. Slap starts a new slap and passes the hand
// through once, while ReEnter repeats the pass without a new slap. The tests then read the
// obstacle's count, its parts, its animation and the experience left.
constexpr float ObstacleZ = 10.0f;

class HandObstacleTest : public ::testing::Test, public HandScene {
protected:
    // `name` is a template below targets/. The step after the move lets physics take up the new
    // position before a hand arrives.
    HandObstacle& MakeObstacle(const std::string& name, float x = 0.0f) {
        Engine::GameObject& obj = scene().Instantiate("targets/" + name);
        obj.transform().SetPosition(Vector3(x, 0.0f, ObstacleZ));
        Step();
        return *obj.GetComponent<HandObstacle>();
    }
    // The hand waits 20 units beyond the obstacle, clear of its detector, and may interact from
    // the start. A hand straight from MakeHand has not been given that, and its slaps are not
    // counted.
    Hand& MakeStrikingHand(float x = 0.0f) {
        Hand& hand = MakeHand(1, Vector3(x, 1.0f, ObstacleZ + 20.0f));
        hand.SetCanInteract(true);
        return hand;
    }
    // One slap of `hand` that reaches the obstacle: a new slap, into the obstacle and out again.
    void Slap(Hand& hand, float x = 0.0f) {
        hand.Hit();   // no level here: the slap only counts
        // Entering and leaving each get two steps, so the contact is seen to begin and to end.
        // Without the way out, the next slap would not be a fresh entry.
        hand.transform().SetPosition(Vector3(x, 1.0f, ObstacleZ));
        Step(2);
        hand.transform().SetPosition(Vector3(x, 1.0f, ObstacleZ + 20.0f));
        Step(2);
    }
    // Into the obstacle again within the same slap.
    void ReEnter(Hand& hand) {
        // No Hit() comes first, so for the hand this is still the old slap and the obstacle must
        // not count it twice.
        hand.transform().SetPosition(Vector3(0.0f, 1.0f, ObstacleZ));
        Step(2);
        hand.transform().SetPosition(Vector3(0.0f, 1.0f, ObstacleZ + 20.0f));
        Step(2);
    }
};

TEST_F(HandObstacleTest, ThreeHitsClearWhateverTheNumberOfArms) {
    // The wheel turns: every arm slaps once per turn, one after another.
    const struct {
        int arms;
        // Turn counts from 1, arm from 0.
        int turn, arm;   // the slap that clears it
    } cases[] = {{1, 3, 0}, {2, 2, 0}, {5, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.arms) + " arms");
        HandObstacle& obstacle = MakeObstacle("HandObstacle3");
        // Held separately so that it can be asked after the break whether the marker object is
        // still alive.
        Engine::Ref<Engine::GameObject> marker = obstacle.rangeTarget;
        std::vector<Hand*> hands;
        for (int i = 0; i < c.arms; ++i) hands.push_back(&MakeStrikingHand());
        int cleared = -1, slaps = 0;
        // Four turns are more than any case needs; the limit ends the loop if the obstacle never
        // breaks.
        for (int turn = 1; turn <= 4 && cleared < 0; ++turn)
            for (int arm = 0; arm < c.arms && cleared < 0; ++arm) {
                Slap(*hands[static_cast<size_t>(arm)]);
                ++slaps;
                if (!obstacle.IsActive()) cleared = slaps;
                if (cleared < 0) {
                    ReEnter(*hands[static_cast<size_t>(arm)]);   // the same slap again counts nothing
                    EXPECT_EQ(obstacle.CurrentHitCount(), slaps);
                }
            }
        // Slaps in the full turns before, plus those in the last one. Two arms: (2 - 1) * 2 + 0 +
        // 1 = 3; five arms: (1 - 1) * 5 + 2 + 1 = 3.
        EXPECT_EQ(cleared, (c.turn - 1) * c.arms + c.arm + 1);
        EXPECT_EQ(obstacle.CurrentHitCount(), 3);
        EXPECT_FALSE(marker) << "the range marker went with the break";
        EXPECT_FALSE(obstacle.handDetector) << "its detectors went too";
        EXPECT_FALSE(obstacle.playerDetector);
        EXPECT_TRUE(obstacle.HasDefect());
        for (Hand* h : hands) Engine::Scene::Destroy(&h->gameObject());
        Engine::Scene::Destroy(&obstacle.gameObject());
        Step();
    }
}

TEST_F(HandObstacleTest, AHitCountOfZeroOrLessClearsOnTheFirstSlap) {
    for (int hits : {0, -2}) {
        SCOPED_TRACE(hits);
        HandObstacle& obstacle = MakeObstacle("HandObstacle1");
        // Overrides the template's count after the obstacle has been set up and before its first
        // slap.
        obstacle.hitCount = hits;
        Hand& hand = MakeStrikingHand();
        Slap(hand);
        EXPECT_FALSE(obstacle.IsActive());
        EXPECT_FALSE(obstacle.handDetector);
        Engine::Scene::Destroy(&hand.gameObject());
        Engine::Scene::Destroy(&obstacle.gameObject());
        Step();
    }
}

TEST_F(HandObstacleTest, CountedSlapsClaimTheHandAndPulseTheModelBack) {
    HandObstacle& obstacle = MakeObstacle("HandObstacle3");
    Engine::Transform& model = *obstacle.scaleTransform;
    Hand& idle = MakeHand(1, Vector3(0.0f, 1.0f, ObstacleZ + 20.0f));   // not striking
    Slap(idle);
    EXPECT_EQ(obstacle.CurrentHitCount(), 0);
    EXPECT_FALSE(idle.HitToObj());

    Hand& hand = MakeStrikingHand();
    // Written out instead of calling Slap, because the hand has to stay inside while the claim and
    // the pulse are checked.
    hand.Hit();
    hand.transform().SetPosition(Vector3(0.0f, 1.0f, ObstacleZ));
    Step(2);
    EXPECT_EQ(obstacle.CurrentHitCount(), 1);
    EXPECT_TRUE(hand.HitToObj()) << "the slap is the obstacle's: no ground hole";
    Step(8);   // an eighth of a second into the 0.3 s pulse
    EXPECT_GT(model.LocalScale().x, 1.05f);
    // With the 2 and 8 steps before, 30 steps have passed since the hand moved in: about 0.47 s at
    // 64 steps a second, well past the 0.3 s pulse.
    Step(20);
    EXPECT_EQ(model.LocalScale(), Vector3(1.0f)) << "back to its own scale";
}

TEST_F(HandObstacleTest, TheBreakPlaysTheAnimationOfTheSideStruckAndStopsTheSpin) {
    const struct {
        float handX;
        const char* state;
    } cases[] = {{0.3f, "HitMid"}, {0.8f, "HitLeft"}, {-0.8f, "HitRight"}, {1.05f, "Idle"}};
    // The hand's x picks the state: 0.3 is still the middle, 0.8 and -0.8 are the sides. At 1.05
    // the hand still touches and breaks the obstacle, but no hit animation plays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handX);
        HandObstacle& obstacle = MakeObstacle("HandObstacle1");
        Hand& hand = MakeStrikingHand(c.handX);
        Slap(hand, c.handX);
        ASSERT_FALSE(obstacle.IsActive());
        EXPECT_EQ(obstacle.mAnimator->CurrentStateName(), c.state);
        Engine::Scene::Destroy(&hand.gameObject());
        Engine::Scene::Destroy(&obstacle.gameObject());
        Step();
    }

    HandObstacle& spinner = MakeObstacle("HandObstacleSpinner");
    Rotator& rotator = *spinner.rotator;
    // Copied by value, so it keeps the old rotation while the rotator turns on.
    const Engine::Quaternion before = rotator.transform().LocalRotation();
    Step(4);
    EXPECT_NE(rotator.transform().LocalRotation(), before) << "it spins while standing";
    Hand& hand = MakeStrikingHand();
    for (int i = 0; i < 3; ++i) Slap(hand);
    EXPECT_FALSE(spinner.IsActive());
    EXPECT_TRUE(rotator.HasStopped());
    // Taken after the break; ten further steps must leave it exactly the same.
    const Engine::Quaternion atBreak = rotator.transform().LocalRotation();
    Step(10);
    EXPECT_EQ(rotator.transform().LocalRotation(), atBreak);
}

TEST_F(HandObstacleTest, RunningIntoAStandingObstacleKnocksTheFigureBackAndCostsExperience) {
    auto& xpObject = scene().CreateGameObject("HandLevelXpManager");
    auto& xp = xpObject.AddComponent<HandLevelXpManager>();
    xp.Construct();
    // Starting from 25, each run into the obstacle costs 10: 15 after the first, 5 after the
    // second.
    xp.AddXp(25.0f, true);
    HandObstacle& obstacle = MakeObstacle("HandObstacle3");
    RunnerTest::Player player = MakePlayer(Vector3(0.0f, 0.0f, ObstacleZ - 6.0f));
    SetState(RunnerTest::GameState::InGame);
    Step();
    player.unit.root().SetPosition(Vector3(0.0f, 0.0f, ObstacleZ));
    Step(2);
    EXPECT_LT(player.unit.loco->CurrentSpeed(), 0.0f) << "knocked back";
    EXPECT_EQ(xp.CurrentXp(), 15.0f);
    // The figure has to leave the detector first, as the cost is charged on entering. It waits 6
    // units short of the obstacle.
    player.unit.root().SetPosition(Vector3(0.0f, 0.0f, ObstacleZ - 6.0f));
    Step(2);
    player.unit.root().SetPosition(Vector3(0.0f, 0.0f, ObstacleZ));
    Step(2);
    EXPECT_EQ(xp.CurrentXp(), 5.0f) << "every entry costs";
    player.unit.root().SetPosition(Vector3(0.0f, 0.0f, ObstacleZ - 6.0f));
    Step(2);

    // The figure stands clear while the three slaps break the obstacle, so the 5 left can change
    // only through the last run.
    Hand& hand = MakeStrikingHand();
    for (int i = 0; i < 3; ++i) Slap(hand);
    ASSERT_FALSE(obstacle.IsActive());
    player.unit.root().SetPosition(Vector3(0.0f, 0.0f, ObstacleZ));
    Step(2);
    EXPECT_EQ(xp.CurrentXp(), 5.0f) << "a broken obstacle lets the figure through";
}

}  // namespace
