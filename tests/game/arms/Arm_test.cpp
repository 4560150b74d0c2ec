// One arm on its own: the slap phases scrubbed from its facing, one hit per pass, the hand it grows and the
// exchanges of its hand, the bonus throw, and its catalog's fallbacks and content errors.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/ContentError.hpp"
#include "game/arms/ArmStretch.hpp"
#include "tests/game/arms/ArmTestScene.hpp"

using namespace ArmTest;
using Engine::Vector3;

namespace {

// Each test gets a wheel with one level-1 arm that has already grown its hand from the test
// catalog, and a counter of the slaps that arm reports.
class ArmTest : public ::testing::Test, public ArmScene {
protected:
    void SetUp() override {
        wheel = &scene().CreateGameObject("Wheel").transform();
        arm = &MakeArm(wheel);
        // The connection is kept as a member so that the counter listens for the whole test. It is
        // declared after hitCount and so is destroyed before the counter it writes to.
        hits = std::make_unique<Engine::Connection>(arm->OnHandHit.Add([this](Hand&) { ++hitCount; }));
    }
    Engine::Transform* wheel = nullptr;
    Arm* arm = nullptr;
    int hitCount = 0;
    std::unique_ptr<Engine::Connection> hits;
};

TEST_F(ArmTest, ItGrowsTheHandOfItsLevelInItsHandRoot) {
    Hand* hand = arm->CurrentHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->Level(), 1);
    // The test catalog gives a hand 5 damage per level, so level 1 has 5.
    EXPECT_FLOAT_EQ(hand->Damage(), 5.0f);
    EXPECT_EQ(hand->transform().Parent(), arm->handRoot.Get());
    EXPECT_EQ(hand->transform().LocalPosition(), Vector3(0.0f));
}

TEST_F(ArmTest, TheFacingScrubsTheClipThroughItsThreePhases) {
    // One pass from the top of the wheel forward and down: clip time, whether the hand strikes, hits so far.
    const struct {
        // Each phase maps its span of facing linearly to clip time: 1 to 0.96 gives 0 to 1/6, 0.96
        // to 0.72 gives 1/6 to 1/2, and 0.72 to 0.01 gives 1/2 to 1. For example 0.84 is halfway
        // through the second span, so the time is 1/3, and 0.365 is halfway through the third, so
        // it is 0.75.
        float dot, motionTime;
        bool canInteract;
        int hits;
    } steps[] = {
        {1.1f, 0.0f, false, 0},          // above 1 (bonus set-up): the clip's start
        {1.0f, 0.0f, false, 0},
        {0.98f, 1.0f / 12.0f, true, 0},  // build-up half done: the hand starts to strike
        {0.96f, 1.0f / 6.0f, true, 0},
        {0.84f, 1.0f / 3.0f, true, 0},
        {0.72f, 0.5f, true, 1},          // the end of the hit phase: the slap
        {0.365f, 0.75f, false, 1},       // retracting: striking is over
        {0.01f, 1.0f, false, 1},
        {-0.5f, 1.0f, false, 1},
    };
    // The rows must stay in this order, because one arm runs through them all and the hit count
    // adds up from row to row.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.dot);
        arm->SetAnimationValue(s.dot);
        EXPECT_NEAR(arm->MotionTime(), s.motionTime, 1e-5f);
        EXPECT_EQ(arm->CurrentHand()->CanInteract(), s.canInteract);
        EXPECT_EQ(hitCount, s.hits);
    }
}

TEST_F(ArmTest, AnArmHitsOncePerPassEvenStandingAtTheEndOfTheHitPhase) {
    // The facing drops from above 0.72 to below it three times here, but never climbs back into
    // the build-up above 0.96, so it all counts as one pass.
    for (float dot : {1.0f, 0.9f, 0.7201f, 0.7199f, 0.7201f, 0.7199f, 0.72f, 0.5f, 0.7201f, 0.71f}) arm->SetAnimationValue(dot);
    EXPECT_EQ(hitCount, 1);
    // A frame that jumps from the top straight past the hit still slaps once, and the next pass again.
    arm->SetAnimationValue(0.99f);
    // 0.99 lies in the build-up, which opens a new pass, and 0.3 is already in the retracting
    // phase. The slap must come from having passed 0.72, since no frame falls inside the hit
    // phase.
    arm->SetAnimationValue(0.3f);
    EXPECT_EQ(hitCount, 2);
}

TEST_F(ArmTest, TheBackHalfOfTheWheelReArmsAndKeepsTheLastClipTime) {
    // Turned by 50 degrees the arm faces cos 50, about 0.64, of the way forward. That is just past
    // 0.72, so a single check slaps and leaves the clip at about 0.55.
    arm->transform().SetLocalRotation(Engine::Math::Euler(50.0f, 0.0f, 0.0f));
    arm->transform().SetLocalPosition(Vector3(0.0f, 1.0f, 1.0f));
    arm->CheckMovementCases(5.0f);
    ASSERT_EQ(hitCount, 1);
    const float clip = arm->MotionTime();
    // Behind the centre: no animation, but the pass is over.
    arm->transform().SetLocalPosition(Vector3(0.0f, -1.0f, -1.0f));
    // At 200 degrees the facing is about -0.94, which would scrub the clip to 1. The unchanged
    // clip time below shows that the back half does not scrub at all.
    arm->transform().SetLocalRotation(Engine::Math::Euler(200.0f, 0.0f, 0.0f));
    arm->CheckMovementCases(5.0f);
    EXPECT_FLOAT_EQ(arm->MotionTime(), clip);
    // Straight back to the hit side (the build-up stepped over): the next pass slaps.
    arm->transform().SetLocalPosition(Vector3(0.0f, 1.0f, 1.0f));
    arm->transform().SetLocalRotation(Engine::Math::Euler(50.0f, 0.0f, 0.0f));
    arm->CheckMovementCases(5.0f);
    EXPECT_EQ(hitCount, 2);
}

TEST_F(ArmTest, TheRangeBlendsShortAndLongReach) {
    // The blend runs linearly from 0 at range 2.1 to 1 at 23.7 and is clamped outside. 12.9 is
    // 10.8 into a span of 21.6, so it gives 0.5.
    const struct {
        float range, blend;
    } cases[] = {{1.0f, 0.0f}, {2.1f, 0.0f}, {12.9f, 0.5f}, {23.7f, 1.0f}, {30.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        arm->CheckMovementCases(c.range);
        EXPECT_NEAR(arm->Blend(), c.blend, 1e-5f);
    }
}

TEST_F(ArmTest, AnArmWithoutAHandSlapsNothing) {
    // Without a catalog the arm has nothing to grow a hand from, so it stays empty.
    Arm& bare = MakeArm(wheel, 1, false);
    int bareHits = 0;
    auto c = bare.OnHandHit.Add([&](Hand&) { ++bareHits; });
    // This sweep crosses 0.72 between 0.8 and 0.6, where an arm with a hand would slap.
    for (float dot : {1.0f, 0.98f, 0.8f, 0.6f, 0.0f}) bare.SetAnimationValue(dot);
    EXPECT_EQ(bare.CurrentHand(), nullptr);
    EXPECT_EQ(bareHits, 0);
}

TEST_F(ArmTest, AnInstantExchangeReplacesTheHandAndAskedForAnotherArmWhenTheLevelsDiffer) {
    // A Ref can still be asked about the hand after it is destroyed, which a plain pointer could
    // not.
    Engine::Ref<Hand> old(arm->CurrentHand());
    std::vector<int> asked;
    auto c = arm->OnNewHandAdded.Add([&](Hand& h, Arm&) { asked.push_back(h.Level()); });
    Hand& same = MakeHand(1);
    arm->AddHand(same, true);
    // The replaced hand is checked only after a frame has run, so that its destruction has been
    // carried out.
    Step();
    EXPECT_TRUE(old.IsDead());
    EXPECT_EQ(arm->CurrentHand(), &same);
    EXPECT_EQ(same.transform().Parent(), arm->handRoot.Get());
    EXPECT_TRUE(asked.empty());
    // A level-3 hand in a level-1 arm does not match, so the arm raises the event that the level-1
    // hand before it did not.
    arm->AddHand(MakeHand(3), true);
    EXPECT_EQ(asked, std::vector<int>{3});
}

TEST_F(ArmTest, AnAnimatedExchangeDropsTheOldHandWhichStrikesNothingAndGoesAfterAFewSeconds) {
    Hand* old = arm->CurrentHand();
    // The old hand is set striking first, so that finding it off afterwards shows the exchange
    // switched it off.
    old->SetCanInteract(true);
    Engine::Ref<Hand> dropped(old);
    Hand& incoming = MakeHand(1);
    arm->AddHand(incoming, false);
    EXPECT_FALSE(old->CanInteract());
    // The dropped hand now hangs under the level, so it no longer follows the arm.
    EXPECT_EQ(old->transform().Parent(), &level->transform());
    StepSeconds(1.2f);
    EXPECT_EQ(arm->CurrentHand(), &incoming);
    EXPECT_FALSE(arm->HandChanging());
    EXPECT_FALSE(dropped.IsDead());
    // The lifetime is stepped on top of the 1.2 seconds already gone, which leaves a margin over
    // the moment of the drop.
    StepSeconds(Arm::DroppedHandLifetime);
    EXPECT_TRUE(dropped.IsDead());
}

TEST_F(ArmTest, OverlappingExchangesLeaveExactlyOneHand) {
    const struct {
        const char* what;
        bool secondInstant;
    } cases[] = {{"animated then animated", false}, {"animated then instant", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arm& a = MakeArm(wheel);
        Hand& first = MakeHand(1);
        Hand& second = MakeHand(1);
        a.AddHand(first, false);
        // No frame runs between the two calls, so the second exchange starts while the first is
        // still under way.
        a.AddHand(second, c.secondInstant);
        StepSeconds(1.5f);
        EXPECT_EQ(a.CurrentHand(), &second);
        EXPECT_FALSE(a.HandChanging());
        // Three hands have been in play: the one the arm grew itself, the first and the second. A
        // single child means that neither of the replaced ones was left behind in the root.
        EXPECT_EQ(a.handRoot->ChildCount(), 1u);
    }
}

TEST_F(ArmTest, AnAnimatedExchangeWithNoHandYetSettlesTheNewOne) {
    Arm& bare = MakeArm(wheel, 1, false);
    Hand& hand = MakeHand(1);
    // There is no old hand to drop here, yet the animated exchange must still finish and clear its
    // changing flag.
    bare.AddHand(hand, false);
    StepSeconds(1.2f);
    EXPECT_EQ(bare.CurrentHand(), &hand);
    EXPECT_EQ(hand.transform().Parent(), bare.handRoot.Get());
    EXPECT_FALSE(bare.HandChanging());
}

TEST_F(ArmTest, TheLimbReachesFromTheArmsRootToWhereverTheHandIs) {
    auto& limb = scene().CreateGameObject("Limb", &arm->transform()).transform();
    auto& stretch = arm->gameObject().AddComponent<Game::Scripts::InGame::ArmSystem::ArmStretch>();
    stretch.limb.Reset(&limb);
    stretch.hand = arm->handRoot;
    // The points lie straight ahead, below and ahead, and above and behind. The second is 5 long
    // (3 down, 4 ahead), so the limb's z scale must become 5 while its rotation aims at the hand.
    for (const Vector3& at : {Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, -3.0f, 4.0f), Vector3(0.0f, 2.0f, -0.5f)}) {
        SCOPED_TRACE(at.y);
        arm->handRoot->SetLocalPosition(at);
        // The limb is fitted during a frame, so the moved hand root shows in it only after a step.
        Step();
        EXPECT_NEAR(limb.LocalScale().z, glm::length(at), 1e-4f);
        const Vector3 tip = limb.LocalRotation() * Vector3(0.0f, 0.0f, limb.LocalScale().z);
        EXPECT_NEAR(glm::length(tip - at), 0.0f, 1e-4f);
    }
}

TEST_F(ArmTest, TheCatalogFallsBackToLevelOneAndTwenty) {
    // Level 5 has its own entry. 0 has none and gets level 1, and 25 has none and gets level 20.
    const struct {
        int asked;
        const char* got;
    } cases[] = {{0, "arms/Arm1"}, {5, "arms/Arm5"}, {20, "arms/Arm20"}, {25, "arms/Arm20"}};
    // Filled in code, the catalog does not go through the check for the two fallback levels that
    // loading a file makes.
    ArmCatalog sparse;
    sparse.armLevelDataDict = {{1, {{"arms/Arm1"}}}, {5, {{"arms/Arm5"}}}, {20, {{"arms/Arm20"}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        ASSERT_NE(sparse.GetArm(c.asked), nullptr);
        EXPECT_EQ(sparse.GetArm(c.asked)->armTemplate.name, c.got);
    }
    // With no entries there is nothing to fall back to, so callers of a catalog built in code can
    // get null.
    EXPECT_EQ(ArmCatalog{}.GetArm(3), nullptr);
}

TEST_F(ArmTest, ACatalogWithoutBothFallbackLevelsIsAContentError) {
    content.Write("assets/arms/Good.json", R"({"type": "ArmCatalog", "armLevelDataDict": {"keys": [1, 20],
        "values": [{"armTemplate": {"template": "arms/Arm1"}}, {"armTemplate": {"template": "arms/Arm20"}}]}})");
    content.Write("assets/arms/NoTwenty.json", R"({"type": "ArmCatalog", "armLevelDataDict": {"keys": [1, 2],
        "values": [{"armTemplate": {"template": "arms/Arm1"}}, {"armTemplate": {"template": "arms/Arm2"}}]}})");
    // Both fallback levels are present here, so the error can only come from the second entry. Its
    // index in the message counts from 0, hence values/1.
    content.Write("assets/arms/BadEntry.json", R"({"type": "ArmCatalog", "armLevelDataDict": {"keys": [1, 20],
        "values": [{"armTemplate": {"template": "arms/Arm1"}}, {"arm": 3}]}})");
    auto good = Engine::Content::LoadAsset<ArmCatalog>("arms/Good");
    ASSERT_NE(good, nullptr);
    // Level 7 is missing between the two entries and gets the arm of level 1.
    EXPECT_EQ(good->GetArm(7)->armTemplate.name, "arms/Arm1");
    const struct {
        const char* name;
        const char* message;
    } bad[] = {{"arms/NoTwenty", "armLevelDataDict: has no arm level 20"},
               {"arms/BadEntry", "armLevelDataDict/values/1/arm: unknown key 'arm'"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        try {
            Engine::Content::LoadAsset<ArmCatalog>(b.name);
            // This runs only if loading did not throw, and without it a catalog that wrongly loads
            // would pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const Engine::ContentError& e) {
            // The message has to name the file as well as the place inside it, so that a content
            // author can find the entry.
            EXPECT_NE(std::string(e.what()).find(std::string(b.name) + ".json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
