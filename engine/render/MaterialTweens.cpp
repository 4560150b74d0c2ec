// Placeholder body so callers build; the tween is filled in with the animator work.
#include "engine/render/MaterialTweens.hpp"

#include "engine/render/MeshRenderer.hpp"

namespace Engine {

Tween TweenMaterialFloat(MeshRenderer& renderer, size_t slot, std::string name, float, float to, float) {
    renderer.GetMaterial(slot).SetFloat(name, to);
    return {};
}

}  // namespace Engine
