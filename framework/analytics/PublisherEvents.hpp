// Reports level start, completion and failure to the publisher's service and remembers the level number
// in the preference store ("CURRENT_LEVEL"); asks the service for rewarded adverts.
#pragma once
#include <string_view>

#include "engine/services/PublisherService.hpp"

namespace OrvaneCore::Analytics {

class PublisherEvents {
public:
    static constexpr const char* CurrentLevelKey = "CURRENT_LEVEL";
    static void LevelStarted(int levelIndex);
    static void LevelCompleted(int levelIndex);
    static void LevelFailed(int levelIndex);
    // Plays the rewarded advert of the named offer; `onDone` hears how it ended (the reward only on Completed).
    static void ShowRewarded(std::string_view offerName, Engine::RewardedDone onDone);
};

}  // namespace OrvaneCore::Analytics
