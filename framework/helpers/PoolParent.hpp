// The default parent of pooled instances, so idle pool objects gather under one scene object.
#pragma once
#include "engine/core/Component.hpp"

namespace OrvaneCore::Essential::ObjectPooling {

class PoolParent : public Engine::Component {
public:
    // The scene's pool parent, found by a scene search and cached; searched again once the cached one is
    // gone (a new scene brings its own). nullptr when the current scene has none.
    static PoolParent* Instance();
};

}  // namespace OrvaneCore::Essential::ObjectPooling
