// Lets designer fields hold materials: {"color": "#RRGGBB", "floats": {"_time": 0}, "tiling": [1, 8],
// "offset": [0, 0]}, every key optional. Include it (from .cpp files only) before listing a Material field.
#pragma once
#include "engine/content/Fields.hpp"
#include "engine/render/Material.hpp"

namespace Engine {

template <>
struct FieldCodec<Material> {
    static std::string TypeName() { return "material"; }
    static void Read(Material& v, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace Engine
