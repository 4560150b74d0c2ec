// Moves a target along a path of points given as offsets from where it starts, one eased leg per pair of
// points, once, a number of times, or for ever; can be sent home before it stops.
#pragma once
#include <vector>

#include "engine/core/Math.hpp"
#include "framework/mechanics/StandardMechanicBase.hpp"

namespace Engine {
class LoadContext;
}

namespace OrvaneCore::CoreMechanics::StandardMechanics {

class Mover final : public StandardMechanicBase {
public:
    // The base's fields, vectors, moveSpeed, repeatType, repeatCount.
    static void Fields(Engine::FieldVisitor& v);
    // A moveSpeed that is not positive is a content error.
    void OnValidate(Engine::LoadContext& ctx);

    // Straight home at moveSpeed, then stop; only once initialised.
    void GoToInitialPositionAndDisable();

    // Designer tools.
    void AddPoint();
    void RemovePoint();
    void ClearPoints();

    const std::vector<Engine::Vector3>& Vectors() const { return vectors; }
    void SetVectors(std::vector<Engine::Vector3> points) { vectors = std::move(points); }
    CoreMechanics::RepeatType RepeatType() const { return repeatType; }
    Engine::Transform* Target() const { return target.Get(); }
    int CurrentMoveIndex() const { return _currentMoveIndex; }

    std::vector<Engine::Vector3> vectors;
    float moveSpeed = 1.0f;
    CoreMechanics::RepeatType repeatType = CoreMechanics::RepeatType::Loop;
    int repeatCount = 1;

protected:
    void MInit() override;
    void MTick(float timeDelta) override;

private:
    // Starts the leg from `from` to vectors[_currentMoveIndex].
    void StartLeg(const Engine::Vector3& from);

    // False when the path was empty at initialisation: its points were never made world positions, so the
    // mover stays idle even if points are added later.
    bool _hasPath = false;
    bool _canGoToInitialPosition = false;
    int _currentMoveIndex = 0;
    int _currentRepeatCount = 0;
    Engine::Vector3 _initialPosition{0.0f};
    Engine::Vector3 _prevPosition{0.0f};
    float _currentDistance = 0.0f;
    float _currentTimer = 0.0f;
    float _currentDuration = 0.0f;
};

}  // namespace OrvaneCore::CoreMechanics::StandardMechanics
