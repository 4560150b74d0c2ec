// The scene's findable components of several kinds at once, each list in scene order (creation order), as
// FindObjectsOfType gives them. Read from the scene's own kind lists, so the renderer and the bots, which
// look every frame, pay for what they get rather than for everything in the level.
#pragma once
#include <tuple>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"

namespace Engine {

template <class... T>
class SceneKinds {
public:
    explicit SceneKinds(const Scene& scene) : _lists(scene.FindObjectsOfType<const T>()...) {}
    template <class U>
    const std::vector<const U*>& Of() const { return std::get<std::vector<const U*>>(_lists); }

private:
    std::tuple<std::vector<const T*>...> _lists;
};

}  // namespace Engine
