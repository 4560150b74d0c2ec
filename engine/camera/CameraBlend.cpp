#include "engine/camera/CameraBlend.hpp"

#include <cmath>

namespace Engine {

bool CameraBlendDefinition::IsCut() const { return style == CameraBlendStyle::Cut || !(time > 0.0f); }

float CameraBlendDefinition::Progress(float elapsed) const {
    if (IsCut() || !std::isfinite(time)) return 1.0f;
    // Frame times summed in floats fall a hair short (sixty 1/60 s frames make 0.99999994 s): a blend
    // within a tenth of a millisecond of its end is done, so a one-second blend ends on the 60th frame.
    if (elapsed >= time - 1e-4f) return 1.0f;
    float t = elapsed / time;
    if (!(t > 0.0f)) return 0.0f;
    // Smoothstep: starts and ends with zero speed, so neither camera is left or reached with a jolt.
    if (style == CameraBlendStyle::EaseInOut) return t * t * (3.0f - 2.0f * t);
    return t;
}

const CameraBlendDefinition& FindCameraBlend(const std::vector<CameraBlendDefinition>& custom,
                                             std::string_view from, std::string_view to,
                                             const CameraBlendDefinition& fallback) {
    const CameraBlendDefinition* fromAny = nullptr;
    const CameraBlendDefinition* anyTo = nullptr;
    const CameraBlendDefinition* anyAny = nullptr;
    const auto any = CameraBlendDefinition::AnyCamera;
    for (const auto& b : custom) {
        const bool fromExact = b.from == from, toExact = b.to == to;
        const bool fromWild = b.from == any, toWild = b.to == any;
        if (fromExact && toExact) return b;
        if (fromExact && toWild && !fromAny) fromAny = &b;
        if (fromWild && toExact && !anyTo) anyTo = &b;
        if (fromWild && toWild && !anyAny) anyAny = &b;
    }
    if (fromAny) return *fromAny;
    if (anyTo) return *anyTo;
    if (anyAny) return *anyAny;
    return fallback;
}

}  // namespace Engine
