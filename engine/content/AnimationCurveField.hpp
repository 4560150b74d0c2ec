// Lets designer fields hold keyframed curves: {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1,
// "inTangent": 0, "outTangent": 0}]}, tangents optional, times strictly ascending. Include it (from .cpp
// files only) before listing an AnimationCurve field.
#pragma once
#include "engine/content/Fields.hpp"
#include "engine/core/AnimationCurve.hpp"

namespace Engine {

template <>
struct FieldCodec<AnimationCurve> {
    static std::string TypeName() { return "curve"; }
    static void Read(AnimationCurve& v, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace Engine
