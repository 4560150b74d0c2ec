/*
 * Reads the settings on Awake, keeps the id and key in its fields and hands both to the reporters
 * it adds. Local flags, and for the event reporter also a remote switch, decide which ones are
 * added; without settings neither is.
 */
#include "framework/analytics/OrvanePlatformManager.hpp"

#include <algorithm>
#include <cctype>

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/services/Log.hpp"
#include "framework/analytics/ComManager.hpp"
#include "framework/analytics/DefaultValueKeys.hpp"
#include "framework/analytics/OrvaneAnalyticsManager.hpp"
#include "framework/analytics/OrvanePlatformSettings.hpp"
#include "framework/analytics/PublisherExtension.hpp"
#include "framework/analytics/RemoteKeys.hpp"

namespace OrvaneCore::Analytics {

ORVANE_REGISTER_COMPONENT(OrvanePlatformManager)

namespace {
bool IsNullOrWhiteSpace(const std::string& s) {
    // True for an empty string too, since all_of holds over an empty range. Taking unsigned char
    // keeps bytes above 127 from reaching isspace as negative values, which it does not allow.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

void OrvanePlatformManager::Fields(Engine::FieldVisitor& v) {
    v.Field("canAddComManager", &OrvanePlatformManager::canAddComManager);
    v.Field("canAddAnalytics", &OrvanePlatformManager::canAddAnalytics);
}

bool OrvanePlatformManager::EnableOrvanePlatformEvents() const {
    return PublisherExtension::GetRemoteBool(RemoteKeys::EnableOrvanePlatformEvents, DefaultValueKeys::EnableAnalytics);
}

void OrvanePlatformManager::Construct() { MakeSingleton<OrvanePlatformManager>(); }

void OrvanePlatformManager::Awake() {
    const auto settings = OrvanePlatformSettings::Load();
    if (!settings) {
        Engine::Log::Error("Platform settings is null");
        return;
    }
    // A blank id or key is only logged; the reporters are still started with it.
    if (IsNullOrWhiteSpace(settings->AppID())) Engine::Log::Warning("Platform settings AppID is null or whitespace");
    if (IsNullOrWhiteSpace(settings->AuthorizationKey()))
        Engine::Log::Warning("Platform settings AuthorizationKey is null or whitespace");
    AppID = settings->AppID();
    AuthorizationKey = settings->AuthorizationKey();
    if (canAddComManager) gameObject().AddComponent<ComManager>().Init(AppID, AuthorizationKey);
    // The local flag is tested first, so the remote switch is not asked when that flag is off.
    if (canAddAnalytics && EnableOrvanePlatformEvents())
        gameObject().AddComponent<OrvaneAnalyticsManager>().Init(AppID, AuthorizationKey);
}

}  // namespace OrvaneCore::Analytics
