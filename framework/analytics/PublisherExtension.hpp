// Typed reads of the publisher's remote configuration. The first answer for each key is kept while the
// same publisher service is active (in the game: the whole run), so a value never changes under the game's
// feet once read; installing another service (as tests do) starts the caches afresh.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace OrvaneCore::Analytics {

class PublisherExtension {
public:
    // The configured value, or `defaultValue` when the publisher has none; an empty key is never asked
    // for and never cached. Safe to call from any thread.
    static std::string GetRemoteString(std::string_view key, std::string_view defaultValue);
    static float GetRemoteFloat(std::string_view key, float defaultValue);
    static int GetRemoteInt(std::string_view key, int defaultValue);
    static std::int64_t GetRemoteLong(std::string_view key, std::int64_t defaultValue);
    static bool GetRemoteBool(std::string_view key, bool defaultValue);
};

}  // namespace OrvaneCore::Analytics
