/*
 * Names the three hop values to the engine's field visitor and checks each on its own, so one
 * asset can report several errors.
 */
#include "game/player/UnitBumpEffectSettings.hpp"

#include <cmath>

#include "engine/content/Registration.hpp"

namespace OrvaneGame::InGame::UnitPhysicalSystem {

ORVANE_REGISTER_ASSET(UnitBumpEffectSettings)

void UnitBumpEffectSettings::Fields(Engine::FieldVisitor& v) {
    v.Field("bumpHeightValue", &UnitBumpEffectSettings::bumpHeightValue);
    v.Field("bumpDuration", &UnitBumpEffectSettings::bumpDuration);
    v.Field("bumpRecoveryDuration", &UnitBumpEffectSettings::bumpRecoveryDuration);
}

void UnitBumpEffectSettings::OnValidate(Engine::LoadContext& ctx) {
    // The height only has to be finite: zero or a negative value passes.
    if (!std::isfinite(bumpHeightValue)) ctx.Error("bumpHeightValue must be a number");
    // The negated comparison also catches NaN, which fails >= 0, and isfinite stops infinity. Zero
    // passes.
    if (!(bumpDuration >= 0.0f) || !std::isfinite(bumpDuration)) ctx.Error("bumpDuration must not be negative");
    if (!(bumpRecoveryDuration >= 0.0f) || !std::isfinite(bumpRecoveryDuration))
        ctx.Error("bumpRecoveryDuration must not be negative");
}

}  // namespace OrvaneGame::InGame::UnitPhysicalSystem
