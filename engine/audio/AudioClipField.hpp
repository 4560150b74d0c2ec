// Lets designer fields hold audio clips: "name" or {"clip": "name"} loads content/audio/<name>.json,
// null leaves the field empty. Include it (from .cpp files only: it brings in the JSON library) before
// listing a std::shared_ptr<AudioClip> field.
#pragma once
#include <memory>

#include "engine/content/Fields.hpp"
#include "engine/audio/AudioClip.hpp"

namespace Engine {

template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static std::string TypeName() { return "audio clip"; }
    static void Read(std::shared_ptr<AudioClip>& v, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace Engine
