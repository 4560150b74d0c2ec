// A sound-effect asset: the one thing game code holds to make a sound. It picks its clip description
// (or a random one of its list) and hands it to PlayFx, which gives the haptic pattern and routes the clip.
#pragma once
#include <vector>

#include "engine/content/Asset.hpp"
#include "framework/presentation/audio/SfxClipData.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::AudioSystem {

class SfxData : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);   // clipData, useRandomSfxClip, overrideFx, randomClipDataList

    void PlaySfx() const;
    // The description PlaySfx plays: a random one of the list when asked for and the list has any,
    // else the main one.
    SfxClipData PickClipData() const;

    const std::vector<SfxClipData>& RandomClipDataList() const { return randomClipDataList; }
    bool UseRandomSfxClip() const { return useRandomSfxClip; }

    SfxClipData clipData;
    bool useRandomSfxClip = false;
    bool overrideFx = false;   // handed on to PlayFx, which has no use for it yet
    std::vector<SfxClipData> randomClipDataList;

private:
    mutable bool _reportedEmptyRandomList = false;
};

}  // namespace OrvaneCore::AudioSystem
