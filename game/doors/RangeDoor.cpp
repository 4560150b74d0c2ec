/*
 * Supplies the range part of a counting door: its extra fields, its designer read-outs and the
 * call that changes the player's range.
 */
#include "game/doors/RangeDoor.hpp"

#include "engine/content/Registration.hpp"
#include "game/player/PlayerManager.hpp"

namespace Game::Scripts::InGame::Player {

ORVANE_REGISTER_COMPONENT(RangeDoor)

void RangeDoor::Fields(Engine::FieldVisitor& v) {
    CommonFields(v, [](Engine::FieldVisitor& kind) {
        kind.Field("realValuePercent", &RangeDoor::realValuePercent);
        kind.Field("realStartValue", &RangeDoor::realStartValue);
        kind.Field("realMaxValue", &RangeDoor::realMaxValue);
    });
}

void RangeDoor::OnValidate(Engine::LoadContext& ctx) {
    CountingDoor::OnValidate(ctx);
    // Both read-outs are worked out again here, replacing loaded values; at 50 percent a start of
    // 4 reads 2.
    realStartValue = RealValueOf(startValue);
    realMaxValue = RealValueOf(maxValue);
}

void RangeDoor::Apply(OrvaneGame::Player::PlayerManager& playerManager, float amount) {
    // The amount is passed on unchanged, with no percentage applied here.
    playerManager.IncreaseRange(amount);
}

}  // namespace Game::Scripts::InGame::Player
