/*
 * Chooses the description a sound asset plays and passes it to PlayFx. Each PlaySfx call picks
 * anew, so with random picks on, two plays in a row may differ.
 */
#include "framework/presentation/audio/SfxData.hpp"

#include <optional>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "framework/helpers/ListExtensions.hpp"
#include "framework/presentation/audio/PlayFx.hpp"
#include "framework/presentation/audio/SfxClipDataCodec.hpp"

namespace OrvaneCore::AudioSystem {

ORVANE_REGISTER_ASSET(SfxData)

void SfxData::Fields(Engine::FieldVisitor& v) {
    v.Field("clipData", &SfxData::clipData);
    v.Field("useRandomSfxClip", &SfxData::useRandomSfxClip);
    v.Field("overrideFx", &SfxData::overrideFx);
    v.Field("randomClipDataList", &SfxData::randomClipDataList);
}

SfxClipData SfxData::PickClipData() const {
    if (!useRandomSfxClip) return clipData;
    std::optional<SfxClipData> picked = OvRandomItem(randomClipDataList);
    if (!picked) {
        // An asset switched to random picks before its list was filled still sounds: its main clip plays.
        if (!_reportedEmptyRandomList) {
            // Mutable, since picking is const, and not cleared again: an asset warns at most once
            // however often it plays.
            _reportedEmptyRandomList = true;
            Engine::Log::Warning("SfxData '" + Name() + "' asks for a random clip but its list is empty; its main clip plays");
        }
        return clipData;
    }
    return *picked;
}

// A picked description without a clip still gives its haptic pattern, as PlayFx handles that
// before looking at the clip.
void SfxData::PlaySfx() const { OrvaneGame::InGame::PlayFx::PlaySfx(PickClipData(), overrideFx); }

}  // namespace OrvaneCore::AudioSystem
