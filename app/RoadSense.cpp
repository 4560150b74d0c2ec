#include "app/RoadSense.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneKinds.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "framework/input/HorizontalSwerveInputController.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/detectors/PlayerDetector.hpp"
#include "game/arms/BreakablePlane.hpp"
#include "game/arms/GroundButton.hpp"
#include "game/arms/HandObstacle.hpp"
#include "game/doors/CapacityCollectableHolder.hpp"
#include "game/doors/CapacityDoor.hpp"
#include "game/doors/BaseCollectable.hpp"
#include "game/doors/CountingDoor.hpp"
#include "game/doors/HandDoor.hpp"
#include "game/doors/Money.hpp"
#include "game/arms/Arm.hpp"
#include "game/arms/PlayerArmManager.hpp"
#include "game/doors/StarUpgradeDoor.hpp"
#include "game/doors/UpgradeDoor.hpp"
#include "game/player/detectors/HandDetector.hpp"
#include "game/player/interactables/BaseObstacle.hpp"

namespace App {
namespace {

// What a component is to the road's reading, worked out once per dynamic type: the bot asks this of every
// component of every thing on the road every frame, and a table keyed by the type's information answers
// without the scene's kind lookup or a cast.
enum class RoadPart : uint8_t { Other, Collider, Body };

RoadPart PartOf(const Engine::Component& c) {
    struct Entry {
        const std::type_info* type = nullptr;
        RoadPart part = RoadPart::Other;
    };
    // Direct-mapped: a level holds a few dozen component types; a clash only costs a second cast.
    thread_local std::array<Entry, 128> known;
    const std::type_info& type = typeid(c);
    Entry& e = known[(reinterpret_cast<uintptr_t>(&type) >> 4) % known.size()];
    if (e.type != &type)
        e = {&type, dynamic_cast<const Engine::Collider*>(&c)    ? RoadPart::Collider
                    : dynamic_cast<const Engine::Rigidbody*>(&c) ? RoadPart::Body
                                                                 : RoadPart::Other};
    return e.part;
}

// The colliders on an object and below it, in the order GetComponentsInChildren lists them, shown or not.
// With `body`, a branch that carries a live body of its own (a hand on the figure's wheel) is left out: every
// collider there is attached to that body or one below it.
void CollectColliders(const Engine::GameObject& object, const Engine::Rigidbody* body, std::vector<const Engine::Collider*>& out) {
    const auto& components = object.Components();
    if (body)
        for (const auto& component : components)
            if (PartOf(*component) == RoadPart::Body && component->IsAlive() && component.get() != body) return;
    for (const auto& component : components)
        if (PartOf(*component) == RoadPart::Collider) out.push_back(static_cast<const Engine::Collider*>(component.get()));
    const Engine::Transform& t = object.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) CollectColliders(t.GetChild(i)->gameObject(), body, out);
}

// The colliders below each thing the bot reads, kept from frame to frame. Which colliders lie below an
// object changes only when a collider is registered or let go of anywhere in the scene (its list of
// colliders gains one at the end or loses one), an object changes parent, or a body comes or goes (which
// branches of the figure are looked into); until then each reading only asks which of the listed colliders
// are live, enabled and shown, and where they are.
class ColliderLists {
public:
    // Forgets every list when the scene's colliders, parents or bodies changed since the last reading.
    void Refresh(const Engine::Scene& scene) {
        const std::vector<Engine::Component*>& colliders = scene.KindList<Engine::Collider>();
        const Key key{&scene, colliders.size(), colliders.empty() ? 0 : colliders.back()->GetInstanceID(),
                      Engine::Scene::ParentChanges(), Engine::Rigidbody::Version()};
        if (key == _key) return;
        _key = key;
        _lists.clear();
    }

    const std::vector<const Engine::Collider*>& Below(const Engine::GameObject& object, const Engine::Rigidbody* body) {
        Entry& e = _lists[&object];
        // An entry of an object since destroyed (whose place a new one took) is made again.
        if (e.object.Get() != &object || e.body != body) {
            e.object.Reset(&object);
            e.body = body;
            e.colliders.clear();
            CollectColliders(object, body, e.colliders);
        }
        return e.colliders;
    }

private:
    struct Key {
        const Engine::Scene* scene = nullptr;
        size_t colliders = 0;
        Engine::InstanceId last = 0;   // ids are never reused, and new colliders join the list at its end
        uint64_t parents = 0;
        uint64_t bodies = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Entry {
        Engine::Ref<const Engine::GameObject> object;
        const Engine::Rigidbody* body = nullptr;
        std::vector<const Engine::Collider*> colliders;
    };
    Key _key;
    std::unordered_map<const Engine::GameObject*, Entry> _lists;
};

ColliderLists& Lists() {
    thread_local ColliderLists lists;
    return lists;
}

// The world box of every enabled collider on the shown object and its shown children; with `body`, only of
// the colliders that move with that body (not the hands a figure carries, say).
std::optional<Engine::Bounds> ObjectBounds(const Engine::GameObject& object, const Engine::Rigidbody* body = nullptr) {
    std::optional<Engine::Bounds> out;
    if (!object.ActiveInHierarchy()) return out;
    for (const Engine::Collider* c : Lists().Below(object, body)) {
        if (!c->IsAlive() || !c->Enabled() || !c->gameObject().ActiveInHierarchy() || (body && c->AttachedRigidbody() != body))
            continue;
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

    // The same for what a detector covers.
    template <class D>
    void Add(const Engine::Ref<D>& detector, float value) {
        if (const D* d = detector.Get()) Add(&d->gameObject(), value);
    }

    std::vector<RoadItem> items;

private:
    Engine::Vector3 _runner;
    float _ahead;
};

}  // namespace

float HandDoorWorth(int doorLevel, int handCount, std::span<const int> armLevels) {
    std::vector<int> weakest(armLevels.begin(), armLevels.end());
    std::sort(weakest.begin(), weakest.end());
    const size_t n = std::min(weakest.size(), static_cast<size_t>(std::max(0, handCount)));
    int gain = 0;
    for (size_t i = 0; i < n; ++i) gain += doorLevel - weakest[i];
    if (gain < 0) return -3.0f;
    return gain == 0 ? 0.0f : 2.0f + 2.0f * static_cast<float>(gain);
}

RoadView SenseRoad(const Engine::Scene& scene, float ahead) {
    RoadView view;
    Lists().Refresh(scene);
    auto* player = OrvaneGame::Player::PlayerManager::Instance();
    const auto at = OrvaneGame::Player::PlayerManager::LiveFigurePosition();
    if (!player || !at) return view;
    view.runner = *at;
    for (const auto& ref : player->swerveInputController)
        if (const auto* swerve = ref.Get()) view.reach = std::max(view.reach, swerve->Reach());
    if (const auto* body = player->gameObject().GetComponent<Engine::Rigidbody>())
        if (const auto b = ObjectBounds(player->gameObject(), body)) view.halfWidth = 0.5f * (b->max.x - b->min.x);
    if (ahead <= 0.0f) return view;

    using OrvaneGame::InGame::Interactable::BaseObstacle;
    using Game::Scripts::InGame::Utility::HandObstacle;
    using Game::Scripts::InGame::Player::CountingDoor;
    using Game::Scripts::InGame::CapacitySystem::CapacityDoor;
    using Game::Scripts::InGame::CapacitySystem::CapacityCollectableHolder;
    namespace Doors = OrvaneGame::InGame::Interactable::DoorSystem;
    using OrvaneGame::InGame::Interactable::Collectable::BaseCollectable;
    using OrvaneGame::InGame::HandDoor;
    using OrvaneGame::InGame::Money;
    using Game::Scripts::InGame::Player::BreakablePlane;
    const Engine::SceneKinds<BaseObstacle, HandObstacle, CountingDoor, CapacityDoor, CapacityCollectableHolder,
                             Doors::UpgradeDoor, Doors::StarUpgradeDoor, BaseCollectable, HandDoor, Money, BreakablePlane>
        found(scene);

    Collector seen(view.runner, ahead);
    // Obstacles knock the figure back; an unbroken hand obstacle also takes experience.
    for (const auto* obstacle : found.Of<BaseObstacle>())
        if (!obstacle->StoppedListening()) seen.Add(obstacle->playerDetector, -5.0f);
    for (const auto* obstacle : found.Of<HandObstacle>())
        if (obstacle->IsActive()) seen.Add(obstacle->playerDetector, -4.0f);
    // Fire-rate and range doors hand over what their buttons counted: the door is worth its amount, and the
    // button in front of it is worth slapping while it still counts.
    for (const auto* door : found.Of<CountingDoor>()) {
        const float amount = door->CurrentRealValue();
        seen.Add(door->playerDetector, amount < 0.0f ? -3.0f : 2.0f + 3.0f * amount);
        if (door->IsCounting())
            if (const auto* button = door->groundButton.Get(); button && !button->IsClosed()) seen.Add(button->handDetector, 1.5f);
    }
    // A capacity door adds the arms its slider earned; the block that feeds it is worth slapping while open.
    for (const auto* door : found.Of<CapacityDoor>())
        seen.Add(door->playerDetector, 2.0f + 4.0f * static_cast<float>(door->ArmCount()));
    for (const auto* holder : found.Of<CapacityCollectableHolder>())
        if (!holder->IsClosed()) seen.Add(holder->handDetector, 2.0f);
    // An upgrade or star door's value pays on passing (the shipped levels burst it as coins); a negative one
    // is worth going round. The hands in front of the figure raise what lies in its lane.
    auto doorWorth = [](float value) { return value < 0.0f ? -2.0f : 1.0f + 0.5f * value; };
    for (const auto* door : found.Of<Doors::UpgradeDoor>())
        if (!door->StoppedListening()) seen.Add(door->playerDetector, doorWorth(static_cast<float>(door->CurrentDoorValue())));
    for (const auto* door : found.Of<Doors::StarUpgradeDoor>())
        if (!door->StoppedListening()) seen.Add(door->playerDetector, doorWorth(door->TotalStarUpgradeValue()));
    // A counted pick-up with a negative number jolts the figure.
    for (const auto* pickUp : found.Of<BaseCollectable>())
        if (!pickUp->StoppedListening()) seen.Add(pickUp->playerDetector, pickUp->count < 0.0f ? -2.0f : 1.0f + 0.1f * pickUp->count);
    // A hand door hands its level to the weakest arms; its button pumps the level up while the door can rise.
    std::vector<int> armLevels;
    if (const auto* ring = player->playerArmManager.Get())
        for (const auto& arm : ring->currentArms)
            if (arm) armLevels.push_back(arm->Level());
    for (const auto* door : found.Of<HandDoor>()) {
        if (door->InteractedWithPlayer()) continue;
        seen.Add(door->playerDetector, HandDoorWorth(door->HandLevel(), door->handCount, armLevels));
        if (door->HandLevel() < HandDoor::MaxHandLevel)
            if (const auto* button = door->groundButton.Get(); button && !button->IsClosed()) seen.Add(button->handDetector, 1.5f);
    }
    // Money pieces on the road are the hands' to take, each worth its value.
    for (const auto* money : found.Of<Money>())
        if (!money->TriggeredWithHand()) seen.Add(money->handDetector, 0.2f * static_cast<float>(money->MoneyValue()));
    // Slaps on a breakable floor spill experience.
    for (const auto* plane : found.Of<BreakablePlane>())
        seen.Add(&plane->gameObject(), 0.5f);
    view.items = std::move(seen.items);
    return view;
}

}  // namespace App
