/*
 * Holds one process-wide loading flag and the event that announces its changes.
 */
#include "framework/presentation/loading/LoadingStateHandler.hpp"

#include <atomic>

namespace OrvaneCore::LoadingScreenSystems {

namespace {
std::atomic<bool> g_inLoadingScreen{false};
}

bool LoadingStateHandler::InLoadingScreen() { return g_inLoadingScreen.load(); }
// Changes the flag silently; listeners hear of it only through ChangeLoadingStatus.
void LoadingStateHandler::SetInLoadingScreen(bool value) { g_inLoadingScreen.store(value); }

void LoadingStateHandler::ChangeLoadingStatus(bool isLoading) {
    // Stored before the raise, so a listener that asks InLoadingScreen gets the new value.
    SetInLoadingScreen(isLoading);
    OnLoadingStatusChanged().Raise(isLoading);
}

Engine::EventList<bool>& LoadingStateHandler::OnLoadingStatusChanged() {
    static Engine::EventList<bool> event;
    return event;
}

}  // namespace OrvaneCore::LoadingScreenSystems
