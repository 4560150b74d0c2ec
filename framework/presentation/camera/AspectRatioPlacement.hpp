// Lays a camera state's camera out for the real screen's shape, from the state's aspect-ratio values;
// shared by both camera managers.
#pragma once
#include <optional>

#include "framework/presentation/camera/AspectRatioValues.hpp"
#include "framework/presentation/camera/OrvaneCameraState.hpp"

namespace Engine {
class VirtualCamera;
}

namespace OrvaneCore::Managers {

class AspectRatioPlacement {
public:
    AspectRatioPlacement() = delete;

    // The screen's width over its height; none while the screen reports no size.
    static std::optional<float> ScreenAspect();

    // Puts `camera` where the entry of `state` nearest the screen's shape says: a followed camera takes the
    // entry's position as its follow offset, a free one as its world position. Logs "Cannot find <state>
    // camera aspect ratio" when the map has no entry for the state; a missing camera moves nothing. True
    // when the camera was placed.
    static bool Place(const AspectRatioValuesMap& map, OrvaneCameraState state, Engine::VirtualCamera* camera);
};

}  // namespace OrvaneCore::Managers
