// The one road from a sound description to the player: the haptic pattern first, then the clip on the
// audio manager's channel for its kind. Missing managers skip their part; nothing here ever throws.
#pragma once
#include "engine/services/Haptics.hpp"

namespace OrvaneCore::AudioSystem {
struct SfxClipData;
}

namespace OrvaneGame::InGame {

class PlayFx {
public:
    using PresetType = Engine::HapticPatterns::PresetType;

    // `overrideFx` is carried along for games that let one sound cut another; this one does not.
    static void PlaySfx(const OrvaneCore::AudioSystem::SfxClipData& clipData, bool overrideFx);
    static void PlayHaptic(PresetType hapticType, bool overrideFx);
    static void VacuumStart() { PlayHaptic(PresetType::RigidImpact, false); }

    // Hooks kept for effects this game does not play.
    static void Purchase() {}
    static void OfferClick() {}
    static void BasicHit() {}
    static void ObstacleBulletHitSfx() {}
    static void ObstaclePlayerHitSfx() {}
    static void Critical() {}
    static void Shake() {}
};

}  // namespace OrvaneGame::InGame
