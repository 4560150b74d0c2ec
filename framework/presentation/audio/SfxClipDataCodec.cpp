/*
 * Turns one JSON object into a sound description by handing each known key's value to the codec of
 * its field's type; mistakes go to the load context.
 */
#include "framework/presentation/audio/SfxClipDataCodec.hpp"

#include "engine/audio/AudioClipField.hpp"

namespace Engine {

void FieldCodec<OrvaneCore::AudioSystem::SfxClipData>::Read(OrvaneCore::AudioSystem::SfxClipData& v,
                                                             const nlohmann::json& j, LoadContext& ctx) {
    using Data = OrvaneCore::AudioSystem::SfxClipData;
    // Reset first, so a key left out ends at its default even when `v` held an earlier
    // description.
    v = Data{};
    if (!j.is_object()) {
        ctx.Error("expected {\"sfxClip\", \"sfxType\", \"hapticType\"}, got " + Detail::Describe(j));
        return;
    }
    // An unknown key is reported without ending the loop.
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto scope = ctx.Enter(it.key());
        if (it.key() == "sfxClip") FieldCodec<std::shared_ptr<AudioClip>>::Read(v.sfxClip, *it, ctx);
        else if (it.key() == "sfxType") FieldCodec<Data::SfxType>::Read(v.sfxType, *it, ctx);
        else if (it.key() == "hapticType") FieldCodec<HapticPatterns::PresetType>::Read(v.hapticType, *it, ctx);
        else ctx.Error("unknown key '" + it.key() + "' of a sound clip data (sfxClip, sfxType, hapticType)");
    }
}

}  // namespace Engine
