/*
 * Registers a renderer's designer fields and gives access to its material slots. GetMaterial is
 * the writing path and can add a slot; FindMaterial and MainColor only read and leave the list as
 * it is.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/content/Registration.hpp"
#include "engine/render/MaterialField.hpp"

namespace Engine {

ORVANE_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::Fields(FieldVisitor& v) {
    v.Field("primitive", &MeshRenderer::primitive);
    v.Field("materials", &MeshRenderer::materials);
    v.Field("lit", &MeshRenderer::lit);
    v.Field("sortingOrder", &MeshRenderer::sortingOrder);
    v.Field("shadow", &MeshRenderer::shadow);
    v.Field("palette", &MeshRenderer::palette);
}

void MeshRenderer::OnValidate(LoadContext& ctx) {
    if (materials.size() > 8) ctx.Error("a renderer has at most 8 material slots");
}

// The reference points into the materials vector, so it must not be kept across anything that
// adds, removes or replaces slots. With 2 slots, index 5 yields slot 0.
Material& MeshRenderer::GetMaterial(size_t index) {
    if (materials.empty()) materials.emplace_back();
    return materials[index < materials.size() ? index : 0];
}

const Material* MeshRenderer::FindMaterial(size_t index) const {
    return index < materials.size() ? &materials[index] : nullptr;
}

Color MeshRenderer::MainColor() const { return materials.empty() ? Color::White() : materials.front().color; }

}  // namespace Engine
