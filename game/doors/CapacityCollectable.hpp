// A piece of a capacity holder. Knocked off by hands, it is blown away from the holder, lands on the side
// lane of the level a second later and slides forward along it; only a sliding piece counts in a capacity
// door, which swallows it and fills its slider.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/tween/Tween.hpp"
#include "framework/helpers/IOrvaneObject.hpp"

namespace Engine {
class FieldVisitor;
class Rigidbody;
}  // namespace Engine

namespace Game::Scripts::InGame::CapacitySystem {

class CapacityCollectable final : public Engine::Component, public OrvaneCore::Helpers::IOrvaneObject {
public:
    // Where a piece lands, in the level's space: x and y fixed, z two units ahead of where it came down.
    static constexpr float LaneX = -5.5f;
    static constexpr float LaneY = 0.3f;
    static constexpr float LaneAhead = 2.0f;
    static constexpr float ArcHeight = 2.0f;
    static constexpr float FlySeconds = 1.0f;   // of physics after the blast
    static constexpr float ArcSeconds = 1.0f;
    static constexpr float SlideSpeed = 10.0f;  // units per second along the world's forward axis

    static void Fields(Engine::FieldVisitor& v);   // rb, incrementValue

    // Breaks off the holder: blown away from `distPos`, then onto the lane, then sliding.
    void Drop(const Engine::Vector3& distPos);
    // Becomes collectable and slides forward for as long as it exists and is enabled.
    void MoveInBelt();

    bool CanInteract() const { return _canInteract; }

    Engine::InstanceId InstanceID() const override { return _instanceId; }
    void SetInstanceID(Engine::InstanceId id) override { _instanceId = id; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<Engine::Rigidbody> rb;
    float incrementValue = 1.0f;   // what the piece adds to a door's slider; its holder sets it

private:
    void ArcToLane();
    Engine::Routine Slide();

    Engine::InstanceId _instanceId = 0;
    bool _canInteract = false;
    Engine::RoutineId _moveInBeltRoutine = 0;
    Engine::Tween _landTween;
    Engine::Tween _arcTween;
};

}  // namespace Game::Scripts::InGame::CapacitySystem
