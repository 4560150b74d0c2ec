/*
 * Keeps a material's named floats in a small list searched from front to back, and reads a whole
 * material from JSON. The reader starts from a default material and overwrites the keys it finds,
 * sending named floats through SetFloat so that names stay unique. Problems go to the load
 * context, and reading then goes on with the next key.
 */
#include "engine/render/Material.hpp"

#include <cmath>

#include "engine/render/MaterialField.hpp"

namespace Engine {

bool Material::HasFloat(std::string_view name) const {
    for (const auto& [n, v] : floats)
        if (n == name) return true;
    return false;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const auto& [n, v] : floats)
        if (n == name) return v;
    return fallback;
}

// Overwriting in place keeps both the order of first setting and the unique names; material
// equality compares the list in order, so the same floats set in another order compare unequal.
void Material::SetFloat(std::string_view name, float value) {
    for (auto& [n, v] : floats)
        if (n == name) {
            v = value;
            return;
        }
    floats.emplace_back(std::string(name), value);
}

void FieldCodec<Material>::Read(Material& v, const nlohmann::json& j, LoadContext& ctx) {
    // Resetting first means that keys absent from the JSON end up at their defaults, not at values
    // v held before.
    v = Material{};
    if (!j.is_object()) {
        ctx.Error("expected a material {\"color\", \"floats\", \"tiling\", \"offset\"}, got " + Detail::Describe(j));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto scope = ctx.Enter(it.key());
        if (it.key() == "color") FieldCodec<Color>::Read(v.color, *it, ctx);
        else if (it.key() == "tiling") {
            FieldCodec<Vector2>::Read(v.tiling, *it, ctx);
            // Written as a negated range test so that NaN, which fails every comparison, is
            // reported too.
            if (!(v.tiling.x >= 1.0f && v.tiling.y >= 1.0f && v.tiling.x <= 128.0f && v.tiling.y <= 128.0f))
                ctx.Error("tiling must be between 1 and 128 cells each way");
        } else if (it.key() == "offset") {
            FieldCodec<Vector2>::Read(v.offset, *it, ctx);
            if (!std::isfinite(v.offset.x) || !std::isfinite(v.offset.y)) ctx.Error("offset must be finite");
        } else if (it.key() == "floats") {
            if (!it->is_object()) {
                ctx.Error("expected an object of named floats, got " + Detail::Describe(*it));
                continue;
            }
            for (auto f = it->begin(); f != it->end(); ++f) {
                auto fs = ctx.Enter(f.key());
                float value = 0.0f;
                FieldCodec<float>::Read(value, *f, ctx);
                v.SetFloat(f.key(), value);
            }
        } else {
            ctx.Error("unknown key '" + it.key() + "' of a material");
        }
    }
}

}  // namespace Engine
