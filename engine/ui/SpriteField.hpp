// Lets designer fields hold interface pictures: "icon:hand" (a shape drawn white) or
// {"shape": "icon:hand", "color": "#RRGGBB"}. Include it (from .cpp files only) before listing a Sprite field.
#pragma once
#include "engine/content/Fields.hpp"
#include "engine/ui/Sprite.hpp"

namespace Engine {

template <>
struct FieldCodec<UI::Sprite> {
    static std::string TypeName() { return "sprite"; }
    static void Read(UI::Sprite& v, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace Engine
