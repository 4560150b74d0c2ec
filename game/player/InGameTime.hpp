// The player's own time scale: the runner's forward motion and speed changes run on it, so the figure can be
// slowed or sped up without touching the engine's global time scale.
#pragma once

namespace OrvaneGame::Utility {

class InGameTime {
public:
    // Starts at the engine's global time scale of the moment it is first read.
    static float PlayerTimeScale();
    static void SetPlayerTimeScale(float scale);

    static float GetScaledDeltaTime(float timeDelta) { return PlayerTimeScale() * timeDelta; }
};

}  // namespace OrvaneGame::Utility
