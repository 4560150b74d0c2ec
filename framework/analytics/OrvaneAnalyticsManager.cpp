/*
 * Ties the event recorder to the component's life: Init prepares the recorder and the outbox and
 * starts the loop, and quitting flushes what is still open.
 */
#include "framework/analytics/OrvaneAnalyticsManager.hpp"

#include "engine/content/Registration.hpp"
#include "framework/analytics/AnalyticsOutbox.hpp"
#include "framework/analytics/OrvaneInGameEventManager.hpp"

namespace OrvaneCore::Analytics {

ORVANE_REGISTER_COMPONENT(OrvaneAnalyticsManager)

void OrvaneAnalyticsManager::Init(std::string_view appID, std::string_view authorizationKey) {
    // Set before the loop starts, so its first batch already carries the id.
    OrvaneInGameEventManager::SetAppId(appID);
    AnalyticsOutbox::Start(authorizationKey);
    StartRoutine(SendLoop());
}

Engine::Routine OrvaneAnalyticsManager::SendLoop() {
    // The flag is read between waits, so an idle loop ends up to about a second after it is set.
    while (!OrvaneInGameEventManager::ShouldStop()) {
        if (OrvaneInGameEventManager::LoopQueues())
            co_await Engine::WaitForSecondsRealtime{1.0f};
        else
            co_await Engine::NextFrame{};
    }
}

void OrvaneAnalyticsManager::OnApplicationQuit() {
    OrvaneInGameEventManager::ForceAllEventsToFinish("OnApplicationQuit", "From ComManager");
}

}  // namespace OrvaneCore::Analytics
