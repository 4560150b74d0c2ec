// Runs the studio event recorder's send loop across frames, and sends the open spanning events at quit.
// Added at run time by the platform manager.
#pragma once
#include <string_view>

#include "engine/core/Component.hpp"

namespace OrvaneCore::Analytics {

class OrvaneAnalyticsManager : public Engine::Component {
public:
    // Sets the application id and the key, and starts the send loop on this component.
    void Init(std::string_view appID, std::string_view authorizationKey);
    void OnApplicationQuit() override;

private:
    // While events keep coming it looks again at the end of each frame; when idle, once a second.
    Engine::Routine SendLoop();
};

}  // namespace OrvaneCore::Analytics
