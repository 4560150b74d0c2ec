// The game's sound channels and switches.
#pragma once
#include "framework/core/ManagerBase.hpp"

namespace OrvaneCore::Managers {

class AudioManager : public ManagerBase {
public:
    void Construct() override;

    bool DisableAudio() const { return _disableAudio; }
    void SetDisableAudio(bool disabled) { _disableAudio = disabled; }
    bool DisableMusic() const { return _disableMusic; }
    void SetDisableMusic(bool disabled) { _disableMusic = disabled; }

private:
    bool _disableAudio = false;
    bool _disableMusic = false;
};

}  // namespace OrvaneCore::Managers
