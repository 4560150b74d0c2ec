#include "app/RoadSense.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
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
enum class RoadPart : uint8_t { Other, Box, Sphere, Capsule, Collider, Body };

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
        e = {&type, dynamic_cast<const Engine::BoxCollider*>(&c)       ? RoadPart::Box
                    : dynamic_cast<const Engine::SphereCollider*>(&c)  ? RoadPart::Sphere
                    : dynamic_cast<const Engine::CapsuleCollider*>(&c) ? RoadPart::Capsule
                    : dynamic_cast<const Engine::Collider*>(&c)        ? RoadPart::Collider
                    : dynamic_cast<const Engine::Rigidbody*>(&c)       ? RoadPart::Body
                                                                       : RoadPart::Other};
    return e.part;
}

bool IsCollider(RoadPart part) { return part != RoadPart::Other && part != RoadPart::Body; }

// Where an object stood in the tree when the colliders below something were listed: a move into or out of
// that branch changes a parent or a number of children there.
struct TreeNode {
    Engine::Ref<const Engine::Transform> transform;
    const Engine::Transform* parent;
    size_t children;
};

// The colliders on an object and below it, in the order GetComponentsInChildren lists them, shown or not,
// and in `nodes` the objects looked into. With `body`, a branch that carries a live body of its own (a hand
// on the figure's wheel) is left out: every collider there is attached to that body or one below it.
void CollectColliders(const Engine::GameObject& object, const Engine::Rigidbody* body, std::vector<Engine::Collider*>& out,
                      std::vector<TreeNode>& nodes) {
    const auto& components = object.Components();
    if (body)
        for (const auto& component : components)
            if (PartOf(*component) == RoadPart::Body && component->IsAlive() && component.get() != body) return;
    for (const auto& component : components)
        if (IsCollider(PartOf(*component))) out.push_back(static_cast<Engine::Collider*>(component.get()));
    const Engine::Transform& t = object.transform();
    nodes.push_back({Engine::Ref<const Engine::Transform>(&t), t.Parent(), t.ChildCount()});
    for (size_t i = 0; i < t.ChildCount(); ++i) CollectColliders(t.GetChild(i)->gameObject(), body, out, nodes);
}

// The world box of each collider the bot reads, kept while it holds: the collider's transform tells a
// watcher of every change to its world placement (its own, a parent's, a new parent), and the numbers the
// shape is made of (centre, size, radius, height, direction) are compared with those the box was made
// from. Most of a road never moves, so most boxes are worked out once.
class ColliderBoxes {
public:
    class Box;
    // The box kept for `c`. It stays where it is until `c` is destroyed.
    Box* BoxFor(Engine::Collider& c) {
        if (_boxes.size() > 2 * _sweepAt) Sweep();
        Box& box = _boxes.try_emplace(&c).first->second;
        box.Watch(c);
        return &box;
    }

private:
    struct Inputs {
        Engine::Vector3 center{0.0f};
        Engine::Vector3 size{0.0f};   // a box's size; a sphere's radius; a capsule's radius and height
        int direction = 0;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    static bool ReadInputs(const Engine::Collider& c, RoadPart part, Inputs& out) {
        out.center = c.center.Get();
        switch (part) {
            case RoadPart::Box: out.size = static_cast<const Engine::BoxCollider&>(c).size.Get(); return true;
            case RoadPart::Sphere: out.size.x = static_cast<const Engine::SphereCollider&>(c).radius.Get(); return true;
            case RoadPart::Capsule: {
                const auto& capsule = static_cast<const Engine::CapsuleCollider&>(c);
                out.size = {capsule.radius.Get(), capsule.height.Get(), 0.0f};
                out.direction = static_cast<int>(capsule.direction.Get());
                return true;
            }
            default: return false;   // a kind of collider this does not know: worked out every time
        }
    }
    // Hears that the transform's world placement changed.
    struct MoveWatch final : Engine::TransformWatcher {
        bool moved = true;
        void OnWatchedChange() override { moved = true; }
    };

public:
    class Box {
    public:
        // The world box of `c`, the collider it was made for while that is alive.
        Engine::Bounds BoundsOf(Engine::Collider& c) {
            Watch(c);
            Inputs now;
            const bool known = ReadInputs(c, _part, now);
            if (!known || _moves.moved || now != _inputs) {
                // Cleared before the read, which leaves the transform clean: its next change is heard again.
                _moves.moved = !known;
                _inputs = now;
                _bounds = c.WorldBounds();
            }
            return _bounds;
        }

    private:
        friend class ColliderBoxes;
        // New, or an entry of a collider since destroyed whose place a new one took: watched afresh.
        void Watch(Engine::Collider& c) {
            if (_collider.Get() == &c) return;
            _collider.Reset(&c);
            _part = PartOf(c);
            c.transform().AddWatcher(_moves);
            _moves.moved = true;
        }
        Engine::Ref<Engine::Collider> _collider;
        RoadPart _part = RoadPart::Other;
        MoveWatch _moves;
        Inputs _inputs;
        Engine::Bounds _bounds;
    };

private:
    // Lets go of the boxes of destroyed colliders once there are many.
    void Sweep() {
        std::erase_if(_boxes, [](const auto& entry) { return !entry.second._collider; });
        _sweepAt = std::max<size_t>(256, _boxes.size());
    }

    std::unordered_map<const Engine::Collider*, Box> _boxes;
    size_t _sweepAt = 256;
};

ColliderBoxes& Boxes() {
    thread_local ColliderBoxes boxes;
    return boxes;
}

// The colliders below each thing the bot reads, kept from frame to frame. They change only when a collider
// is registered or let go of anywhere in the scene (its list of colliders gains one at the end or loses
// one), a body comes or goes (which branches of the figure are looked into), or an object moves into or out
// of the branch; until then each reading only asks which of the listed colliders are live, enabled and
// shown, and where they are.
class ColliderLists {
public:
    // Forgets every list when the scene's colliders or bodies changed since the last reading.
    void Refresh(const Engine::Scene& scene) {
        const std::vector<Engine::Component*>& colliders = scene.KindList<Engine::Collider>();
        const Key key{&scene, colliders.size(), colliders.empty() ? 0 : colliders.back()->GetInstanceID(),
                      Engine::Rigidbody::Version()};
        _parents = Engine::Scene::ParentChanges();
        if (key == _key) return;
        _key = key;
        _lists.clear();
    }

    using Listed = std::pair<Engine::Collider*, ColliderBoxes::Box*>;
    const std::vector<Listed>& Below(const Engine::GameObject& object, const Engine::Rigidbody* body) {
        Entry& e = _lists[&object];
        // An entry of an object since destroyed (whose place a new one took) is made again; after objects
        // changed parents somewhere, one whose branch is no longer as it was.
        if (e.object.Get() != &object || e.body != body || (e.parents != _parents && !e.TreeUnchanged())) {
            e.object.Reset(&object);
            e.body = body;
            e.colliders.clear();
            e.nodes.clear();
            _found.clear();
            CollectColliders(object, body, _found, e.nodes);
            for (Engine::Collider* c : _found) e.colliders.emplace_back(c, Boxes().BoxFor(*c));
        }
        e.parents = _parents;
        return e.colliders;
    }

private:
    struct Key {
        const Engine::Scene* scene = nullptr;
        size_t colliders = 0;
        Engine::InstanceId last = 0;   // ids are never reused, and new colliders join the list at its end
        uint64_t bodies = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Entry {
        Engine::Ref<const Engine::GameObject> object;
        const Engine::Rigidbody* body = nullptr;
        std::vector<Listed> colliders;
        std::vector<TreeNode> nodes;
        uint64_t parents = 0;   // Scene::ParentChanges() when the branch was last known as listed

        bool TreeUnchanged() const {
            for (const TreeNode& n : nodes) {
                const Engine::Transform* t = n.transform.Get();
                if (!t || t->Parent() != n.parent || t->ChildCount() != n.children) return false;
            }
            return true;
        }
    };
    Key _key;
    uint64_t _parents = 0;
    std::unordered_map<const Engine::GameObject*, Entry> _lists;
    std::vector<Engine::Collider*> _found;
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
    for (const auto& [c, box] : Lists().Below(object, body)) {
        if (!c->IsAlive() || !c->Enabled() || !c->gameObject().ActiveInHierarchy() || (body && c->AttachedRigidbody() != body))
            continue;
        const Engine::Bounds b = box->BoundsOf(*c);
        if (out) out->Encapsulate(b);
        else out = b;
    }
    return out;
}

// Every live, shown component of kind T in the scene, in creation order, as FindObjectsOfType lists them;
// read from the scene's own list of the kind without a copy of it (the bot asks every frame).
template <class T>
class Shown {
public:
    explicit Shown(const Engine::Scene& scene) : _list(scene.KindList<T>()) {}
    class Iterator {
    public:
        Iterator(const std::vector<Engine::Component*>& list, size_t i) : _list(list), _i(i) { Skip(); }
        const T* operator*() const { return static_cast<const T*>(_list[_i]); }
        Iterator& operator++() {
            ++_i;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return _i != other._i; }

    private:
        void Skip() {
            while (_i < _list.size() && !(_list[_i]->IsAlive() && _list[_i]->gameObject().ActiveInHierarchy())) ++_i;
        }
        const std::vector<Engine::Component*>& _list;
        size_t _i;
    };
    Iterator begin() const { return {_list, 0}; }
    Iterator end() const { return {_list, _list.size()}; }

private:
    const std::vector<Engine::Component*>& _list;
};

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
    Collector seen(view.runner, ahead);
    // Obstacles knock the figure back; an unbroken hand obstacle also takes experience.
    for (const auto* obstacle : Shown<BaseObstacle>(scene))
        if (!obstacle->StoppedListening()) seen.Add(obstacle->playerDetector, -5.0f);
    for (const auto* obstacle : Shown<HandObstacle>(scene))
        if (obstacle->IsActive()) seen.Add(obstacle->playerDetector, -4.0f);
    // Fire-rate and range doors hand over what their buttons counted: the door is worth its amount, and the
    // button in front of it is worth slapping while it still counts.
    for (const auto* door : Shown<CountingDoor>(scene)) {
        const float amount = door->CurrentRealValue();
        seen.Add(door->playerDetector, amount < 0.0f ? -3.0f : 2.0f + 3.0f * amount);
        if (door->IsCounting())
            if (const auto* button = door->groundButton.Get(); button && !button->IsClosed()) seen.Add(button->handDetector, 1.5f);
    }
    // A capacity door adds the arms its slider earned; the block that feeds it is worth slapping while open.
    for (const auto* door : Shown<CapacityDoor>(scene))
        seen.Add(door->playerDetector, 2.0f + 4.0f * static_cast<float>(door->ArmCount()));
    for (const auto* holder : Shown<CapacityCollectableHolder>(scene))
        if (!holder->IsClosed()) seen.Add(holder->handDetector, 2.0f);
    // An upgrade or star door's value pays on passing (the shipped levels burst it as coins); a negative one
    // is worth going round. The hands in front of the figure raise what lies in its lane.
    auto doorWorth = [](float value) { return value < 0.0f ? -2.0f : 1.0f + 0.5f * value; };
    for (const auto* door : Shown<Doors::UpgradeDoor>(scene))
        if (!door->StoppedListening()) seen.Add(door->playerDetector, doorWorth(static_cast<float>(door->CurrentDoorValue())));
    for (const auto* door : Shown<Doors::StarUpgradeDoor>(scene))
        if (!door->StoppedListening()) seen.Add(door->playerDetector, doorWorth(door->TotalStarUpgradeValue()));
    // A counted pick-up with a negative number jolts the figure.
    for (const auto* pickUp : Shown<BaseCollectable>(scene))
        if (!pickUp->StoppedListening()) seen.Add(pickUp->playerDetector, pickUp->count < 0.0f ? -2.0f : 1.0f + 0.1f * pickUp->count);
    // A hand door hands its level to the weakest arms; its button pumps the level up while the door can rise.
    std::vector<int> armLevels;
    if (const auto* ring = player->playerArmManager.Get())
        for (const auto& arm : ring->currentArms)
            if (arm) armLevels.push_back(arm->Level());
    for (const auto* door : Shown<HandDoor>(scene)) {
        if (door->InteractedWithPlayer()) continue;
        seen.Add(door->playerDetector, HandDoorWorth(door->HandLevel(), door->handCount, armLevels));
        if (door->HandLevel() < HandDoor::MaxHandLevel)
            if (const auto* button = door->groundButton.Get(); button && !button->IsClosed()) seen.Add(button->handDetector, 1.5f);
    }
    // Money pieces on the road are the hands' to take, each worth its value.
    for (const auto* money : Shown<Money>(scene))
        if (!money->TriggeredWithHand()) seen.Add(money->handDetector, 0.2f * static_cast<float>(money->MoneyValue()));
    // Slaps on a breakable floor spill experience.
    for (const auto* plane : Shown<BreakablePlane>(scene))
        seen.Add(&plane->gameObject(), 0.5f);
    view.items = std::move(seen.items);
    return view;
}

}  // namespace App
