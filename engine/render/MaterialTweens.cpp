#include "engine/render/MaterialTweens.hpp"

#include "engine/core/Ref.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/tween/Tweens.hpp"

namespace Engine {

Tween TweenMaterialFloat(MeshRenderer& renderer, size_t slot, std::string name, float from, float to, float duration) {
    // The material is looked up at every step: the renderer's slots may be replaced while the tween runs.
    Ref<MeshRenderer> target(&renderer);
    return Tweens::Get()
        .Value(from, to, duration,
               [target, slot, name = std::move(name)](float value) {
                   if (MeshRenderer* r = target.Get()) r->GetMaterial(slot).SetFloat(name, value);
               })
        .SetLink(renderer);
}

}  // namespace Engine
