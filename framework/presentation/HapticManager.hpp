// The game's one door to vibration feedback: maps preset patterns to authored clips, honours the player's
// switch, and gives at most one pulse per half second so bursts of hits do not buzz continuously.
#pragma once
#include <string>

#include "engine/services/Haptics.hpp"
#include "framework/core/ManagerBase.hpp"
#include "framework/helpers/SerializedDictionary.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}

namespace OrvaneCore::Managers {

class HapticManager : public ManagerBase {
public:
    using PresetType = Engine::HapticPatterns::PresetType;
    static constexpr double kCoolDownSeconds = 0.5;

    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    void Construct() override;

    void GiveHaptic(PresetType hapticType);
    // True, and starts the cool-down, when a pulse may be given now.
    bool SetEnableHaptic();
    void SetCanGiveTrue() { _readyAt = 0.0; }
    bool CanGive() const;

    bool IsDisable() const { return _isDisable; }
    void SetIsDisable(bool disabled) { _isDisable = disabled; }

    Orvane::Variable::SerializedDictionary<PresetType, std::string> hapticClipDict;

private:
    bool _isDisable = false;
    // The cool-down runs on the unscaled clock, not on a delayed call: killing every tween at a level load,
    // or pausing the game, can never leave haptics switched off.
    double _readyAt = 0.0;
    bool _continuousActive = true;  // kept for games that play continuous patterns
};

}  // namespace OrvaneCore::Managers
