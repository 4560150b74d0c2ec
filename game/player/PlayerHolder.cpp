/*
 * Checks on loading that a player template is named, then instantiates it by that name with the
 * holder's transform as parent.
 */
#include "game/player/PlayerHolder.hpp"

#include "engine/content/Fields.hpp"
#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "game/player/PlayerManager.hpp"

namespace OrvaneGame::Player {

ORVANE_REGISTER_COMPONENT(PlayerHolder)

void PlayerHolder::Fields(Engine::FieldVisitor& v) { v.Field("playerParent", &PlayerHolder::playerParent); }

void PlayerHolder::OnValidate(Engine::LoadContext& ctx) {
    if (!playerParent.IsEmpty()) return;
    auto s = ctx.Enter("playerParent");
    ctx.Error("no player template is set: the level would have no player");
}

void PlayerHolder::Awake() {
    // The same condition is tested at run time, so a holder without a template logs the error and
    // builds nothing instead of asking the scene for an empty name.
    if (playerParent.IsEmpty()) {
        Engine::Log::Error("PlayerHolder has no player template");
        return;
    }
    gameObject().scene().Instantiate(playerParent.name, &transform());
}

}  // namespace OrvaneGame::Player
