// Whether a loading screen is up, for code that must ignore input meanwhile.
#pragma once
#include "engine/core/Events.hpp"

namespace OrvaneCore::LoadingScreenSystems {

class LoadingStateHandler {
public:
    static bool InLoadingScreen();
    static void SetInLoadingScreen(bool value);
    // Sets the flag, then announces it.
    static void ChangeLoadingStatus(bool isLoading);
    static Engine::EventList<bool>& OnLoadingStatusChanged();
};

}  // namespace OrvaneCore::LoadingScreenSystems
