#include "game/player/UnitSettings.hpp"

#include <cmath>

#include "engine/content/Registration.hpp"

namespace OrvaneGame::InGame::UnitPhysicalSystem {

ORVANE_REGISTER_ASSET(UnitSettings)

void UnitSettings::Fields(Engine::FieldVisitor& v) {
    v.Field("accelerationSpeed", &UnitSettings::accelerationSpeed);
    v.Field("negativeSpeed", &UnitSettings::negativeSpeed);
    v.Field("unitMoveSpeed", &UnitSettings::unitMoveSpeed);
    v.Field("unitTurnSpeed", &UnitSettings::unitTurnSpeed);
    v.Field("unitBonusSpeed", &UnitSettings::unitBonusSpeed);
    v.Field("unitSideSpeed", &UnitSettings::unitSideSpeed);
}

void UnitSettings::OnValidate(Engine::LoadContext& ctx) {
    // A unit that can never reach its speed, or runs on a number that is not one, is broken content.
    if (!(accelerationSpeed > 0.0f) || !std::isfinite(accelerationSpeed))
        ctx.Error("accelerationSpeed must be a positive number");
    if (!std::isfinite(negativeSpeed)) ctx.Error("negativeSpeed must be a number");
    if (!std::isfinite(unitMoveSpeed)) ctx.Error("unitMoveSpeed must be a number");
}

}  // namespace OrvaneGame::InGame::UnitPhysicalSystem
