#include "app/RoadSense.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "framework/input/HorizontalSwerveInputController.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/detectors/PlayerDetector.hpp"
#include "game/player/interactables/BaseObstacle.hpp"

namespace App {
namespace {

// The world box of every enabled collider on the object and below it; with `body`, only of the colliders
// that move with that body (not the hands a figure carries, say).
std::optional<Engine::Bounds> ObjectBounds(const Engine::GameObject& object, const Engine::Rigidbody* body = nullptr) {
    std::optional<Engine::Bounds> out;
    for (const Engine::Collider* c : object.GetComponentsInChildren<Engine::Collider>()) {
        if (!c->Enabled() || (body && c->AttachedRigidbody() != body)) continue;
        const Engine::Bounds b = c->WorldBounds();
        if (out) out->Encapsulate(b);
        else out = b;
    }
    return out;
}

class Collector {
public:
    Collector(const Engine::Vector3& runner, float ahead) : _runner(runner), _ahead(ahead) {}

    // The strip the figure meets at the object's colliders, if it lies ahead within sight.
    void Add(const Engine::GameObject* object, float value) {
        if (!object || value == 0.0f) return;
        const std::optional<Engine::Bounds> b = ObjectBounds(*object);
        if (!b || b->max.z < _runner.z || b->min.z > _runner.z + _ahead) return;
        items.push_back({b->min.x, b->max.x, std::max(b->min.z, _runner.z), value});
    }

    std::vector<RoadItem> items;

private:
    Engine::Vector3 _runner;
    float _ahead;
};

}  // namespace

RoadView SenseRoad(const Engine::Scene& scene, float ahead) {
    RoadView view;
    auto* player = OrvaneGame::Player::PlayerManager::Instance();
    const auto at = OrvaneGame::Player::PlayerManager::LiveFigurePosition();
    if (!player || !at) return view;
    view.runner = *at;
    for (const auto& ref : player->swerveInputController)
        if (const auto* swerve = ref.Get()) view.reach = std::max(view.reach, swerve->Reach());
    if (const auto* body = player->gameObject().GetComponent<Engine::Rigidbody>())
        if (const auto b = ObjectBounds(player->gameObject(), body)) view.halfWidth = 0.5f * (b->max.x - b->min.x);

    Collector seen(view.runner, ahead);
    // Obstacles knock the figure back.
    for (const auto* obstacle : scene.FindObjectsOfType<OrvaneGame::InGame::Interactable::BaseObstacle>())
        if (const auto* d = obstacle->playerDetector.Get(); d && !obstacle->StoppedListening()) seen.Add(&d->gameObject(), -5.0f);
    view.items = std::move(seen.items);
    return view;
}

}  // namespace App
