// Lets designer fields hold colour gradients: {"keys": [{"time": 0, "color": "#FF4040"}, {"time": 1,
// "color": [0.2, 0.4, 1, 1]}]}, times in [0, 1] and strictly ascending, at least one key. Include it (from
// .cpp files only) before listing a Gradient field.
#pragma once
#include "engine/content/Fields.hpp"
#include "engine/core/Gradient.hpp"

namespace Engine {

template <>
struct FieldCodec<Gradient> {
    static std::string TypeName() { return "gradient"; }
    static void Read(Gradient& v, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace Engine
