#include "game/doors/FireRateDoor.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Registration.hpp"
#include "game/player/PlayerManager.hpp"

namespace Game::Scripts::InGame::Player {

ORVANE_REGISTER_COMPONENT(FireRateDoor)

void FireRateDoor::Fields(Engine::FieldVisitor& v) {
    CommonFields(v, [](Engine::FieldVisitor& kind) { kind.Field("realSecondsAtMax", &FireRateDoor::realSecondsAtMax); });
}

void FireRateDoor::PrepareValues() { realSecondsAtMax = std::min(realSecondsAtMax, MaxSecondsAtMax); }

// With a negative maximum the first slap brings the number straight up to it.
void FireRateDoor::LimitValue() {
    if (maxValue < 0.0f && _currentValue < maxValue) _currentValue = maxValue;
}

float FireRateDoor::RealValueOf(float value) const {
    if (maxValue == 0.0f) return 0.0f;   // refused as content; a door made in code hands over nothing
    return value * std::fabs(realSecondsAtMax / maxValue);
}

void FireRateDoor::Apply(OrvaneGame::Player::PlayerManager& playerManager, float amount) {
    playerManager.IncreaseFireRate(amount);
}

}  // namespace Game::Scripts::InGame::Player
