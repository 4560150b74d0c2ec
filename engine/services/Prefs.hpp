// The key-value preference store (switches, counters, the player id), kept in "prefs.json" in the data
// folder. Values change in memory at once; Save() makes them durable. Safe to use from any thread.
#pragma once
#include <string>
#include <string_view>

namespace Engine {

class Prefs {
public:
    // Each key holds one value of one kind; reading it as another kind gives the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every value to the file (atomically). Returns false, and logs, when the write failed; the
    // values stay in memory and the next Save() tries again.
    static bool Save();

    // Re-reads the file, dropping changes not yet saved. The store also reloads by itself on first use
    // and whenever the data folder changes (unsaved changes are first written to the old folder).
    static void Load();

    static std::string FilePath();   // "<data folder>/prefs.json"
};

}  // namespace Engine
