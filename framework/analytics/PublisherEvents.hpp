// Reports level start, completion and failure to the publisher's service and remembers the level number
// in the preference store ("CURRENT_LEVEL").
#pragma once

namespace OrvaneCore::Analytics {

class PublisherEvents {
public:
    static constexpr const char* CurrentLevelKey = "CURRENT_LEVEL";
    static void LevelStarted(int levelIndex);
    static void LevelCompleted(int levelIndex);
    static void LevelFailed(int levelIndex);
};

}  // namespace OrvaneCore::Analytics
