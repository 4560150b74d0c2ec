// The studio platform's settings: the application id and the authorization key of the studio's analytics
// service. The shipped asset holds no real key; a build or a developer supplies the settings file.
#pragma once
#include <memory>
#include <string>

#include "engine/content/Asset.hpp"
#include "engine/content/Fields.hpp"

namespace OrvaneCore::Analytics {

class OrvanePlatformSettings : public Engine::Asset {
public:
    static constexpr const char* AssetName = "OrvanePlatformSettings";

    static void Fields(Engine::FieldVisitor& v);

    const std::string& AppID() const { return appId; }
    const std::string& AuthorizationKey() const { return authorizationKey; }

    // The settings in use: the file given to SetFile when there is one, else the content asset; nothing
    // when neither exists or the file is unusable (logged with the file and field at fault; the key's
    // value is never repeated in a message).
    static std::shared_ptr<const OrvanePlatformSettings> Load();

    // A JSON file with the asset's fields (appId, authorizationKey) that replaces the asset; empty: none.
    static void SetFile(const std::string& path);

    std::string appId;
    std::string authorizationKey;
};

}  // namespace OrvaneCore::Analytics
