// Speeds of a running unit: how fast it runs, how hard a knock-back throws it back and how quickly it gets
// back to speed. Shared by name as a data asset.
#pragma once
#include "engine/content/Asset.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace OrvaneGame::InGame::UnitPhysicalSystem {

class UnitSettings : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    virtual float UnitMoveSpeed() const { return unitMoveSpeed; }
    virtual float UnitTurnSpeed() const { return unitTurnSpeed; }
    virtual float UnitBonusSpeed() const { return unitBonusSpeed; }
    virtual float UnitSideSpeed() const { return unitSideSpeed; }
    float AccelerationSpeed() const { return accelerationSpeed; }
    float NegativeSpeed() const { return negativeSpeed; }

    float accelerationSpeed = 15.0f;  // units/s² towards the target speed
    float negativeSpeed = -15.0f;     // speed set at once by a knock-back
    float unitMoveSpeed = 10.0f;      // normal forward speed, units/s
    float unitTurnSpeed = 360.0f;     // kept for content; the motion does not turn
    float unitBonusSpeed = 20.0f;     // kept for content; the bonus ramp is the player's
    float unitSideSpeed = 24.0f;      // kept for content; sideways speed is the steering's
};

}  // namespace OrvaneGame::InGame::UnitPhysicalSystem
