// Hands reaching targets through real physics: the hand detector finds the hand from any of its colliders
// through its body, ignores loose colliders and unregistered hands; obstacles react to hands through their
// detectors until they stop listening; a slap deflector keeps a hand from digging for good.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/arms/HandSlapDeflector.hpp"
#include "game/player/detectors/HandDetector.hpp"
#include "game/player/interactables/DefaultObstacle.hpp"
#include "game/player/interactables/WallObstacle.hpp"
#include "game/player/interactables/WallObstaclePiece.hpp"
#include "tests/game/arms/HandScene.hpp"

using namespace HandTest;
using Engine::Vector3;
using Game::Scripts::InGame::HandSystem::HandSlapDeflector;
using Game::Scripts::InGame::Utility::HandDetector;
using OrvaneCore::Managers::GameState;
using namespace OrvaneGame::InGame::Interactable;

namespace {

class HandTargetTest : public ::testing::Test, public HandScene {
protected:
    // A trigger box at `z` with a hand detector on its own object.
    HandDetector& MakeGate(Engine::GameObject& obj, float z, const Vector3& size = Vector3(4.0f, 3.0f, 1.0f)) {
        obj.transform().SetPosition(Vector3(0.0f, 1.0f, z));
        auto& box = obj.AddComponent<Engine::BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return obj.AddComponent<HandDetector>();
    }
    // Moves `t` into the gate at z 10 and out again, a physics step after each move.
    void PassThrough(Engine::Transform& t, float z = 10.0f) {
        t.SetPosition(Vector3(0.0f, 1.0f, z));
        Step(2);
        t.SetPosition(Vector3(0.0f, 1.0f, z + 20.0f));
        Step(2);
    }
    struct Heard {
        std::vector<Hand*> enters, exits;
        Engine::Connection a, b;
        void Listen(HandDetector& d) {
            a = d.TriggerEnter.Add([this](Hand& h) { enters.push_back(&h); });
            b = d.TriggerExit.Add([this](Hand& h) { exits.push_back(&h); });
        }
    };
};

TEST_F(HandTargetTest, TheDetectorFindsTheHandThroughItsBodyAndNothingElse) {
    HandDetector& gate = MakeGate(scene().CreateGameObject("Gate"), 10.0f);
    Heard heard;
    heard.Listen(gate);

    // The shipped hands carry their collider on the root; a hand whose collider sits on a child is found too.
    Hand& hand = MakeHand(1, Vector3(0.0f, 1.0f, -20.0f));
    hand.gameObject().GetComponent<Engine::SphereCollider>()->SetEnabled(false);
    auto& part = scene().CreateGameObject("Knuckle", &hand.transform());
    part.AddComponent<Engine::SphereCollider>().radius = 0.3f;
    Step();
    PassThrough(hand.transform());
    EXPECT_EQ(heard.enters, std::vector<Hand*>{&hand});
    EXPECT_EQ(heard.exits, std::vector<Hand*>{&hand});

    // Two colliders of one hand: two enters with the same hand (targets count hands themselves).
    heard.enters.clear();
    hand.gameObject().GetComponent<Engine::SphereCollider>()->SetEnabled(true);
    Step();
    PassThrough(hand.transform());
    EXPECT_EQ(heard.enters, (std::vector<Hand*>{&hand, &hand}));

    // A loose collider beside a hand, with no body: nothing.
    heard.enters.clear();
    auto& loose = scene().CreateGameObject("Loose");
    loose.transform().SetPosition(Vector3(0.0f, 1.0f, -20.0f));
    loose.AddComponent<Engine::SphereCollider>().radius = 0.4f;
    Step();
    PassThrough(loose.transform());
    EXPECT_TRUE(heard.enters.empty());

    // A hand switched off is not registered, though its collider still lies in the world on another object.
    Hand& other = MakeHand(1, Vector3(0.0f, 1.0f, -20.0f));
    other.SetEnabled(false);
    Step();
    PassThrough(other.transform());
    EXPECT_TRUE(heard.enters.empty());
}

TEST_F(HandTargetTest, ABlockPlaysItsHandParticleWhereTheHandIsUntilTheLevelIsFinished) {
    auto& obj = scene().CreateGameObject("Block");
    HandDetector& gate = MakeGate(obj, 10.0f);
    auto& particleObject = scene().CreateGameObject("HandHit", &obj.transform());
    auto& particle = particleObject.AddComponent<Engine::ParticleSystem>();
    particle.playOnAwake = false;
    particle.looping = false;
    obj.SetActive(false);
    auto& block = obj.AddComponent<DefaultObstacle>();
    block.FindHandDetector();
    block.bulletEnterParticle.Reset(&particle);
    obj.SetActive(true);
    EXPECT_EQ(block.handDetector.Get(), &gate);

    Hand& hand = MakeHand(1, Vector3(0.0f, 1.0f, -20.0f));
    Step();
    hand.transform().SetPosition(Vector3(0.8f, 1.2f, 10.3f));
    Step(2);
    EXPECT_TRUE(particle.IsAlive());
    EXPECT_EQ(particleObject.transform().Position(), Vector3(0.8f, 1.2f, 10.3f));

    hand.transform().SetPosition(Vector3(0.0f, 1.0f, 40.0f));
    Step(60);
    particleObject.transform().SetPosition(Vector3(0.0f));
    SetState(GameState::InGame);
    SetState(GameState::Finished);
    EXPECT_FALSE(block.IsListening());
    PassThrough(hand.transform());
    EXPECT_EQ(particleObject.transform().Position(), Vector3(0.0f)) << "a finished level's block hears no hand";
}

// A wall as shipped: each piece is its own body with a trigger and a hand detector.
TEST_F(HandTargetTest, HandsKnockOutTheWallsPiecesTheyTouchAndTheWallLetsTheRunnerThroughOnceAllAreOut) {
    Engine::GameObject& wallObject = scene().Instantiate("road/WallObstacle", Vector3(0.0f, 0.0f, 10.0f), Engine::Quaternion());
    auto& wall = *wallObject.GetComponent<WallObstacle>();
    ASSERT_EQ(wall.PieceCount(), 3);
    std::vector<Engine::Ref<Engine::GameObject>> pieces;
    for (const auto& p : wall.wallObstaclePieceList) pieces.emplace_back(&p->gameObject());

    Hand& hand = MakeHand(1, Vector3(0.0f, 1.0f, -20.0f));
    Step();
    hand.transform().SetPosition(Vector3(-1.333f, 1.2f, 10.0f));   // the left piece only
    Step(2);
    EXPECT_EQ(wall.PieceCount(), 2);
    auto* left = pieces[0]->GetComponent<WallObstaclePiece>();
    EXPECT_TRUE(left->IsKnockedOut());
    EXPECT_FALSE(pieces[0]->GetComponent<Engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(pieces[1]->GetComponent<WallObstaclePiece>()->IsKnockedOut());

    hand.transform().SetPosition(Vector3(0.0f, 1.0f, -20.0f));
    Step(2);
    for (float x : {0.0f, 1.333f}) {
        hand.transform().SetPosition(Vector3(x, 1.2f, 10.0f));
        Step(2);
        hand.transform().SetPosition(Vector3(0.0f, 1.0f, -20.0f));
        Step(2);
    }
    EXPECT_EQ(wall.PieceCount(), 0);
    Step(64 * 2 + 8);
    for (const auto& p : pieces) EXPECT_FALSE(p) << "knocked-out pieces clear away";
    EXPECT_TRUE(wallObject.IsAlive()) << "the wall waits for the runner";
}

TEST_F(HandTargetTest, AHandThatTouchedADeflectorNeverDigsAgainButStillSounds) {
    auto& obj = scene().CreateGameObject("Deflector");
    HandDetector& gate = MakeGate(obj, 10.0f);
    obj.SetActive(false);
    auto& deflector = obj.AddComponent<HandSlapDeflector>();
    deflector.handDetector.Reset(&gate);
    obj.SetActive(true);

    MakeLevel();
    Hand& hand = MakeHand(1, Vector3(0.0f, 1.0f, -20.0f));
    Hand& untouched = MakeHand(1, Vector3(3.0f, 1.0f, -20.0f));
    Step();
    PassThrough(hand.transform());
    EXPECT_TRUE(hand.DisableSlapGround());
    EXPECT_FALSE(untouched.DisableSlapGround());

    hand.SetCanInteract(true);
    TakeSlapSounds();
    hand.Hit();
    EXPECT_TRUE(Live<VoxHole>().empty());
    EXPECT_EQ(TakeSlapSounds(), 1);
    EXPECT_TRUE(hand.DisableSlapGround()) << "for the rest of its life";

    // Switched off, it marks no hand.
    obj.SetActive(false);
    Step();
    obj.SetActive(true);
    deflector.SetEnabled(false);
    PassThrough(untouched.transform());
    EXPECT_FALSE(untouched.DisableSlapGround());
}

}  // namespace
