#include "game/doors/StarValueCatalogue.hpp"

#include <cmath>
#include <string>

#include "engine/content/Registration.hpp"

namespace OrvaneGame::InGame::Interactable::DoorSystem {

ORVANE_REGISTER_ASSET(StarValueCatalogue)

void StarValueCatalogue::Fields(Engine::FieldVisitor& v) {
    v.Field("fillValueLimit", &StarValueCatalogue::fillValueLimit);
    v.Field("upgradeValue", &StarValueCatalogue::upgradeValue);
}

void StarValueCatalogue::OnValidate(Engine::LoadContext& ctx) {
    auto s = ctx.Enter("fillValueLimit");
    for (size_t i = 0; i < fillValueLimit.size(); ++i) {
        // A fill is the hits counted over the limit: a limit of zero or less has no meaning.
        if (!(fillValueLimit[i] > 0.0f)) {
            auto at = ctx.Enter(i);
            ctx.Error("a star's fill limit must be greater than 0");
        }
    }
}

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
