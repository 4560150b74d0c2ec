/*
 * Finds the entry nearest a screen shape by the plain difference of ratios, in one pass.
 */
#include "framework/presentation/camera/AspectRatioValues.hpp"

#include <cmath>

namespace OrvaneCore::Managers {

std::optional<AspectRatioData> AspectRatioValues::NearestTo(float aspect) const {
    if (!std::isfinite(aspect) || !(aspect > 0.0f)) return std::nullopt;
    std::optional<AspectRatioData> best;
    float bestDistance = 0.0f;
    for (const AspectRatioData& entry : GetAllAspectData()) {
        if (!std::isfinite(entry.ratio)) continue;
        // With the default ratios, 0.6 is 0.1 from aspect1 and 0.15 from aspect4, so aspect1 wins.
        const float distance = std::fabs(aspect - entry.ratio);
        // Strictly nearer only: an equal distance keeps the earlier entry.
        if (!best || distance < bestDistance) {
            best = entry;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace OrvaneCore::Managers
