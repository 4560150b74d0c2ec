/*
 * A request passes the player's switch, then the cool-down, then the look-up of the active haptics
 * service, before the clip mapped to its preset is played. One time stamp serves as the cool-down
 * for all presets together.
 */
#include "framework/presentation/HapticManager.hpp"

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"

namespace OrvaneCore::Managers {

ORVANE_REGISTER_COMPONENT(HapticManager)

void HapticManager::Fields(Engine::FieldVisitor& v) { v.Field("hapticClipDict", &HapticManager::hapticClipDict); }

void HapticManager::OnValidate(Engine::LoadContext& ctx) {
    if (!hapticClipDict.ContainsKey(PresetType::SoftImpact))
        ctx.Error("hapticClipDict has no SoftImpact clip: every preset without a clip falls back to it");
}

void HapticManager::Construct() { MakeSingleton<HapticManager>(); }

bool HapticManager::CanGive() const { return Engine::Time::UnscaledTime() >= _readyAt; }

bool HapticManager::SetEnableHaptic() {
    if (!CanGive()) return false;
    // A pulse at 10.0 s sets this to 10.5: a request at 10.3 is refused, one at 10.5 passes.
    _readyAt = Engine::Time::UnscaledTime() + kCoolDownSeconds;
    return true;
}

void HapticManager::GiveHaptic(PresetType hapticType) {
    if (_isDisable) return;
    // Tested after the switch, because a successful call spends the cool-down.
    if (!SetEnableHaptic()) return;
    auto service = Engine::Haptics::Active();
    if (!service) return;
    service->SetFallbackPreset(hapticType);
    const std::string* clip = hapticClipDict.Find(hapticType);
    if (!clip) clip = hapticClipDict.Find(PresetType::SoftImpact);
    if (clip) service->PlayClip(*clip);
}

}  // namespace OrvaneCore::Managers
