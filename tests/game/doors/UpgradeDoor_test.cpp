// Upgrade doors built from the shipped templates: how struck hands move the value, which hands count, the
// colours, the shield of loose pieces, the pass, and a coupled pair entered on both sides at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextLabel.hpp"
#include "game/doors/DoorObstacleAdapter.hpp"
#include "game/doors/DoorObstaclePiece.hpp"
#include "game/doors/DoorPassEffect.hpp"
#include "game/doors/DualUpgradeDoor.hpp"
#include "game/doors/UpgradeDoorDescriptions.hpp"
#include "tests/game/doors/DoorScene.hpp"

using namespace DoorTest;
using Engine::Vector3;
using OrvaneGame::InGame::Interactable::BulletHitType;
using OrvaneGame::InGame::Interactable::DoorSystem::DoorObstacleAdapter;
using OrvaneGame::InGame::Interactable::DoorSystem::DoorObstaclePiece;
using OrvaneGame::InGame::Interactable::DoorSystem::DoorPassEffect;
using OrvaneGame::InGame::Interactable::DoorSystem::DualUpgradeDoor;
using OrvaneGame::InGame::Interactable::DoorSystem::UpgradeDoorDescriptions;
using OrvaneGame::InGame::Interactable::DoorSystem::UpgradeType;
using Dir = UpgradeDoor::DoorIncreaseType;
using HandTest::Hand;
using RunnerTest::Player;

namespace {

// The tests change a door's fields between Build and Release, so that it starts with them. The
// helpers read the text and colours from the door's own label and renderers, which checks what is
// shown and not just the stored value.
class UpgradeDoorTest : public ::testing::Test, public DoorScene {
protected:
    UpgradeDoor& Door(Engine::GameObject& obj) { return *obj.GetComponent<UpgradeDoor>(); }
    static std::string ValueText(const UpgradeDoor& d) { return d.doorValueText->text; }
    static Engine::Color PlaneColor(const UpgradeDoor& d) { return d.doorPlaneMeshRenderer->MainColor(); }
    static Engine::Color PoleColor(const UpgradeDoor& d) { return d.leftPoleMeshRenderer->MainColor(); }
};

// The bound matters only when limited is set, and the damage only for BulletDamage. The length of
// afterEachHit is also the number of strikes the case makes.
struct ValueCase {
    const char* name;
    Dir direction;
    float step;
    BulletHitType hitType;
    float damage;
    bool limited;
    int bound;
    int start;
    std::vector<int> afterEachHit;
};

TEST_F(UpgradeDoorTest, EachHitMovesTheValueByItsStepFlooredOntoTheRunningWholeValue) {
    // Each hit adds the step to the whole value and floors the sum: 0 + 1.5 gives 1, then 1 + 1.5
    // gives 2, where a kept fraction would give 3. Falling, -4 - 1.5 would floor to -6 but is held
    // at -5. With damage 2.5 the step is 3.75, so 1 goes to -2.75 and is floored to -3, while
    // truncation would give -2.
    const ValueCase cases[] = {
        {"a fraction of the step never carries over", Dir::Positive, 1.5f, BulletHitType::HitCount, 5, false, 0, 0, {1, 2, 3, 4}},
        {"a falling door floors downwards", Dir::Negative, 1.5f, BulletHitType::HitCount, 5, false, 0, 0, {-2, -4}},
        {"a falling door stops at its lower bound", Dir::Negative, 1.5f, BulletHitType::HitCount, 5, true, -5, 0, {-2, -4, -5, -5}},
        {"a rising door stops at its upper bound", Dir::Positive, 2.0f, BulletHitType::HitCount, 5, true, 5, 0, {2, 4, 5, 5}},
        {"hits count the hand's damage", Dir::Positive, 1.0f, BulletHitType::BulletDamage, 5, false, 0, 1, {6, 11}},
        {"floor, not truncation, below zero", Dir::Negative, 1.5f, BulletHitType::BulletDamage, 2.5f, false, 0, 1, {-3, -7}},
        {"only the size of the step counts", Dir::Positive, -2.0f, BulletHitType::HitCount, 5, false, 0, -1, {1, 3}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        UpgradeDoor& door = Door(Build("doors/UpgradeDoor"));
        door.doorIncreaseType = c.direction;
        door.doorValueMultiplier = c.step;
        door.bulletHitType = c.hitType;
        door.isLimited = c.limited;
        door.maxDoorValue = c.bound;
        door.doorStartValue = c.start;
        Release();
        Hand& hand = FarHand();
        // Set for the hit-counting cases as well, where a damage of 5 must not change the size of
        // the step.
        hand.SetDamage(c.damage);
        EXPECT_EQ(door.CurrentDoorValue(), c.start);
        for (int expected : c.afterEachHit) {
            Strike(door, hand);
            EXPECT_EQ(door.CurrentDoorValue(), expected);
            // Only values above zero get a plus sign. Zero stands bare, and a negative number
            // brings its own minus.
            EXPECT_EQ(ValueText(door), (expected > 0 ? "+" : "") + std::to_string(expected));
        }
    }
}

TEST_F(UpgradeDoorTest, TheBoardShowsValueStepAndTitleAndATitleTheDescriptionsLackIsEmpty) {
    UpgradeDoor& door = Door(Build("doors/UpgradeDoor"));
    door.doorStartValue = 0;
    door.doorValueMultiplier = 1.5f;
    door.upgradeType = UpgradeType::BulletRange;
    Release();
    EXPECT_EQ(ValueText(door), "0");
    EXPECT_EQ(door.doorMultiplierText->text, "+1.5");
    EXPECT_EQ(door.doorTitleText->text, "RANGE");

    // These descriptions know one type only, so looking up GunCount finds nothing.
    auto only = std::make_shared<UpgradeDoorDescriptions>();
    only->descriptionDict.Add(UpgradeType::FireRate, "FIRE RATE");
    door.upgradeDoorDescription = only;
    door.upgradeType = UpgradeType::GunCount;
    // The door is already running, so the title is worked out again by an explicit call. It read
    // RANGE before, so the empty text also shows that the old title is cleared and not left
    // standing.
    door.ValidateDoorTitle();
    EXPECT_EQ(door.doorTitleText->text, "");
}

// The colours change only on the hit that takes the value across zero (zero counts as positive).
TEST_F(UpgradeDoorTest, TheDoorTakesOtherColoursOnlyWhenItsValueChangesSign) {
    UpgradeDoor& door = Door(Build("doors/UpgradeDoor"));
    door.doorStartValue = 1;
    door.doorIncreaseType = Dir::Negative;
    Release();
    Hand& hand = FarHand();
    EXPECT_EQ(PlaneColor(door), door.positiveMaterial.color);
    EXPECT_EQ(PoleColor(door), door.polePositiveMaterial.color);

    // The plane is painted in a colour of the test's own. If the door repaints itself the marker
    // is gone, which tells an untouched plane from one painted the same colour again.
    const Engine::Color marker(0.1f, 0.2f, 0.3f, 1.0f);
    door.doorPlaneMeshRenderer->SetColor(marker);
    Strike(door, hand);   // 1 -> 0: still positive
    EXPECT_EQ(door.CurrentDoorValue(), 0);
    EXPECT_EQ(PlaneColor(door), marker) << "a hit that keeps the sign leaves the colours alone";

    // This is the one strike that crosses the border: 0 still counts as positive and -1 is the
    // first negative value.
    Strike(door, hand);   // 0 -> -1
    EXPECT_EQ(PlaneColor(door), door.negativeMaterial.color);
    EXPECT_EQ(PoleColor(door), door.poleNegativeMaterial.color);
    // The board follows the poles' material, not the plane's.
    EXPECT_EQ(door.doorBoardMeshRenderer->MainColor(), door.poleNegativeMaterial.color);

    // The crossing has painted over the marker, so it is put back before the next hit is checked.
    door.doorPlaneMeshRenderer->SetColor(marker);
    Strike(door, hand);   // -1 -> -2
    EXPECT_EQ(PlaneColor(door), marker);
}

// A hand counts once per slap, through the door's real trigger: a second collider of the same hand or a
// re-entry during the slap adds nothing; a hand that is not striking is ignored; a thrown hand counts.
TEST_F(UpgradeDoorTest, AHandCountsOncePerSlapAndOnlyWhileStrikingOrThrown) {
    MakeLevel();
    UpgradeDoor& door = Door(Build("doors/UpgradeDoor", Vector3(0.0f, 0.0f, 10.0f)));
    door.doorStartValue = 0;
    Release();
    Hand& hand = MakeHand(1, Vector3(0.0f, 1.0f, -20.0f));
    // A child with a collider of its own gives the hand a second one to enter the trigger with, so
    // a door counting colliders instead of slaps would go up by two.
    auto& knuckle = scene().CreateGameObject("Knuckle", &hand.transform());
    knuckle.AddComponent<Engine::SphereCollider>().radius = 0.3f;
    Step();
    // The hand is set inside the opening long enough for physics to notice it, then taken out
    // again. It has to leave, or the next call would not be a new entry.
    auto passThrough = [&] {
        hand.transform().SetPosition(Vector3(0.0f, 1.0f, 9.8f));
        Step(2);
        hand.transform().SetPosition(Vector3(0.0f, 1.0f, -20.0f));
        Step(2);
    };

    passThrough();
    EXPECT_EQ(door.CurrentDoorValue(), 0) << "a hand that is not striking passes through";

    hand.SetCanInteract(true);
    passThrough();
    EXPECT_EQ(door.CurrentDoorValue(), 1) << "two colliders of one hand count once";
    passThrough();
    EXPECT_EQ(door.CurrentDoorValue(), 1) << "re-entering during the same slap counts nothing";

    // Hit ends the current slap. The hand goes on striking without another SetCanInteract, so its
    // next entry counts as a new slap.
    hand.Hit();
    passThrough();
    EXPECT_EQ(door.CurrentDoorValue(), 2) << "the next slap counts again";

    // This hand is never told to strike, so only the throw can make it count. It starts short of
    // the door at z 10, and a range of 20 carries it through.
    Hand& thrown = MakeHand(1, Vector3(0.0f, 0.7f, 5.0f));
    Step();
    thrown.ThrowWithRange(20.0f);
    Step(30);
    EXPECT_EQ(door.CurrentDoorValue(), 3) << "a thrown hand counts, though it is not striking";
}

// The pieces field says how many of the template's eight stay in the shield; the case switches the
// others off.
struct ShieldCase {
    float hitsTaken;
    int pieces;
    std::vector<int> downAfterEachHit;   // pieces fallen after hit 1, 2, ...
};

// While the shield stands, hits knock pieces off in step with the hits taken and change nothing else; the
// door is grey. The hit that takes the last piece makes it live; only the next one moves the value and
// raises the first-shot event, once.
TEST_F(UpgradeDoorTest, TheShieldDropsItsPiecesInStepWithItsHitsAndThenTheDoorIsLive) {
    // The pieces down are hits times pieces over hits taken, rounded down. With 10 hits and 3
    // pieces, hit 3 gives 0.9 and drops none, hit 4 gives 1.2 and drops the first, hit 7 gives 2.1
    // and hit 10 gives 3.
    const ShieldCase cases[] = {
        {4.0f, 8, {2, 4, 6, 8}},
        {10.0f, 3, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3}},
    };
    for (const ShieldCase& c : cases) {
        SCOPED_TRACE("hits " + std::to_string(c.hitsTaken) + ", pieces " + std::to_string(c.pieces));
        Engine::GameObject& obj = Build("doors/UpgradeDoorShielded");
        UpgradeDoor& door = Door(obj);
        door.doorStartValue = 1;
        door.obstacleHitCount = c.hitsTaken;
        std::vector<DoorObstaclePiece*> pieces = obj.GetComponentsInChildren<DoorObstaclePiece>(true);
        ASSERT_EQ(pieces.size(), 8u);
        // The surplus goes before Release, so the shield starts with the wanted number. The first
        // entries of the list are the ones that stay, and the later checks rely on that.
        for (size_t i = static_cast<size_t>(c.pieces); i < pieces.size(); ++i) pieces[i]->gameObject().SetActive(false);
        Release();
        int firstShots = 0;
        auto shot = door.OnFirstShot.Add([&](UpgradeDoor&) { ++firstShots; });
        Step();
        EXPECT_EQ(PlaneColor(door), door.deactiveMaterial.color);
        Hand& hand = FarHand();
        // Sounds collected so far are thrown away, so the counts below cover the strikes alone.
        TakeSounds();

        // Only the pieces left in the shield are looked at; each fallen one adds 1.
        auto fallen = [&] {
            int n = 0;
            for (int i = 0; i < c.pieces; ++i) n += pieces[static_cast<size_t>(i)]->HasFallen();
            return n;
        };
        for (size_t hit = 0; hit < c.downAfterEachHit.size(); ++hit) {
            // Checked before every strike, the last one included: the shield must stand until the
            // final hit lands, even when few pieces are left.
            EXPECT_TRUE(door.HaveObstacle());
            Strike(door, hand);
            EXPECT_EQ(fallen(), c.downAfterEachHit[hit]) << "after hit " << hit + 1;
            EXPECT_EQ(door.CurrentDoorValue(), 1);
        }
        EXPECT_FALSE(door.HaveObstacle());
        EXPECT_EQ(PlaneColor(door), door.positiveMaterial.color) << "live colours once the last piece fell";
        EXPECT_EQ(firstShots, 0);
        auto sounds = TakeSounds();
        // Each hit on the shield sounds, whether or not a piece falls: ten sounds for three pieces
        // in the second case.
        EXPECT_EQ(Count(sounds, "door_shield"), static_cast<int>(c.downAfterEachHit.size()));
        EXPECT_EQ(Count(sounds, "door_hit"), 0);

        // The first of these strikes is the first to count as a shot. Two of them take the value
        // from 1 to 3 but raise the event only once.
        Strike(door, hand);
        Strike(door, hand);
        EXPECT_EQ(door.CurrentDoorValue(), 3);
        EXPECT_EQ(firstShots, 1);
        EXPECT_EQ(Count(TakeSounds(), "door_hit"), 2);

        // Fallen pieces leave the door as free, solid bodies and clear away two seconds later.
        DoorObstaclePiece* piece = pieces.front();
        EXPECT_EQ(piece->transform().Parent(), nullptr);
        EXPECT_FALSE(piece->GetComponent<Engine::Rigidbody>()->isKinematic);
        EXPECT_TRUE(piece->GetComponent<Engine::BoxCollider>()->Enabled());
        // The Ref turns empty when its object is destroyed, so it can still be asked after the
        // piece is gone, which the plain pointer cannot.
        Engine::Ref<Engine::GameObject> gone(&piece->gameObject());
        // Physics runs 64 steps to the second, so this is two seconds and a few steps to spare.
        Step(64 * 2 + 4);
        EXPECT_FALSE(gone);
        Engine::Scene::Destroy(&obj);
        Step();
    }
}

// Passing a door raises its event once and takes the door away; an unshielded door plays its pass sound and
// leaves its pass particles playing behind it, a shielded one plays neither.
TEST_F(UpgradeDoorTest, PassingADoorRaisesItsEventAndRemovesItWithEffectsOnlyWhenUnshielded) {
    Player player = MakePlayer(Vector3(0.0f, 0.0f, -20.0f));
    for (const char* name : {"doors/UpgradeDoor", "doors/UpgradeDoorShielded"}) {
        SCOPED_TRACE(name);
        const bool shielded = std::string(name).ends_with("Shielded");
        Engine::GameObject& obj = Build(name);
        Release();
        Step();
        UpgradeDoor& door = Door(obj);
        // The particle system, like the door object below, is held through a Ref taken before the
        // pass, because the door can no longer be asked for it afterwards.
        Engine::Ref<Engine::ParticleSystem> particle(door.playerEnterParticle.Get());
        int passes = 0;
        auto pass = door.OnPlayerEnter.Add([&] { ++passes; });
        Engine::Ref<Engine::GameObject> alive(&obj);
        TakeSounds();

        // The pass destroys the door, so the lines after it use only the counter, the sounds and
        // the Refs, never door or obj.
        door.PlayerTriggerEnter(*player.manager);
        EXPECT_EQ(passes, 1);
        EXPECT_FALSE(alive);
        EXPECT_EQ(Count(TakeSounds(), "door_pass"), shielded ? 0 : 1);
        if (shielded) {
            // A shielded door does not let its particles go, so they vanish together with it.
            EXPECT_FALSE(particle);
        } else {
            ASSERT_TRUE(particle);
            EXPECT_TRUE(particle->IsPlaying());
            Step(64 * 2);
            EXPECT_FALSE(particle) << "the left-behind particles clear away once played";
        }
    }
}

// What a level binds to a door's pass: a spark per point of the value the door had, where it stood; at
// least one, at most what the particle system holds.
TEST_F(UpgradeDoorTest, ThePassEffectBurstsOneSparkPerPointOfTheDoorsValueWhereItStood) {
    Player player = MakePlayer(Vector3(0.0f, 0.0f, -20.0f));
    // The size of the value counts, not its sign: -4 gives 4 sparks. Zero still gives one, and 500
    // is cut to the 40 set as maxParticles below.
    const std::pair<int, int> cases[] = {{6, 6}, {0, 1}, {-4, 4}, {500, 40}};
    for (const auto& [value, sparks] : cases) {
        SCOPED_TRACE(value);
        UpgradeDoor& door = Door(Build("doors/UpgradeDoor", Vector3(1.0f, 0.0f, 12.0f)));
        door.doorStartValue = value;
        auto& effectObject = scene().CreateGameObject("Effect");
        // The effect sleeps until its door and particle references are set, and is woken once the
        // door has been released.
        effectObject.SetActive(false);
        auto& particle = scene().CreateGameObject("Sparks", &effectObject.transform()).AddComponent<Engine::ParticleSystem>();
        particle.playOnAwake = false;
        // With no emission of its own and no play on waking, the system holds nothing but the
        // burst, so its particle count is the number of sparks.
        particle.emissionRate = 0.0f;
        particle.maxParticles = 40;
        auto& effect = effectObject.AddComponent<DoorPassEffect>();
        effect.upgradeDoor.Reset(&door);
        effect.particle.Reset(&particle);
        Release();
        effectObject.SetActive(true);

        // The effect lives on an object outside the door, so it outlasts the pass and can be
        // checked after the door has gone.
        door.PlayerTriggerEnter(*player.manager);
        EXPECT_EQ(effect.Passes(), 1);
        EXPECT_EQ(static_cast<int>(particle.Particles().size()), sparks);
        // The burst keeps the door's x and z and sits 1.2 above its origin.
        EXPECT_EQ(particle.transform().Position(), Vector3(1.0f, 1.2f, 12.0f));
        Engine::Scene::Destroy(&effectObject);
    }
}

// Both doors of a pair entered in one physics step: one pass, the pair goes, and the passed door's
// particles still play.
TEST_F(UpgradeDoorTest, ACoupledPairEnteredOnBothSidesInOneStepGivesOnePass) {
    Engine::GameObject& pair = scene().Instantiate("doors/DualUpgradeDoor", Vector3(0.0f, 0.0f, 10.0f), Engine::Quaternion());
    auto& dual = *pair.GetComponent<DualUpgradeDoor>();
    UpgradeDoor& left = *dual.upgradeDoorLeft;
    UpgradeDoor& right = *dual.upgradeDoorRight;
    std::vector<UpgradeDoor*> passed;
    // Each handler records its own side, so the list shows how many passes there were and which
    // doors raised them.
    auto l = left.OnPlayerEnter.Add([&] { passed.push_back(&left); });
    auto r = right.OnPlayerEnter.Add([&] { passed.push_back(&right); });
    Engine::Ref<Engine::ParticleSystem> leftParticle(left.playerEnterParticle.Get());
    Engine::Ref<Engine::ParticleSystem> rightParticle(right.playerEnterParticle.Get());
    Engine::Ref<Engine::GameObject> alive(&pair);

    Hand& hand = FarHand();
    Step();   // the pair couples on its first frame
    Strike(right, hand);
    // A hit on one side is enough to mark the whole pair as shot.
    EXPECT_TRUE(dual.HasFirstShot());

    // The player starts well short of the pair and is then moved there in one go. Both openings
    // are thus entered in the same step, where a gradual approach might reach one before the
    // other.
    Player player = MakePlayer(Vector3(0.0f, 0.0f, 0.0f));
    Step(2);
    player.unit.root().SetPosition(Vector3(0.0f, 0.0f, 10.0f));   // straddling both openings
    Step(2);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_FALSE(alive);
    // Exactly one system is left: the passed door's was let go before the pair was destroyed, and
    // the other went with its door.
    EXPECT_EQ(static_cast<bool>(leftParticle) + static_cast<bool>(rightParticle), 1);
    Engine::ParticleSystem* played = leftParticle ? leftParticle.Get() : rightParticle.Get();
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(played->IsPlaying());
    // Three more seconds go by to show that no late second pass comes from the other side.
    Step(64 * 3);
    EXPECT_EQ(passed.size(), 1u);
}

}  // namespace
