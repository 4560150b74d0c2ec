/*
 * Builds a layer mask from a JSON list by setting one bit per entry that reads as a layer.
 */
#include "engine/content/LayerMaskField.hpp"

#include "engine/content/Layers.hpp"

namespace Engine {

void FieldCodec<LayerMask>::Read(LayerMask& v, const nlohmann::json& j, LoadContext& ctx) {
    v = LayerMask();
    if (!j.is_array()) {
        ctx.Error("expected a list of layer names or numbers 0..31, got " + Detail::Describe(j));
        return;
    }
    unsigned bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        auto scope = ctx.Enter(i);
        int layer = 0;
        // Layers 0 and 3 give 1 | 8 = 9; repeats change nothing, and a bad entry is reported and
        // skipped.
        if (Layers::ReadObjectLayer(j[i], ctx, layer)) bits |= 1u << layer;
    }
    v.value = static_cast<int>(bits);
}

}  // namespace Engine
