// Reports to the studio's analytics service how long each stretch of play lasted: from start-up or from
// regaining the focus until the focus is lost. Added at run time by the platform manager.
#pragma once
#include <chrono>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"

namespace OrvaneCore::Analytics {

// The request body, in the order of its JSON keys.
struct SendData {
    std::string app_id;
    std::string player_id;
    std::string milli_seconds;   // whole milliseconds, as decimal text
    std::string os_type;
    std::string version;
};

class ComManager : public Engine::Component {
public:
    static constexpr const char* OsTypeAndroid = "android";
    static constexpr const char* OsTypeIos = "ios";

    // Starts the first stretch and makes sure the installation has its player id.
    void Init(std::string_view appID, std::string_view authorizationKey);
    void SetOsType();
    // Queues the play-time report of the last stretch.
    void Send();

    // A stretch ends only when a focused game loses the focus; focus changes before Init are ignored.
    void OnApplicationFocus(bool hasFocus) override;

    const SendData& Data() const { return _sendData; }
    static std::string Body(const SendData& data);

private:
    SendData _sendData;
    std::string _appID;
    bool _initialized = false;
    bool _focused = false;
    // Measured on the steady clock: a clock change or a daylight-saving switch does not stretch a report.
    std::chrono::steady_clock::time_point StartedDatetime;
};

}  // namespace OrvaneCore::Analytics
