// The four screen shapes a camera state is laid out for, and the pick of the one nearest the real screen.
#pragma once
#include <array>
#include <optional>

#include "framework/helpers/SerializedDictionary.hpp"
#include "framework/presentation/camera/AspectRatioData.hpp"
#include "framework/presentation/camera/OrvaneCameraState.hpp"

namespace OrvaneCore::Managers {

struct AspectRatioValues {
    // Every entry, aspect1 first.
    std::array<AspectRatioData, 4> GetAllAspectData() const { return {aspect1, aspect2, aspect3, aspect4}; }

    // The entry whose ratio is nearest `aspect` (the earlier entry on equal distances). None when `aspect`
    // is no positive number or no entry holds a finite ratio.
    std::optional<AspectRatioData> NearestTo(float aspect) const;

    // Designers set the real positions; the ratios start at common phone shapes.
    AspectRatioData aspect1{0.5f, {}};
    AspectRatioData aspect2{0.47368422f, {}};   // 9:19
    AspectRatioData aspect3{0.5f, {}};
    AspectRatioData aspect4{0.75f, {}};
};

using AspectRatioValuesMap = Orvane::Variable::SerializedDictionary<OrvaneCameraState, AspectRatioValues>;

}  // namespace OrvaneCore::Managers
