// Reports level start, completion and failure to the publisher's service and to the studio's event
// recorder, remembers the level number in the preference store ("CURRENT_LEVEL"), and asks the service for
// rewarded adverts.
#pragma once
#include <string_view>

#include "engine/services/PublisherService.hpp"

namespace OrvaneCore::Analytics {

class OrvaneParams;

class PublisherEvents {
public:
    static constexpr const char* CurrentLevelKey = "CURRENT_LEVEL";
    static void LevelStarted(int levelIndex);
    static void LevelCompleted(int levelIndex);
    static void LevelFailed(int levelIndex);
    // Plays the rewarded advert of the named offer; `onDone` hears how it ended (the reward only on Completed).
    static void ShowRewarded(std::string_view offerName, Engine::RewardedDone onDone);

    // Remote switches for reviews and adverts; no game code reads them yet.
    static int ReviewShowLevelNumber();
    static bool EnableInterAdOnNextButtonClicked();
    static bool EnableInterAdOnLevelCompleted();
    static int InterAdStartLevelNumber();

    // Hooks for the publisher's review, attribution and advert features; this build has none of them.
    static void CheckAdjustLevel() {}
    static void CheckRateUs() {}
    static void CheckLevelCompletedInterAd() {}
    template <class GameManager>
    static void RateUs(GameManager&) {}
    static void OrvaneEvent(std::string_view, const OrvaneParams&, bool) {}
};

}  // namespace OrvaneCore::Analytics
