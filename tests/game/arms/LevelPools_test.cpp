// The level's pools of slap effects and experience pick-ups, on the shipped templates: an object handed
// out again starts as its template made it, nothing pending from its last life reaches it, and no object is
// ever handed out twice.
#include <gtest/gtest.h>

#include "engine/core/Ref.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/doors/HandLevelCollectable.hpp"
#include "tests/game/arms/HandScene.hpp"

using Engine::Vector3;
using Game::Scripts::InGame::HandLevelSystem::HandLevelCollectable;
using HandTest::HandEffect;
using HandTest::Level;

namespace {

constexpr const char* kPickUp = "collectables/XpCubeGreen";   // authored value 1
constexpr const char* kEffect = "hands/HandEffect";

class LevelPoolsTest : public HandTest::HandScene, public ::testing::Test {
protected:
    HandLevelCollectable& PullPickUp() { return level.Pools().Pull<HandLevelCollectable>(kPickUp); }
    HandEffect& PullEffect() { return level.Pools().Pull<HandEffect>(kEffect); }

    Level& level = MakeLevel();
};

// Without an interface to fly to, a pick-up that has landed and rested arrives at once: 0.4 s of hop and
// 0.5 s of rest, 58 frames; 64 leave room.
constexpr int kLandAndArrive = 64;

TEST_F(LevelPoolsTest, APickUpThatArrivedComesBackAsItsTemplateMadeIt) {
    HandLevelCollectable& first = PullPickUp();
    const Engine::Quaternion authoredRotation = first.transform().LocalRotation();
    const Vector3 authoredScale = first.transform().LocalScale();
    first.Init(Vector3(1.0f, 0.1f, 5.0f), 0.5f);
    ASSERT_EQ(first.IncrementValue(), 0.5f);
    Step(kLandAndArrive);
    ASSERT_FALSE(first.gameObject().ActiveSelf()) << "it arrived and went back to the pool";
    EXPECT_EQ(first.transform().Parent(), &level.transform());

    HandLevelCollectable& again = PullPickUp();
    ASSERT_EQ(&again, &first) << "the idle pick-up is handed out, not a new one built";
    EXPECT_TRUE(again.gameObject().ActiveSelf());
    EXPECT_EQ(again.IncrementValue(), 1.0f) << "the last life's value is not carried over";
    EXPECT_FALSE(again.Flying());
    EXPECT_EQ(again.transform().LocalScale(), authoredScale);
    EXPECT_EQ(again.transform().LocalRotation(), authoredRotation);
    // A spill that gives no value of its own keeps the authored one.
    again.Init(Vector3(0.0f, 0.1f, 5.0f), 0.0f);
    EXPECT_EQ(again.IncrementValue(), 1.0f);
}

TEST_F(LevelPoolsTest, NothingPendingFromAPickUpsLastLifeReachesItsNextOne) {
    HandLevelCollectable& pickUp = PullPickUp();
    pickUp.Init(Vector3(1.0f, 0.1f, 5.0f), 0.5f);
    Step(32);   // landed (0.4 s), resting: the call that sends it flying is due in 0.4 s
    pickUp.ReturnToPool();
    ASSERT_EQ(&PullPickUp(), &pickUp);
    pickUp.Init(Vector3(-1.0f, 0.1f, 5.0f), 0.5f);
    Step(40);   // 0.625 s: the old rest would have ended by now, its own has not
    EXPECT_TRUE(pickUp.gameObject().ActiveSelf());
    EXPECT_FALSE(pickUp.Flying());
    Step(kLandAndArrive - 40);
    EXPECT_FALSE(pickUp.gameObject().ActiveSelf()) << "its own landing and rest still run to the end";
}

TEST_F(LevelPoolsTest, APickUpGivenBackTwiceIsHandedOutOnce) {
    HandLevelCollectable& pickUp = PullPickUp();
    pickUp.Init(Vector3(0.0f, 0.1f, 5.0f), 0.5f);
    pickUp.ReturnToPool();
    pickUp.ReturnToPool();
    HandLevelCollectable& a = PullPickUp();
    HandLevelCollectable& b = PullPickUp();
    EXPECT_NE(&a, &b);
    EXPECT_TRUE(&a == &pickUp || &b == &pickUp);
    // Kinds and templates have pools of their own.
    HandLevelCollectable& other = level.Pools().Pull<HandLevelCollectable>("collectables/XpCubeCyan");
    EXPECT_NE(&other, &a);
    EXPECT_NE(&other, &b);
}

TEST_F(LevelPoolsTest, APickUpWhoseLevelIsGoneIsNotKept) {
    HandLevelCollectable& pickUp = PullPickUp();
    pickUp.Init(Vector3(0.0f, 0.1f, 5.0f), 0.5f);
    Engine::Ref<HandLevelCollectable> alive(&pickUp);
    pickUp.transform().SetParent(nullptr, true);   // as it rides with the camera
    Engine::Scene::Destroy(&level.gameObject());
    pickUp.ReturnToPool();
    EXPECT_FALSE(alive);
}

TEST_F(LevelPoolsTest, ASlapEffectHandedOutAgainStartsWithoutTheLastOnesParticles) {
    HandEffect& first = PullEffect();
    first.Init(Vector3(0.0f, 0.5f, 4.0f), true);
    ASSERT_FALSE(first.handParticle->Particles().empty());
    ASSERT_TRUE(first.waveParticle->IsPlaying());
    first.ReturnToPool();   // put away early, its particles still out
    ASSERT_FALSE(first.gameObject().ActiveSelf());

    HandEffect& again = PullEffect();
    ASSERT_EQ(&again, &first);
    again.Init(Vector3(2.0f, 0.5f, 8.0f), false);
    for (Engine::ParticleSystem* p : {again.handParticle.Get(), again.waveParticle.Get()}) {
        EXPECT_FALSE(p->IsPlaying());
        EXPECT_TRUE(p->Particles().empty());
    }
    // It lives its own whole second, then waits in the pool.
    Engine::Ref<HandEffect> alive(&again);
    Step(63);
    EXPECT_TRUE(again.gameObject().ActiveSelf());
    Step(2);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(again.gameObject().ActiveSelf());
}

TEST_F(LevelPoolsTest, SlapsASecondApartShareOneEffect) {
    HandTest::Hand& hand = MakeHand(1, Vector3(1.5f, 1.0f, 12.0f));
    hand.Hit();
    const auto first = Live<HandEffect>();
    ASSERT_EQ(first.size(), 1u);
    Step(70);
    EXPECT_TRUE(Live<HandEffect>().empty());
    hand.Hit();
    const auto second = Live<HandEffect>();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[0]->transform().Parent(), &level.transform());
    EXPECT_EQ(second[0]->transform().Position(), Vector3(1.5f, 0.0f, 12.0f));
}

}  // namespace
