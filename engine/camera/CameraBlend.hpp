// How a camera rig moves from one virtual camera to the next: a cut, or a blend of some seconds with a
// linear or ease-in-out curve, and the lookup of a designer's per-pair blend.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/EnumNames.hpp"

namespace Engine {

enum class CameraBlendStyle : int32_t { Cut, Linear, EaseInOut };

struct CameraBlendDefinition {
    // Names the blend applies to: state names for a rig switched by state, camera object names for a rig
    // that picks by priority. AnyCamera matches every name.
    static constexpr std::string_view AnyCamera = "*";

    std::string from;
    std::string to;
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 0.5f;   // seconds

    // A Cut style, or a time that is not positive (NaN included), lands at once.
    bool IsCut() const;
    // Eased progress in [0, 1] after `elapsed` seconds.
    float Progress(float elapsed) const;
};

// The designer's blend for from -> to: the exact pair first, then from -> any, then any -> to, then
// any -> any; `fallback` (the rig's default blend) when none matches.
const CameraBlendDefinition& FindCameraBlend(const std::vector<CameraBlendDefinition>& custom,
                                             std::string_view from, std::string_view to,
                                             const CameraBlendDefinition& fallback);

}  // namespace Engine

ORVANE_ENUM_NAMES(Engine::CameraBlendStyle, {Engine::CameraBlendStyle::Cut, "Cut"},
                  {Engine::CameraBlendStyle::Linear, "Linear"}, {Engine::CameraBlendStyle::EaseInOut, "EaseInOut"})
