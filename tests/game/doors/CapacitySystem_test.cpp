// The capacity system from the shipped templates: hands wear a holder's number down and knock its pieces
// off in proportion; a piece blown off lands on the side lane and slides forward; a capacity door swallows
// only sliding pieces and turns every full slider into one arm, up to five, whatever the frame time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentError.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/TextLabel.hpp"
#include "framework/mechanics/Mover.hpp"
#include "game/arms/PlayerArmManager.hpp"
#include "game/doors/CapacityCollectable.hpp"
#include "game/doors/CapacityCollectableHolder.hpp"
#include "game/doors/CapacityCollectableSliderCatalog.hpp"
#include "game/doors/CapacityDoor.hpp"
#include "game/doors/ShockwaveDoorEffect.hpp"
#include "support/TestContent.hpp"
#include "tests/game/arms/HandScene.hpp"

using namespace HandTest;
using namespace Game::Scripts::InGame::CapacitySystem;
using Engine::Vector3;
using Game::Scripts::InGame::Utility::PlayerArmManager;

namespace {


// Fixture for the capacity holder: it builds the holder from its template and makes hands that
// strike it by direct call. Contacts do not depend on physics, so each test decides which frame a
// hit lands on.
class CapacityTest : public ::testing::Test, public HandScene {
protected:
    // Rounds to the nearest whole frame instead of truncating. With frames of 1/64 s, 0.25 s is 16
    // frames and 1.05 s (67.2 frames) becomes 67.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / RunnerTest::kDt + 0.5f)); }

    CapacityCollectableHolder& MakeHolder(float z = 20.0f) {
        auto& obj = scene().Instantiate("doors/CapacityHolder", Vector3(0.0f, 0.0f, z), Engine::Quaternion(1, 0, 0, 0),
                                        &level->transform());
        return *obj.GetComponent<CapacityCollectableHolder>();
    }
    // Each call makes a new hand, parked at z -30, far from the holders at z 20 and 40, so it
    // strikes only through TriggerEnterWithHand. The interact flag has to be on, because the
    // holder ignores a hand without it.
    Hand& Striking(float damage) {
        Hand& h = MakeHand(1, Vector3(0.0f, 1.0f, -30.0f));
        h.SetDamage(damage);
        h.SetCanInteract(true);
        return h;
    }
    // A missing label gives a readable text, so the comparison fails with a message instead of
    // dereferencing null.
    static std::string Text(const CapacityCollectableHolder& holder) {
        return holder.valueTextField ? holder.valueTextField->text : "<no label>";
    }
    static bool TextShown(const CapacityCollectableHolder& holder) {
        return holder.valueTextField && holder.valueTextField->gameObject().ActiveInHierarchy();
    }

    // Built after the base classes, so the scene already exists, and before any test body.
    // Holders, doors and pieces are parented to it, and blown-off pieces need it to land in.
    Level* level = &MakeLevel();
};

TEST_F(CapacityTest, HandsWearTheNumberDownAndPiecesBreakOffInProportion) {
    const struct {
        float damage;
        int hits;
        // Running totals, not pieces per hit. With hands of 4 the number goes 30, 26, 22, 18, so
        // 0.8, 1.6 and 2.4 of the six pieces are worn away, and only the whole ones have dropped:
        // 0, 1, 2.
        std::vector<int> droppedAfterEachHit;
        const char* finalText;
    } cases[] = {
        // 30 with six pieces and hands of 5: one piece a hit, closed with the number hidden after the sixth.
        {5.0f, 6, {1, 2, 3, 4, 5, 6}, "0"},
        // One hand of 100 takes the whole block at once.
        {100.0f, 1, {6}, "0"},
        // Hands of 4 leave a remainder: 26 drops none yet (26/30 of the way still to go is 5.2 pieces).
        {4.0f, 3, {0, 1, 2}, "18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        CapacityCollectableHolder& holder = MakeHolder();
        ASSERT_EQ(holder.capacityCollectables.size(), 6u);
        EXPECT_EQ(Text(holder), "30");
        for (int i = 0; i < c.hits; ++i) {
            holder.TriggerEnterWithHand(Striking(c.damage));
            // The contact only registers the hit; the number and the pieces follow a moment later.
            // Right after the call the count must still be the one left by the previous hit.
            EXPECT_EQ(holder.DroppedSegmentCount(), i == 0 ? 0 : c.droppedAfterEachHit[i - 1]) << "before the delay";
            StepSeconds(0.25f);
            EXPECT_EQ(holder.DroppedSegmentCount(), c.droppedAfterEachHit[i]) << "hit " << i + 1;
        }
        EXPECT_EQ(Text(holder), c.finalText);
        // Closing and hiding the number go together, and only when the last piece is off. The
        // hands of 4 stop at 18, so that holder must stay open with its label showing.
        const bool allOff = c.droppedAfterEachHit.back() == 6;
        EXPECT_EQ(holder.IsClosed(), allOff);
        EXPECT_EQ(TextShown(holder), !allOff);
        Engine::Scene::Destroy(&holder.gameObject());
        Step();
    }
}

// The holder tells slaps apart by remembering the last two it counted. A repeat within that memory
// is ignored, while an older one counts as new.
TEST_F(CapacityTest, AHandCountsOncePerSlapAndTwoSlapsAreRemembered) {
    CapacityCollectableHolder& holder = MakeHolder();
    Hand& a = Striking(5.0f);
    Hand& b = Striking(5.0f);
    Hand& c = Striking(5.0f);
    holder.TriggerEnterWithHand(a);
    holder.TriggerEnterWithHand(a);   // a second collider of the same slap
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(holder.CurrentValue(), 25.0f);
    // Two more hands push the first one out of memory: its same slap would count again.
    holder.TriggerEnterWithHand(b);
    holder.TriggerEnterWithHand(c);
    holder.TriggerEnterWithHand(a);
    StepSeconds(0.25f);
    // 25 less three hits of 5. Had the first hand still been remembered, its repeat would be
    // dropped and 15 would remain.
    EXPECT_FLOAT_EQ(holder.CurrentValue(), 10.0f);
    // A wheel of one arm wears the block down slap after slap.
    CapacityCollectableHolder& other = MakeHolder(40.0f);
    for (int slap = 0; slap < 6; ++slap) {
        // Hit starts a new slap, which is what makes the same hand count again. Without it, five
        // of the six contacts would be repeats and the number would stop at 25 instead of 0.
        a.Hit();
        a.SetCanInteract(true);
        other.TriggerEnterWithHand(a);
        StepSeconds(0.25f);
    }
    EXPECT_FLOAT_EQ(other.CurrentValue(), 0.0f);
    EXPECT_TRUE(other.IsClosed());
}

TEST_F(CapacityTest, TheDamageIsTheOneTheHandHadWhenItHitEvenIfTheHandIsGoneByThen) {
    CapacityCollectableHolder& holder = MakeHolder();
    Hand& hand = Striking(10.0f);
    holder.TriggerEnterWithHand(hand);
    hand.SetDamage(1.0f);   // swapped for another before the number drops
    Step();
    Hand& gone = Striking(10.0f);
    holder.TriggerEnterWithHand(gone);
    Engine::Scene::Destroy(&gone.gameObject());
    StepSeconds(0.25f);
    // Both hits count with the 10 they had at contact: 30 - 10 - 10. Reading the first hand's
    // damage late would leave 19, and losing the destroyed hand's hit would leave 20. Twenty of 30
    // worn away is four of the six pieces.
    EXPECT_FLOAT_EQ(holder.CurrentValue(), 10.0f);
    EXPECT_EQ(holder.DroppedSegmentCount(), 4);
}

TEST_F(CapacityTest, AHandThatCannotStrikeAndAClosedHolderChangeNothing) {
    CapacityCollectableHolder& holder = MakeHolder();
    Hand& idle = Striking(5.0f);
    idle.SetCanInteract(false);
    holder.TriggerEnterWithHand(idle);
    // A refused contact must leave the hand unmarked, as if it had touched nothing.
    EXPECT_FALSE(idle.HitToObj());
    RunnerTest::Player player = MakePlayer();
    // The figure reaching the holder closes it with the number still at 30, so closed does not
    // imply worn down to zero. The hand that comes afterwards must be ignored.
    holder.TriggerEnterWithPlayer(*player.manager);
    Hand& late = Striking(5.0f);
    holder.TriggerEnterWithHand(late);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(holder.CurrentValue(), 30.0f);
    EXPECT_TRUE(holder.IsClosed());
    EXPECT_TRUE(TextShown(holder)) << "reaching the holder keeps its number on show";
}

TEST_F(CapacityTest, AMovingHolderStartsOrStopsAtItsFirstCountedHit) {
    using OrvaneCore::CoreMechanics::StandardMechanics::Mover;
    for (bool stopOnHit : {false, true}) {
        SCOPED_TRACE(stopOnHit);
        auto& obj = scene().CreateGameObject("MovingHolder", &level->transform());
        // Kept inactive while the mover and holder are configured, so both read their final fields
        // when the object is switched on.
        obj.SetActive(false);
        auto& mover = obj.AddComponent<Mover>();
        mover.initType = OrvaneCore::CoreMechanics::InitType::Manually;
        mover.vectors = {Vector3(3.0f, 0.0f, 0.0f)};
        mover.moveSpeed = 1.0f;
        auto& holder = obj.AddComponent<CapacityCollectableHolder>();
        // The two flags are opposites here. With stopMoveOnHit the block must already be moving
        // before any hit, even though the mover's own start is set to Manually.
        holder.startMoveOnHit = !stopOnHit;
        holder.stopMoveOnHit = stopOnHit;
        obj.SetActive(true);
        const auto x = [&] { return obj.transform().Position().x; };
        float before = x();
        Step(16);
        EXPECT_EQ(x() > before, stopOnHit) << "before the first hit";
        holder.TriggerEnterWithHand(Striking(1.0f));
        // Sampled again straight after the contact with no frame between, so the stop case
        // tolerates no further movement, not even during the delay before the number drops.
        before = x();
        Step(16);
        EXPECT_EQ(x() > before, !stopOnHit) << "after the first hit";
        Engine::Scene::Destroy(&obj);
    }
}

// The increase is the step times (distance from the authored count / random count, in whole
// numbers, + 1). For level 100 that is 80 / 20 + 1 = 5 rounds, and 5 * 7 = 35.
TEST_F(CapacityTest, RandomisedLevelsRaiseTheStartByTheRemoteStepPerRoundOfRandomLevels) {
    const struct {
        int levelNumber, authored, random, step;
        float increase;
    } cases[] = {
        {45, 20, 20, 10, 20.0f},   // 25 ÷ 20 = 1, plus one round
        {20, 20, 20, 10, 10.0f},
        {5, 20, 20, 10, 10.0f},    // before the authored levels end: the distance is taken either way
        {45, 20, 0, 10, 10.0f},    // no random levels: no division
        {100, 20, 20, 7, 35.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CapacityCollectableHolder::RandomIncrease(c.levelNumber, c.authored, c.random, c.step), c.increase)
            << c.levelNumber << " " << c.authored << " " << c.random;
    // The step in force when the test sets no remote value.
    EXPECT_EQ(CapacityCollectableHolder::CapacityRandomIncreaseValue(), 10);
}

TEST_F(CapacityTest, APieceBlownOffLandsOnTheLaneAndSlidesForward) {
    CapacityCollectableHolder& holder = MakeHolder(20.0f);
    holder.TriggerEnterWithHand(Striking(5.0f));
    StepSeconds(0.25f);
    ASSERT_EQ(holder.DroppedSegmentCount(), 1);
    CapacityCollectable* piece = holder.capacityCollectables[0].Get();
    ASSERT_NE(piece, nullptr);
    // The piece moves from the holder to the level, so the local positions compared below are all
    // measured in the level's space.
    EXPECT_EQ(piece->transform().Parent(), &level->transform());
    EXPECT_FALSE(piece->CanInteract());
    const Vector3 broken = piece->transform().LocalPosition();
    StepSeconds(1.0f);
    const Vector3 landed = piece->transform().LocalPosition();
    EXPECT_GT(Engine::Math::Distance(broken, landed), 2.0f) << "the blast throws the piece clear of the block";
    EXPECT_FALSE(piece->CanInteract()) << "still in the air or on the arc";
    // About two seconds after breaking off, the piece has finished its flight and arc. Only from
    // then on does it report that it can interact, which is what lets a door take it.
    StepSeconds(1.05f);
    ASSERT_TRUE(piece->CanInteract());
    const Vector3 onLane = piece->transform().LocalPosition();
    EXPECT_NEAR(onLane.x, CapacityCollectable::LaneX, 1e-3f);
    EXPECT_NEAR(onLane.y, CapacityCollectable::LaneY, 1e-3f);
    EXPECT_GT(onLane.z, landed.z);
    // 64 frames are one second, so the distance gained along z can be compared directly with the
    // speed per second.
    Step(64);
    EXPECT_NEAR(piece->transform().LocalPosition().z - onLane.z, CapacityCollectable::SlideSpeed, 0.2f);
    EXPECT_NEAR(piece->transform().LocalPosition().x, CapacityCollectable::LaneX, 1e-3f);
}

TEST_F(CapacityTest, APieceWithNoLevelToLandInIsRemoved) {
    auto& obj = scene().Instantiate("doors/CapacityPiece");
    CapacityCollectable* piece = obj.GetComponent<CapacityCollectable>();
    // The fixture's level pointer is dead from here on and must not be used again in this test.
    // The piece was created without a parent, so it outlives the level.
    Engine::Scene::Destroy(&level->gameObject());
    Step();
    piece->Drop(Vector3(0.0f));
    EXPECT_FALSE(obj.IsAlive());
}

// Adds a door on the lane and pieces that are already sliding, which skips the two seconds a
// blown-off piece needs to get there.
class CapacityDoorTest : public CapacityTest {
protected:
    CapacityDoor& MakeDoor() {
        auto& obj = scene().Instantiate("doors/CapacityDoor", Vector3(CapacityCollectable::LaneX, 0.0f, 40.0f),
                                        Engine::Quaternion(1, 0, 0, 0), &level->transform());
        return *obj.GetComponent<CapacityDoor>();
    }
    // The default spot is far from the door, so such a piece enters only by direct call.
    // MoveInBelt puts it in the sliding state; the door lets any other piece through untouched.
    CapacityCollectable& SlidingPiece(const Vector3& at = Vector3(-30.0f, 0.3f, -30.0f)) {
        auto& obj = scene().Instantiate("doors/CapacityPiece", at, Engine::Quaternion(1, 0, 0, 0), &level->transform());
        auto* piece = obj.GetComponent<CapacityCollectable>();
        piece->MoveInBelt();
        return *piece;
    }
};

TEST_F(CapacityDoorTest, EveryFullSliderIsOneArmAtAnyFrameTimeAndNeverMoreThanFive) {
    auto catalog = Engine::Content::LoadAsset<CapacityCollectableSliderCatalog>("doors/CapacitySliderCatalog");
    // The arms the door should hold after each piece, from the catalog's slider sizes.
    std::vector<int> expected;
    int arms = 0;
    float collected = 0.0f;
    for (int i = 0; i < 40; ++i) {
        // Once five arms are reached, pieces no longer fill anything, so the expected count stays
        // flat and no sixth slider is looked up.
        if (arms < CapacityDoor::MaxArms) {
            collected += 1.0f;
            // The slider being filled has the level of the next arm, hence arms + 1. With sizes 2
            // and 3 the list begins 0, 1, 1, 1, 2. The fill restarts from zero after each arm.
            if (collected >= catalog->GetSliderData(arms + 1)->sliderValueToLevelUp) {
                ++arms;
                collected = 0.0f;
            }
        }
        expected.push_back(arms);
    }
    // Guards the test itself: if the catalog's sliders grew too large for 40 pieces, the cap would
    // go untested.
    ASSERT_EQ(expected.back(), 5);

    // A frame time of zero is included because arms must come from the pieces counted, not from
    // how far the bar's animation has got.
    for (float dt : {0.0f, 0.0001f, 0.016f, 0.1f}) {
        SCOPED_TRACE(dt);
        CapacityDoor& door = MakeDoor();
        for (int i = 0; i < 40; ++i) {
            door.TriggerEnterWithCollectable(SlidingPiece());
            rt.Step(dt);
            ASSERT_EQ(door.ArmCount(), expected[static_cast<size_t>(i)]) << "after piece " << i + 1;
        }
        EXPECT_EQ(door.countText->text, "+5");
        Engine::Scene::Destroy(&door.gameObject());
        rt.Step(dt);
    }
}

TEST_F(CapacityDoorTest, PassingTheDoorAddsItsArmsOnceAndTheDoorGoes) {
    auto& root = scene().Instantiate("player/Player");
    auto* player = root.GetComponent<OrvaneGame::Player::PlayerManager>();
    PlayerArmManager* ring = root.GetComponentInChildren<PlayerArmManager>();
    ASSERT_TRUE(player && ring);
    // One frame lets the arm ring build its starting arms before they are counted.
    Step();
    const size_t before = ring->currentArms.size();

    CapacityDoor& door = MakeDoor();
    for (int i = 0; i < 5; ++i) door.TriggerEnterWithCollectable(SlidingPiece());   // sliders of 2 and 3
    ASSERT_EQ(door.ArmCount(), 2);
    // Taken before the pass, because the pass destroys the door and its component can no longer be
    // asked for its object.
    Engine::GameObject& obj = door.gameObject();
    door.TriggerEnterWithPlayer(*player);
    EXPECT_FALSE(obj.IsAlive());
    Step();
    EXPECT_EQ(ring->currentArms.size(), before + 2);
}

TEST_F(CapacityDoorTest, OnlySlidingPiecesEnterTheDoorAndEachShowsARipple) {
    CapacityDoor& door = MakeDoor();
    Engine::Transform* mouth = door.transform().Find("Mouth");
    ASSERT_NE(mouth, nullptr);
    // A piece still on its way to the lane passes through the mouth untouched.
    auto& flying = scene().Instantiate("doors/CapacityPiece", mouth->Position(), Engine::Quaternion(1, 0, 0, 0),
                                       &level->transform());
    Step(4);
    EXPECT_TRUE(flying.IsAlive());
    EXPECT_FLOAT_EQ(door.CurrentSliderValue(), 0.0f);
    // A sliding piece behind the door reaches the mouth and is swallowed there.
    CapacityCollectable& sliding = SlidingPiece(mouth->Position() - Vector3(0.0f, 0.0f, 3.0f));
    // This reference turns false once the object is destroyed, so it can be checked after the
    // piece has been swallowed.
    const Engine::Ref<Engine::GameObject> slidingObj(&sliding.gameObject());
    StepSeconds(0.5f);
    EXPECT_FALSE(slidingObj);
    EXPECT_FLOAT_EQ(door.CurrentSliderValue(), 1.0f);
    EXPECT_EQ(Live<ShockwaveDoorEffect>().size(), 1u);
    // One piece of the two needed is half. The bar is still easing toward 0.5, so only a lower
    // bound is checked.
    EXPECT_GT(door.Fill(), 0.4f) << "the bar eases toward half full";
    StepSeconds(1.0f);
    EXPECT_TRUE(Live<ShockwaveDoorEffect>().empty()) << "the ripple is gone within a second";
}

TEST(CapacityContent, BadNumbersAreContentErrorsNamingTheField) {
    TestSupport::TempContent content{"capacity-content"};
    content.Write("templates/Holder.json", R"({"components": [{"type": "CapacityCollectableHolder", "targetValue": 0}]})");
    // Level 10 is mandatory because it also serves all higher levels; a catalog without it is
    // refused on load.
    content.Write("assets/NoTen.json", R"({"type": "CapacityCollectableSliderCatalog",
        "capacitySliderData": {"keys": [1], "values": [{"sliderValueToLevelUp": 2}]}})");
    content.Write("assets/Empty.json", R"({"type": "CapacityCollectableSliderCatalog",
        "capacitySliderData": {"keys": [1, 10], "values": [{"sliderValueToLevelUp": 2}, {"sliderValueToLevelUp": 0}]}})");
    Engine::Runtime rt;
    EXPECT_NE(TestSupport::ContentErrorsOf([&] { rt.GetScene().Instantiate("Holder"); }).find("/components/0/targetValue: targetValue must be a positive number"),
              std::string::npos);
    EXPECT_NE(TestSupport::ContentErrorsOf([] { Engine::Content::LoadAsset<CapacityCollectableSliderCatalog>("NoTen"); }).find("no slider for level 10"),
              std::string::npos);
    EXPECT_NE(TestSupport::ContentErrorsOf([] { Engine::Content::LoadAsset<CapacityCollectableSliderCatalog>("Empty"); })
                  .find("the slider of level 10 must fill at a positive amount"),
              std::string::npos);
}

TEST(CapacityContent, SliderLevelsWithoutAnEntryUseLevelOneUpToTenAndLevelTenAbove) {
    TestSupport::TempContent content{"capacity-sliders"};
    content.Write("assets/Sliders.json", R"({"type": "CapacityCollectableSliderCatalog",
        "capacitySliderData": {"keys": [1, 3, 10], "values": [{"sliderValueToLevelUp": 2}, {"sliderValueToLevelUp": 5},
        {"sliderValueToLevelUp": 9}]}})");
    auto catalog = Engine::Content::LoadAsset<CapacityCollectableSliderCatalog>("Sliders");
    // A gap falls back to level 1, not to the nearest lower entry: level 7 gets 2, not the 5 of
    // level 3.
    for (auto [level, size] : {std::pair{3, 5.0f}, {7, 2.0f}, {10, 9.0f}, {12, 9.0f}, {0, 2.0f}})
        EXPECT_FLOAT_EQ(catalog->GetSliderData(level)->sliderValueToLevelUp, size) << level;
}

}  // namespace
