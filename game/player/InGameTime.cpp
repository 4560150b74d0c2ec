/*
 * Holds one scale shared by all callers, empty until first use; a scale set before the first read
 * keeps the engine's from being taken.
 */
#include "game/player/InGameTime.hpp"

#include <optional>

#include "engine/core/Time.hpp"

namespace OrvaneGame::Utility {

namespace {
std::optional<float>& Scale() {
    static std::optional<float> scale;
    return scale;
}
}  // namespace

float InGameTime::PlayerTimeScale() {
    auto& s = Scale();
    if (!s) s = Engine::Time::TimeScale();
    return *s;
}

void InGameTime::SetPlayerTimeScale(float scale) { Scale() = scale; }

}  // namespace OrvaneGame::Utility
