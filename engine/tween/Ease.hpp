// Named easing curves for the tween engine: turn elapsed time into eased progress (0 at the start, 1 at the
// end; Back and Elastic overshoot, the Flash family blinks back and forth).
#pragma once
#include <cstdint>

#include "engine/content/EnumNames.hpp"

namespace Engine {

enum class Ease : int32_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

namespace Easing {

// Overshoot of the Back eases, amplitude of the Elastic eases and number of half-steps of the Flash eases.
inline constexpr float DefaultOvershoot = 1.70158f;
// Period of the Elastic eases (0: derived from the duration) and weighting of the Flash eases.
inline constexpr float DefaultPeriod = 0.0f;

// Eased progress at `time` of `duration` (both seconds). Callers keep duration > 0; an unknown ease value
// reads as Linear.
float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude = DefaultOvershoot,
               float period = DefaultPeriod);

// True for the eases that end exactly at 1 (all but the Flash family), so a finished tween can land on its
// end value without rounding.
constexpr bool EndsAtOne(Ease ease) { return ease < Ease::Flash || ease > Ease::InOutFlash; }

}  // namespace Easing
}  // namespace Engine

ORVANE_ENUM_NAMES(Engine::Ease, {Engine::Ease::Linear, "Linear"}, {Engine::Ease::InSine, "InSine"},
                  {Engine::Ease::OutSine, "OutSine"}, {Engine::Ease::InOutSine, "InOutSine"},
                  {Engine::Ease::InQuad, "InQuad"}, {Engine::Ease::OutQuad, "OutQuad"},
                  {Engine::Ease::InOutQuad, "InOutQuad"}, {Engine::Ease::InCubic, "InCubic"},
                  {Engine::Ease::OutCubic, "OutCubic"}, {Engine::Ease::InOutCubic, "InOutCubic"},
                  {Engine::Ease::InQuart, "InQuart"}, {Engine::Ease::OutQuart, "OutQuart"},
                  {Engine::Ease::InOutQuart, "InOutQuart"}, {Engine::Ease::InQuint, "InQuint"},
                  {Engine::Ease::OutQuint, "OutQuint"}, {Engine::Ease::InOutQuint, "InOutQuint"},
                  {Engine::Ease::InExpo, "InExpo"}, {Engine::Ease::OutExpo, "OutExpo"},
                  {Engine::Ease::InOutExpo, "InOutExpo"}, {Engine::Ease::InCirc, "InCirc"},
                  {Engine::Ease::OutCirc, "OutCirc"}, {Engine::Ease::InOutCirc, "InOutCirc"},
                  {Engine::Ease::InElastic, "InElastic"}, {Engine::Ease::OutElastic, "OutElastic"},
                  {Engine::Ease::InOutElastic, "InOutElastic"}, {Engine::Ease::InBack, "InBack"},
                  {Engine::Ease::OutBack, "OutBack"}, {Engine::Ease::InOutBack, "InOutBack"},
                  {Engine::Ease::InBounce, "InBounce"}, {Engine::Ease::OutBounce, "OutBounce"},
                  {Engine::Ease::InOutBounce, "InOutBounce"}, {Engine::Ease::Flash, "Flash"},
                  {Engine::Ease::InFlash, "InFlash"}, {Engine::Ease::OutFlash, "OutFlash"},
                  {Engine::Ease::InOutFlash, "InOutFlash"})
