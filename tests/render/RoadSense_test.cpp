// What the greedy bot reads of the road follows the road as it is now: the colliders below each thing and
// their world boxes are kept from frame to frame, so every way a thing's colliders can move, change, come or
// go must show in the very next reading.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/RoadSense.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "game/player/interactables/BaseObstacle.hpp"
#include "game/player/detectors/PlayerDetector.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

namespace {

using OrvaneGame::InGame::Interactable::BaseObstacle;

// The strip the figure meets at the colliders on `obj` and below it, worked out here from scratch.
std::optional<Engine::Bounds> StripOf(const Engine::GameObject& obj) {
    std::optional<Engine::Bounds> out;
    for (const Engine::Collider* c : obj.GetComponentsInChildren<Engine::Collider>()) {
        if (!c->Enabled()) continue;
        if (out) out->Encapsulate(c->WorldBounds());
        else out = c->WorldBounds();
    }
    return out;
}

// Whether the reading holds an obstacle's item over that strip.
bool Sees(const App::RoadView& view, const std::optional<Engine::Bounds>& b) {
    if (!b) return false;
    for (const App::RoadItem& item : view.items)
        if (item.value < 0.0f && std::fabs(item.minX - b->min.x) < 1e-4f && std::fabs(item.maxX - b->max.x) < 1e-4f &&
            std::fabs(item.z - std::max(b->min.z, view.runner.z)) < 1e-4f)
            return true;
    return false;
}

TEST(RoadSense, EveryChangeOfAThingsCollidersShowsInTheNextReading) {
    TestSupport::ShippedContent content;
    TestSupport::TempDataFolder data;
    Engine::Runtime rt;
    Engine::Scene& scene = rt.GetScene();
    scene.LoadSceneNow("GameScene");
    rt.Step(1.0f / 60);
    constexpr float kAhead = 500.0f;

    Engine::GameObject* detector = nullptr;
    for (BaseObstacle* obstacle : scene.FindObjectsOfType<BaseObstacle>())
        if (auto* d = obstacle->playerDetector.Get(); d && !obstacle->StoppedListening()) {
            detector = &d->gameObject();
            break;
        }
    ASSERT_NE(detector, nullptr) << "the first level has an obstacle";
    Engine::Transform& dt = detector->transform();
    ASSERT_NE(dt.Parent(), nullptr);
    auto* box = detector->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    Engine::GameObject& extra = scene.CreateGameObject("Extra", &dt);
    Engine::GameObject& stray = scene.CreateGameObject("Stray");
    stray.AddComponent<Engine::BoxCollider>().size = Engine::Vector3(1.0f);

    struct Case {
        const char* name;
        std::function<void()> change;
        bool seen = true;   // whether the obstacle is still read afterwards
    };
    const std::vector<Case> cases = {
        {"moved aside", [&] { dt.SetPosition(dt.Position() + Engine::Vector3(2.0f, 0.0f, 0.0f)); }},
        {"resized", [&] { box->size = Engine::Vector3(box->size.Get().x * 2.0f, box->size.Get().y, box->size.Get().z); }},
        {"re-centred", [&] { box->center = Engine::Vector3(0.5f, 0.0f, 1.0f); }},
        {"its parent moved on", [&] { dt.Parent()->SetPosition(dt.Parent()->Position() + Engine::Vector3(0.0f, 0.0f, 3.0f)); }},
        {"turned", [&] { dt.SetLocalEulerAngles(Engine::Vector3(0.0f, 30.0f, 0.0f)); }},
        {"a collider added below it", [&] {
             extra.transform().SetLocalPosition(Engine::Vector3(3.0f, 0.0f, 0.0f));
             extra.AddComponent<Engine::BoxCollider>().size = Engine::Vector3(1.0f, 1.0f, 4.0f);
         }},
        {"a collider moved in from elsewhere", [&] {
             stray.transform().SetParent(&dt, false);
             stray.transform().SetLocalPosition(Engine::Vector3(-4.0f, 0.0f, 0.0f));
         }},
        {"a collider moved out again", [&] { stray.transform().SetParent(nullptr); }},
        {"a part switched off", [&] { extra.SetActive(false); }},
        {"its colliders disabled", [&] {
             for (Engine::Collider* c : detector->GetComponentsInChildren<Engine::Collider>()) c->SetEnabled(false);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Engine::Bounds> before = StripOf(*detector);
        ASSERT_TRUE(Sees(App::SenseRoad(scene, kAhead), before));   // what was known before the change
        c.change();
        // Where it is now, or, once it has no collider left, nothing where it was.
        const std::optional<Engine::Bounds> now = c.seen ? StripOf(*detector) : before;
        ASSERT_TRUE(now);
        EXPECT_TRUE(!c.seen || now->min != before->min || now->max != before->max) << "the change moved nothing";
        EXPECT_EQ(Sees(App::SenseRoad(scene, kAhead), now), c.seen);
        rt.Step(1.0f / 60);
        EXPECT_EQ(Sees(App::SenseRoad(scene, kAhead), now), c.seen) << "a frame later";
    }
}

}  // namespace
