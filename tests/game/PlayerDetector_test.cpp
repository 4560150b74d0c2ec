// The detector contract every target relies on: the collider is traced to its physics body, the body's
// object must be the registered player, nothing else is filtered. The same behaviour for any registered
// type, the framework's variant that resolves the collider's own object, and the unresolved range detector.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/SphereCollider.hpp"
#include "framework/helpers/detection/BaseDetector.hpp"
#include "game/player/detectors/BaseDetector.hpp"
#include "game/player/detectors/RangeDetector.hpp"
#include "tests/game/PlayerTestScene.hpp"

using namespace RunnerTest;
using Engine::Vector3;
using Game::Scripts::InGame::Utility::PlayerDetector;
using Game::Scripts::InGame::Utility::RangeDetector;
using OrvaneCore::Helpers::OrvaneObjectHelper;

namespace {

// A registered object of another kind, to see that detectors only find their own type.
class Crate final : public Engine::Component, public OrvaneCore::Helpers::IOrvaneObject {
public:
    Engine::InstanceId InstanceID() const override { return _id; }
    void SetInstanceID(Engine::InstanceId id) override { _id = id; }
    // The id is copied from the game object before registering, so anything that reads
    // InstanceID() from then on sees the object's real id and not the initial 0. OnDisable takes
    // the crate out again, which pairs every registration with a removal.
    void OnEnable() override {
        _id = gameObject().GetInstanceID();
        OrvaneObjectHelper::AddObj<Crate>(*this);
    }
    void OnDisable() override { OrvaneObjectHelper::RemoveObj<Crate>(*this); }

private:
    Engine::InstanceId _id = 0;
};

// Both detectors are empty on purpose: what they do comes from their base templates. This one uses
// the game's base, which goes from the collider to its body; the next uses the framework's, which
// stops at the collider's own object.
class CrateDetector final : public OrvaneGame::Utility::BaseDetector<Crate> {};
class OwnColliderCrateDetector final : public OrvaneCore::Helpers::DetectionHelper::BaseDetector<Crate> {};

// Keeps the raised objects in the order they were heard, duplicates included, so a test can
// compare the whole vector. The callbacks capture this, so a Heard must stay at its address once
// Listen has run: events would still go to the original, not to a copy.
template <class T>
struct Heard {
    std::vector<T*> enters, exits;
    Engine::Connection a, b;
    template <class D>
    void Listen(D& d) {
        a = d.TriggerEnter.Add([this](T& t) { enters.push_back(&t); });
        b = d.TriggerExit.Add([this](T& t) { exits.push_back(&t); });
    }
};

class DetectorTest : public ::testing::Test, public RunnerScene {
protected:
    void SetUp() override {
        auto& gate = scene().CreateGameObject("Gate");
        gate.transform().SetPosition(Vector3(0.0f, 1.0f, 10.0f));
        detector = &MakeTriggerBox(gate, Vector3(6.0f, 4.0f, 1.0f));
        heard.Listen(*detector);
    }
    // Moves the object into the gate and out again, with a physics step after each move.
    void PassThrough(Engine::Transform& t) {
        // The object jumps instead of travelling, so the steps in between matter: without the
        // first one it would stand at z = 30 before its overlap with the gate at z = 10 could be
        // noticed, and neither enter nor exit would come.
        t.SetPosition(Vector3(0.0f, 0.0f, 10.0f));
        Step(2);
        t.SetPosition(Vector3(0.0f, 0.0f, 30.0f));
        Step(2);
    }

    PlayerDetector* detector = nullptr;
    Heard<PlayerManager> heard;
};

// The collider sits on the figure and the body on the root, so the manager is reached through the
// body. Comparing whole vectors also proves that one pass gives exactly one enter and one exit.
TEST_F(DetectorTest, APlayerWhoseBodyIsOnTheRootIsFoundFromTheFiguresCollider) {
    Player p = MakePlayer();
    Step(2);
    PassThrough(p.unit.root());
    EXPECT_EQ(heard.enters, std::vector<PlayerManager*>{p.manager});
    EXPECT_EQ(heard.exits, std::vector<PlayerManager*>{p.manager});
}

// The manager stays registered here; what is gone is the body that links the figure's collider to
// it. The player passes first and the loose collider second, and the empty vectors at the end
// cover both.
TEST_F(DetectorTest, ColliderWithoutABodyRaisesNothing) {
    Player p = MakePlayer();
    Engine::Scene::Destroy(p.unit.object->GetComponent<Engine::Rigidbody>());
    // A loose collider beside it on its own object: no body anywhere above it either.
    auto& loose = scene().CreateGameObject("Loose");
    loose.AddComponent<Engine::SphereCollider>();
    Step(2);
    PassThrough(p.unit.root());
    PassThrough(loose.transform());
    EXPECT_TRUE(heard.enters.empty());
    EXPECT_TRUE(heard.exits.empty());
}

// In these cases the body is still there, but its object is not registered as a PlayerManager. The
// last case registers it as a Crate, to show that being registered as another type is not enough.
TEST_F(DetectorTest, UnregisteredOrOtherObjectsRaiseNothing) {
    struct Case {
        const char* name;
        std::function<void(Player&)> prepare;
    };
    const Case cases[] = {
        {"player disabled", [](Player& p) { p.manager->SetEnabled(false); }},
        {"player component destroyed", [](Player& p) { Engine::Scene::Destroy(p.manager); }},
        {"a body registered as something else", [](Player& p) {
             Engine::Scene::Destroy(p.manager);
             p.unit.object->AddComponent<Crate>();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per case, because prepare spoils the player for good. The object is never
        // moved out again, so enters are what is checked.
        RunnerScene s;
        auto& gate = s.scene().CreateGameObject("Gate");
        gate.transform().SetPosition(Vector3(0.0f, 1.0f, 10.0f));
        Heard<PlayerManager> h;
        h.Listen(s.MakeTriggerBox(gate, Vector3(6.0f, 4.0f, 1.0f)));
        Player p = s.MakePlayer();
        c.prepare(p);
        s.Step(2);
        p.unit.root().SetPosition(Vector3(0.0f, 0.0f, 10.0f));
        s.Step(2);
        EXPECT_TRUE(h.enters.empty());
    }
}

// Events come per collider, not per player: two spheres under one body raise two enters and two
// exits with the same manager. A listener that must act once per player needs its own guard.
TEST_F(DetectorTest, TwoCollidersOfOnePlayerEnterTwice) {
    Player p = MakePlayer();
    auto& second = p.figure->AddComponent<Engine::SphereCollider>();
    second.radius = 0.3f;
    Step(2);
    PassThrough(p.unit.root());
    EXPECT_EQ(heard.enters, (std::vector<PlayerManager*>{p.manager, p.manager}));
    EXPECT_EQ(heard.exits.size(), 2u);
}

TEST_F(DetectorTest, TheTypedDetectorFindsOnlyItsOwnTypeThroughTheBody) {
    auto& gate = scene().CreateGameObject("CrateGate");
    gate.transform().SetPosition(Vector3(0.0f, 1.0f, 50.0f));
    // The gate is put together by hand because MakeTriggerBox hands back a PlayerDetector, and
    // this one has to look for crates. It stands at z = 50, well away from the fixture's gate at z
    // = 10.
    auto& box = gate.AddComponent<Engine::BoxCollider>();
    box.size = Vector3(6.0f, 4.0f, 1.0f);
    box.isTrigger = true;
    Heard<Crate> crates;
    crates.Listen(gate.AddComponent<CrateDetector>());

    auto& crate = scene().CreateGameObject("Crate");
    auto& body = crate.AddComponent<Engine::Rigidbody>();
    // Kinematic, so that gravity does not move the crate away from where the test puts it.
    body.isKinematic = true;
    Crate& c = crate.AddComponent<Crate>();
    auto& part = scene().CreateGameObject("Part", &crate.transform());
    part.AddComponent<Engine::SphereCollider>();
    Player p = MakePlayer();
    Step(2);
    crate.transform().SetPosition(Vector3(0.0f, 0.0f, 50.0f));
    // The player enters the same gate in the same step, so the single crate in the result shows
    // that it was passed over.
    p.unit.root().SetPosition(Vector3(0.0f, 0.0f, 50.0f));
    Step(2);
    EXPECT_EQ(crates.enters, std::vector<Crate*>{&c});
}

TEST_F(DetectorTest, TheFrameworkDetectorResolvesTheCollidersOwnObject) {
    auto& gate = scene().CreateGameObject("CrateGate");
    gate.transform().SetPosition(Vector3(0.0f, 1.0f, 50.0f));
    auto& box = gate.AddComponent<Engine::BoxCollider>();
    box.size = Vector3(6.0f, 4.0f, 1.0f);
    box.isTrigger = true;
    Heard<Crate> crates;
    crates.Listen(gate.AddComponent<OwnColliderCrateDetector>());

    // Registered with its collider on itself: found. Registered with the collider on a child: not found,
    // although the body is the registered object.
    auto& near = scene().CreateGameObject("Near");
    near.AddComponent<Engine::Rigidbody>().isKinematic = true;
    near.AddComponent<Engine::SphereCollider>();
    Crate& nearCrate = near.AddComponent<Crate>();
    auto& far = scene().CreateGameObject("Far");
    far.AddComponent<Engine::Rigidbody>().isKinematic = true;
    far.AddComponent<Crate>();
    scene().CreateGameObject("Part", &far.transform()).AddComponent<Engine::SphereCollider>();
    Step(2);
    near.transform().SetPosition(Vector3(0.0f, 0.0f, 50.0f));
    far.transform().SetPosition(Vector3(0.0f, 0.0f, 50.0f));
    Step(2);
    // Both bodies are registered crates inside the gate. If this detector went through the body as
    // the game's does, far would be listed as well.
    EXPECT_EQ(crates.enters, std::vector<Crate*>{&nearCrate});
}

TEST_F(DetectorTest, TheRangeDetectorHandsOverTheCollidersTransformWhenSomeoneListens) {
    auto& ring = scene().CreateGameObject("Ring");
    ring.transform().SetPosition(Vector3(0.0f, 0.0f, 70.0f));
    auto& sphere = ring.AddComponent<Engine::SphereCollider>();
    sphere.radius = 3.0f;
    sphere.isTrigger = true;
    auto& range = ring.AddComponent<RangeDetector>();
    Player p = MakePlayer();
    Step(2);
    // Nobody listens: nothing to hand over, and nothing breaks.
    p.unit.root().SetPosition(Vector3(0.0f, 0.0f, 70.0f));
    Step(2);
    // Back outside before anyone subscribes. If the player stayed in the ring, the next move to z
    // = 70 would be no new entry and the vector would stay empty.
    p.unit.root().SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    Step(2);

    std::vector<Engine::Transform*> in, out;
    auto a = range.AddTriggerEnter([&](Engine::Transform& t) { in.push_back(&t); });
    auto b = range.AddTriggerExit([&](Engine::Transform& t) { out.push_back(&t); });
    p.unit.root().SetPosition(Vector3(0.0f, 0.0f, 70.0f));
    Step(2);
    p.unit.root().SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    Step(2);
    // The transform handed over is the figure's, which carries the collider, and not that of the
    // root with the body and the manager: this detector resolves nothing.
    EXPECT_EQ(in, std::vector<Engine::Transform*>{&p.figure->transform()});
    EXPECT_EQ(out, std::vector<Engine::Transform*>{&p.figure->transform()});
}

}  // namespace
