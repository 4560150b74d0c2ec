// The trigger-road workload the peer engine's benchmark runs, built on our physics: 2,000 still trigger
// boxes along a road and 50 kinematic spheres put at a new place before every 50 Hz step, enters and exits
// counted. Positions are worked out in double precision and stored as floats, as the peer's script does.
// Moves are jumps (the world's continuous sweeps off), since the peer samples positions without sweeping,
// and step k judges the places for t = (k - 1) / 50, since the peer's areas report one step late (they
// judge where the hands stood before its move): both then count the same events.
#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace TriggerRoad {

constexpr int kSteps = 3000;
constexpr int kHz = 50;
constexpr int kAreas = 2000;
constexpr int kMovers = 50;
constexpr float kAreaX = 2.0f;                      // areas alternate x = -2 (even i) and +2 (odd i), z = i
constexpr Engine::Vector3 kAreaSize{4.0f, 4.0f, 2.0f};
constexpr float kHandRadius = 0.3f;
constexpr double kSpeed = 25.0, kAmplitude = 3.0, kOmega = 2.0, kSpread = 50.0;
// Layers of their own, which the project's layer table leaves alone.
constexpr int kAreaLayer = 20, kHandLayer = 21;

inline Engine::Vector3 AreaCenter(int i) { return {i % 2 == 0 ? -kAreaX : kAreaX, 0.0f, static_cast<float>(i)}; }

// Where hand j stands at step k (k = 0 is where it is made).
inline Engine::Vector3 HandAt(int j, int k) {
    const double t = static_cast<double>(k) / kHz;
    const double z0 = kSpread * j / (kMovers - 1);
    const double phase = 2.0 * std::numbers::pi * j / kMovers;
    return {static_cast<float>(kAmplitude * std::sin(kOmega * t + phase)), 0.0f, static_cast<float>(z0 + kSpeed * t)};
}

// On every area: counts what it hears, one call per (area, hand) pair starting or stopping to overlap.
class Counter : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider&) override { ++*enters; }
    void OnTriggerExit(Engine::Collider&) override { ++*exits; }
    int64_t* enters = nullptr;
    int64_t* exits = nullptr;
};

struct World {
    World() {
        world = &rt.Service<Engine::PhysicsWorld>();
        world->SetContinuous(false);
        // Only hand-and-area pairs: hands neither trigger nor push each other.
        world->IgnoreLayerCollision(kHandLayer, kHandLayer);
        world->IgnoreLayerCollision(kAreaLayer, kHandLayer, false);
        Engine::Scene& scene = rt.GetScene();
        for (int i = 0; i < kAreas; ++i) {
            Engine::GameObject& a = scene.CreateGameObject("Area");
            a.SetLayer(kAreaLayer);
            a.transform().SetPosition(AreaCenter(i));
            auto& box = a.AddComponent<Engine::BoxCollider>();
            box.size = kAreaSize;
            box.isTrigger = true;
            auto& counter = a.AddComponent<Counter>();
            counter.enters = &enters;
            counter.exits = &exits;
        }
        for (int j = 0; j < kMovers; ++j) {
            Engine::GameObject& h = scene.CreateGameObject("Hand");
            h.SetLayer(kHandLayer);
            h.transform().SetPosition(HandAt(j, 0));
            auto& body = h.AddComponent<Engine::Rigidbody>();
            body.isKinematic = true;
            body.useGravity = false;
            h.AddComponent<Engine::SphereCollider>().radius = kHandRadius;
            hands.push_back(&h.transform());
        }
    }

    // Step k (1..kSteps): the hands go to their places for t = (k - 1) / 50, then one physics step.
    void Step(int k) {
        for (int j = 0; j < kMovers; ++j) hands[j]->SetPosition(HandAt(j, k - 1));
        world->Step(1.0f / kHz);
    }

    Engine::Runtime rt;
    Engine::PhysicsWorld* world = nullptr;
    std::vector<Engine::Transform*> hands;
    int64_t enters = 0, exits = 0;
};

}  // namespace TriggerRoad
