/*
 * Measures play stretches from focus changes and queues one JSON report for each finished stretch.
 * Init fills the parts of the report that stay fixed and opens the first stretch.
 * OnApplicationFocus then either restarts the clock or stores the length in _sendData and calls
 * Send, which serialises it through Body.
 */
#include "framework/analytics/ComManager.hpp"

#include <nlohmann/json.hpp>

#include "engine/content/Registration.hpp"
#include "engine/core/Application.hpp"
#include "framework/analytics/AnalyticsOutbox.hpp"
#include "framework/analytics/DefaultValueKeys.hpp"
#include "framework/analytics/PlayerId.hpp"
#include "framework/analytics/PublisherExtension.hpp"
#include "framework/analytics/RemoteKeys.hpp"

namespace OrvaneCore::Analytics {

ORVANE_REGISTER_COMPONENT(ComManager)

void ComManager::Init(std::string_view appID, std::string_view authorizationKey) {
    _appID = std::string(appID);
    _sendData = SendData{};
    StartedDatetime = std::chrono::steady_clock::now();
    _sendData.app_id = _appID;
    SetOsType();
    _sendData.version = Engine::Application::Version();
    _sendData.player_id = PlayerId::GetOrCreate();
    AnalyticsOutbox::Start(authorizationKey);
    _initialized = true;
    // The first stretch counts as focused, so the first loss after Init ends it without a gain
    // before it.
    _focused = true;
}

void ComManager::SetOsType() { _sendData.os_type = OsTypeAndroid; }

void ComManager::OnApplicationFocus(bool hasFocus) {
    if (!_initialized) return;
    if (!PublisherExtension::GetRemoteBool(RemoteKeys::EnableComManager, DefaultValueKeys::EnableComManager)) return;
    const auto now = std::chrono::steady_clock::now();
    // A repeated notice of the same state stops here, so a stretch is not reported twice. Focus
    // gained at 10 s and lost at 75.5 s is sent as "65500".
    if (hasFocus == _focused) return;
    _focused = hasFocus;
    if (hasFocus) {
        StartedDatetime = now;
        return;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - StartedDatetime).count();
    _sendData.milli_seconds = std::to_string(ms);
    Send();
}

void ComManager::Send() { AnalyticsOutbox::Enqueue(AnalyticsOutbox::PlayTimePath, Body(_sendData)); }

std::string ComManager::Body(const SendData& data) {
    nlohmann::ordered_json j;
    j["app_id"] = data.app_id;
    j["player_id"] = data.player_id;
    j["milli_seconds"] = data.milli_seconds;
    j["os_type"] = data.os_type;
    j["version"] = data.version;
    // Bytes that are not valid UTF-8 are replaced, where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace OrvaneCore::Analytics
