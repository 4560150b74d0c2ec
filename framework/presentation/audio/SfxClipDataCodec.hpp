// Lets designer fields hold sound descriptions: {"sfxClip": "coin", "sfxType": "InGameSfxWithPitch",
// "hapticType": "LightImpact"}, every key optional. Include it from .cpp files only (it brings in the JSON
// library) before listing an SfxClipData field or a list of them.
#pragma once
#include <string>

#include "engine/content/Fields.hpp"
#include "framework/presentation/audio/SfxClipData.hpp"

namespace Engine {

template <>
struct FieldCodec<OrvaneCore::AudioSystem::SfxClipData> {
    static std::string TypeName() { return "sound clip data"; }
    static void Read(OrvaneCore::AudioSystem::SfxClipData& v, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace Engine
