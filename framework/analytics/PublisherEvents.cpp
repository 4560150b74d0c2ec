#include "framework/analytics/PublisherEvents.hpp"

#include "engine/services/Prefs.hpp"
#include "engine/services/PublisherService.hpp"

namespace OrvaneCore::Analytics {

// The studio's own event queue joins these reports once it is part of the game.

void PublisherEvents::LevelStarted(int levelIndex) {
    Engine::Prefs::SetInt(CurrentLevelKey, levelIndex);
    if (auto service = Engine::PublisherService::Active()) service->LevelStarted(levelIndex);
}

void PublisherEvents::LevelCompleted(int levelIndex) {
    Engine::Prefs::SetInt(CurrentLevelKey, levelIndex);
    if (auto service = Engine::PublisherService::Active()) service->LevelCompleted(levelIndex);
}

void PublisherEvents::LevelFailed(int levelIndex) {
    Engine::Prefs::SetInt(CurrentLevelKey, levelIndex);
    if (auto service = Engine::PublisherService::Active()) service->LevelFailed(levelIndex);
}

void PublisherEvents::ShowRewarded(std::string_view offerName, Engine::RewardedDone onDone) {
    if (auto service = Engine::PublisherService::Active()) service->ShowRewarded(offerName, std::move(onDone));
    else if (onDone) onDone(Engine::RewardedResult::Unavailable);
}

}  // namespace OrvaneCore::Analytics
