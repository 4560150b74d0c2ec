// Tweens on a renderer's material properties (a shader's "_time", say). They are linked to the renderer:
// they die with it, and killing tweens by the renderer as target ends them.
#pragma once
#include <cstddef>
#include <string>

#include "engine/tween/Tween.hpp"

namespace Engine {

class MeshRenderer;

// Runs the float property `name` of material slot `slot` from `from` to `to` over `duration` seconds, with
// the tween engine's default ease (the returned handle can change it). A slot the renderer lacks is slot 0,
// as MeshRenderer::GetMaterial reads it.
Tween TweenMaterialFloat(MeshRenderer& renderer, size_t slot, std::string name, float from, float to, float duration);

}  // namespace Engine
