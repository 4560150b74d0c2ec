/*
 * Passes level events to two receivers, the active publisher service and the studio's in-game
 * event manager, and stores the level number first. The publisher is skipped when no service is
 * active, while the preference and the studio's event still go through. Adverts go to the service
 * alone, and the remote switches are read through PublisherExtension, which caches them.
 */
#include "framework/analytics/PublisherEvents.hpp"

#include "engine/services/Prefs.hpp"
#include "engine/services/PublisherService.hpp"
#include "framework/analytics/DefaultValueKeys.hpp"
#include "framework/analytics/OrvaneInGameEventManager.hpp"
#include "framework/analytics/PublisherExtension.hpp"
#include "framework/analytics/RemoteKeys.hpp"

namespace OrvaneCore::Analytics {

void PublisherEvents::LevelStarted(int levelIndex) {
    // Written before either receiver is called, so code they run already reads the new number
    // under CurrentLevelKey.
    Engine::Prefs::SetInt(CurrentLevelKey, levelIndex);
    if (auto service = Engine::PublisherService::Active()) service->LevelStarted(levelIndex);
    OrvaneInGameEventManager::LevelStarted();
}

void PublisherEvents::LevelCompleted(int levelIndex) {
    Engine::Prefs::SetInt(CurrentLevelKey, levelIndex);
    if (auto service = Engine::PublisherService::Active()) service->LevelCompleted(levelIndex);
    OrvaneInGameEventManager::LevelCompleted();
}

void PublisherEvents::LevelFailed(int levelIndex) {
    Engine::Prefs::SetInt(CurrentLevelKey, levelIndex);
    // The studio's event is recorded before the publisher hears of it, as the studio has always done.
    OrvaneInGameEventManager::LevelFailed();
    if (auto service = Engine::PublisherService::Active()) service->LevelFailed(levelIndex);
}

void PublisherEvents::ShowRewarded(std::string_view offerName, Engine::RewardedDone onDone) {
    // The callback is moved only on the branch that has a service, so the other branch can still
    // call it. That branch answers Unavailable before returning, so a caller must be ready for
    // onDone to run inside this call.
    if (auto service = Engine::PublisherService::Active()) service->ShowRewarded(offerName, std::move(onDone));
    else if (onDone) onDone(Engine::RewardedResult::Unavailable);
}

// The default is passed along with the key and comes back when the publisher has no value for it.
int PublisherEvents::ReviewShowLevelNumber() {
    return PublisherExtension::GetRemoteInt(RemoteKeys::StoreReviewShowLevelNumber, DefaultValueKeys::StoreReviewShowLevelNumber);
}

bool PublisherEvents::EnableInterAdOnNextButtonClicked() {
    return PublisherExtension::GetRemoteBool(RemoteKeys::EnableInterAdOnNextLevelButtonClicked,
                                             DefaultValueKeys::EnableInterAdOnNextLevelButtonClicked);
}

bool PublisherEvents::EnableInterAdOnLevelCompleted() {
    return PublisherExtension::GetRemoteBool(RemoteKeys::EnableInterAdOnLevelCompleted, DefaultValueKeys::EnableInterAdOnLevelCompleted);
}

int PublisherEvents::InterAdStartLevelNumber() {
    return PublisherExtension::GetRemoteInt(RemoteKeys::InterAdStartLevelNumber, DefaultValueKeys::InterAdStartLevelNumber);
}

}  // namespace OrvaneCore::Analytics
