/*
 * Resolves the platform settings from one of two sources and rejects values that could not stand
 * in a request header. Load looks first at the path SetFile stored in the mutex-guarded TheFile;
 * when one is set, ReadFile parses and checks it, otherwise the content asset registered here is
 * loaded and its two strings pass the same check. SetFile affects only later Load calls, since
 * nothing is cached here.
 */
#include "framework/analytics/OrvanePlatformSettings.hpp"

#include <nlohmann/json.hpp>

#include <mutex>

#include "engine/content/Content.hpp"
#include "engine/content/Registration.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/Storage.hpp"

namespace OrvaneCore::Analytics {

ORVANE_REGISTER_ASSET(OrvanePlatformSettings)

namespace {

struct FileSetting {
    std::mutex mutex;
    std::string path;
};

FileSetting& TheFile() {
    static FileSetting f;
    return f;
}

// Anything that would change the meaning of a request header: line breaks and other control characters.
bool IsSingleLine(const std::string& s) {
    // Unsigned on purpose: with a signed char a UTF-8 byte such as 0xC3 would be -61, less than
    // 0x20, and accented text would be refused.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

std::shared_ptr<const OrvanePlatformSettings> ReadFile(const std::string& path) {
    auto fail = [&](const std::string& why) {
        Engine::Log::Error("Platform settings file " + path + ": " + why);
        return nullptr;
    };
    const std::optional<std::string> text = Engine::Storage::ReadFile(path);
    if (!text) return fail("cannot be read");
    // The parser's own message quotes the text around the fault, which may be the key: only the place is told.
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        return fail("not valid JSON (at byte " + std::to_string(e.byte) + ")");
    }
    if (!doc.is_object()) return fail("must be a JSON object with appId and authorizationKey");
    // Both fields start empty and neither is required, so a file holding just {} yields settings
    // with two empty strings.
    auto settings = std::make_shared<OrvanePlatformSettings>();
    for (const auto& [key, value] : doc.items()) {
        std::string* field = key == "appId" ? &settings->appId : key == "authorizationKey" ? &settings->authorizationKey : nullptr;
        // A "type" entry naming this asset is tolerated, so a copy of the asset's own JSON works
        // as the file; with another value it falls through to the unknown-field error.
        if (key == "type" && value == OrvanePlatformSettings::AssetName) continue;
        if (!field) return fail("/" + key + ": unknown field (expected appId, authorizationKey)");
        if (!value.is_string()) return fail("/" + key + ": must be a string");
        *field = value.get<std::string>();
        if (!IsSingleLine(*field)) return fail("/" + key + ": must be one line of text without control characters");
    }
    return settings;
}

}  // namespace

void OrvanePlatformSettings::Fields(Engine::FieldVisitor& v) {
    v.Field("appId", &OrvanePlatformSettings::appId);
    v.Field("authorizationKey", &OrvanePlatformSettings::authorizationKey);
}

void OrvanePlatformSettings::SetFile(const std::string& path) {
    std::lock_guard lock(TheFile().mutex);
    TheFile().path = path;
}

std::shared_ptr<const OrvanePlatformSettings> OrvanePlatformSettings::Load() {
    std::string path;
    {
        // Only the copy is made under the lock, so reading the file never blocks SetFile.
        std::lock_guard lock(TheFile().mutex);
        path = TheFile().path;
    }
    // A chosen file is final: if it fails, the result is null and the asset is not tried.
    if (!path.empty()) return ReadFile(path);
    if (!Engine::Content::HasAsset(AssetName)) return nullptr;
    auto asset = Engine::Content::LoadAsset<OrvanePlatformSettings>(AssetName);
    if (!IsSingleLine(asset->appId) || !IsSingleLine(asset->authorizationKey)) {
        Engine::Log::Error(std::string("Platform settings asset ") + AssetName +
                           ": appId and authorizationKey must be one line of text without control characters");
        return nullptr;
    }
    return asset;
}

}  // namespace OrvaneCore::Analytics
