// The player's speeds: the same table as any unit, kept as its own asset type so the player's tuning is
// found and changed apart from other units.
#pragma once
#include "game/player/UnitSettings.hpp"

namespace OrvaneGame::InGame::UnitPhysicalSystem {

class PlayerUnitSettings final : public UnitSettings {
public:
    float UnitMoveSpeed() const override { return unitMoveSpeed; }
    float UnitTurnSpeed() const override { return unitTurnSpeed; }
    float UnitBonusSpeed() const override { return unitBonusSpeed; }
    float UnitSideSpeed() const override { return unitSideSpeed; }
};

}  // namespace OrvaneGame::InGame::UnitPhysicalSystem
