// Lets designer fields hold a set of physics layers: a list whose entries are layer names of the project
// or numbers 0..31, the same forms an object's "layer" takes (["Default", "Hand"]; [] is no layer).
// Include it (from .cpp files only) before listing a LayerMask field.
#pragma once
#include "engine/content/Fields.hpp"
#include "engine/physics/LayerMask.hpp"

namespace Engine {

template <>
struct FieldCodec<LayerMask> {
    static std::string TypeName() { return "layer mask"; }
    static void Read(LayerMask& v, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace Engine
