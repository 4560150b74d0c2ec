/*
 * Keeps preferences in one in-memory map guarded by one mutex and backed by a JSON file. Calls
 * that touch the map take the mutex first; all but Load then run EnsureCurrent, which loads the
 * file on first use or after the data folder has changed. Setters and deletions only change the
 * map and mark it dirty; the file is written by Save, or by EnsureCurrent before it leaves a
 * folder with unsaved changes. Helpers ending in Locked expect the caller to hold the mutex, which
 * is not recursive.
 */
#include "engine/services/Prefs.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/services/JsonNumbers.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/Storage.hpp"

namespace Engine {
namespace {

// Floats parsed straight to float (not through double) so every stored float reads back bit for bit.
using PrefsJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

constexpr const char* kFileName = "/prefs.json";

struct Store {
    std::mutex mutex;
    ValueMap values;
    std::string folder;       // the data folder `values` belong to
    bool loaded = false;
    bool dirty = false;       // changes not yet written
    bool keepFile = false;    // an unreadable file could not be moved aside: never write over it
};

Store& TheStore() {
    static Store s;
    return s;
}

std::string FileIn(const std::string& folder) { return folder + kFileName; }

// The kind of a value survives the round trip because whole floats are written with a decimal
// point: 2.0f becomes 2.0 and reads back as a float, while the int 2 stays 2.
std::string Serialize(const ValueMap& values) {
    PrefsJson doc = PrefsJson::object();
    for (const auto& [key, value] : values) {
        // The key is captured through a pointer because C++17 lambdas cannot capture a structured
        // binding.
        std::visit([&, k = &key](const auto& v) { doc[*k] = v; }, value);
    }
    // With the replace handler, invalid UTF-8 in a string is substituted; the default handler
    // would throw.
    return doc.dump(2, ' ', false, PrefsJson::error_handler_t::replace) + "\n";
}

// Parses a prefs file; false when it is not a JSON object. Entries of other kinds are reported in `dropped`.
bool Parse(std::string_view text, ValueMap& out, std::vector<std::string>* dropped) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // A number beyond any float's range becomes null: that entry is dropped, not the whole file.
    const std::optional<std::string> withoutOverflows = JsonNumbers::WithOverflowsAsNull(text);
    if (withoutOverflows) text = *withoutOverflows;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    PrefsJson doc = PrefsJson::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    out.clear();
    for (const auto& [key, v] : doc.items()) {
        if (v.is_number_integer()) {
            // Clamping keeps huge unsigned numbers from wrapping: 18446744073709551615 would
            // convert to -1 and pass the int check below, but as INT64_MAX it fails that check and
            // is dropped.
            const std::int64_t i = v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX
                                       ? INT64_MAX
                                       : v.get<std::int64_t>();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
                out.emplace(key, static_cast<int>(i));
                continue;
            }
        } else if (v.is_number_float()) {
            const float f = v.get<float>();
            if (std::isfinite(f)) {
                out.emplace(key, f);
                continue;
            }
        } else if (v.is_string()) {
            out.emplace(key, v.get<std::string>());
            continue;
        }
        // Reached by booleans, nulls, arrays, objects and integers outside int's range, such as
        // 3000000000.
        if (dropped) dropped->push_back(key);
    }
    return true;
}

bool SaveLocked(Store& s) {
    const std::string path = FileIn(s.folder);
    if (s.keepFile) {
        Log::Error("Preferences not saved: " + path + " could not be read or moved aside, so it is kept as it is");
        return false;
    }
    const std::string text = Serialize(s.values);
    const ValueMap& expected = s.values;
    // The callback accepts the bytes only if they parse back to exactly the map in memory, with
    // the same keys, kinds and values.
    auto result = Storage::WriteFileAtomic(path, text, [&expected](std::string_view bytes) {
        ValueMap back;
        return Parse(bytes, back, nullptr) && back == expected;
    });
    if (!result) {
        Log::Error("Preferences not saved: " + result.error);
        return false;
    }
    // Cleared only after a successful write, so a failed save still counts as unsaved when the
    // folder changes.
    s.dirty = false;
    return true;
}

void LoadLocked(Store& s) {
    s.values.clear();
    s.dirty = false;
    s.keepFile = false;
    // Set before the early returns, so that a missing or unreadable file is not tried again on
    // every access.
    s.loaded = true;
    const std::string path = FileIn(s.folder);
    if (!Storage::Exists(path)) return;

    std::optional<std::string> text = Storage::ReadFile(path);
    std::vector<std::string> dropped;
    if (text && Parse(*text, s.values, &dropped)) {
        if (!dropped.empty()) {
            std::string keys;
            for (const auto& k : dropped) keys += (keys.empty() ? "" : ", ") + k;
            Log::Warning("Preferences in " + path + " with values of an unknown kind were skipped: " + keys);
            // The next save writes only the entries that were kept, so the full original text is
            // copied aside first.
            Storage::CopyAside(path, *text, "invalid-entries");
        }
        return;
    }
    s.values.clear();
    const char* why = text ? "not a JSON object" : "cannot be read";
    if (auto aside = Storage::MoveAside(path, "corrupt")) {
        Log::Error("Preferences file " + path + " " + why + "; moved aside to " + *aside + ", starting empty");
    } else {
        // Blocks SaveLocked until the next load resets the flag.
        s.keepFile = true;
        Log::Error("Preferences file " + path + " " + why + " and could not be moved aside; starting empty");
    }
}

// Brings the store in line with the current data folder. Caller holds the mutex.
void EnsureCurrent(Store& s) {
    std::string folder = Storage::PersistentDataPath();
    if (s.loaded && folder == s.folder) return;
    if (s.loaded && s.dirty) {
        if (Storage::Exists(s.folder)) {
            SaveLocked(s);
        } else {
            Log::Warning("Unsaved preferences for the removed folder " + s.folder + " were dropped");
        }
    }
    // The order matters: SaveLocked above builds its path from the old folder, and LoadLocked
    // below reads from the new one.
    s.folder = std::move(folder);
    LoadLocked(s);
}

// The kind must match exactly: an int 3 read as a float gives the default, not 3.0f.
template <class T>
T Get(std::string_view key, T defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureCurrent(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

// Replacing a value may also change its kind. The store becomes dirty even if the new value equals
// the old one.
void Set(std::string_view key, Value value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureCurrent(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    s.dirty = true;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }

float Prefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
void Prefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no form for it; storing it would make every later Save() fail.
        Log::Warning("Preference \"" + std::string(key) + "\" not changed: the value is not a finite number");
        return;
    }
    Set(key, value);
}

// Returns a copy made under the mutex, since another thread may change the stored string once it
// is released.
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureCurrent(s);
    auto it = s.values.find(key);
    if (it != s.values.end())
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureCurrent(s);
    return s.values.find(key) != s.values.end();
}

// Deleting an absent key leaves the store as it was, without marking it dirty.
void Prefs::DeleteKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureCurrent(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Prefs::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureCurrent(s);
    s.values.clear();
    s.dirty = true;
}

// Writes even when nothing is dirty.
bool Prefs::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureCurrent(s);
    return SaveLocked(s);
}

// Sets the folder directly instead of calling EnsureCurrent, which would return early for an
// unchanged folder and save pending changes for a changed one.
void Prefs::Load() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.folder = Storage::PersistentDataPath();
    LoadLocked(s);
}

std::string Prefs::FilePath() { return FileIn(Storage::PersistentDataPath()); }

}  // namespace Engine
