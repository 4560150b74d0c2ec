/*
 * Supplies remote configuration values from local JSON files and records level and rewarded-advert
 * events as JSON lines in the data folder. Active returns the installed service if there is one,
 * otherwise a LocalPublisherService built on demand from the content file and an optional override
 * file. The files are read once, in the constructor; the getters then look keys up in the merged
 * map. Changing a file path discards the built service, so the next Active call reads again. One
 * mutex guards the shared service state and a separate one the event file.
 */
#include "engine/services/PublisherService.hpp"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>

#include "engine/content/Content.hpp"
#include "engine/services/JsonNumbers.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/Storage.hpp"

namespace Engine {
namespace {

using RemoteValue = LocalPublisherService::RemoteValue;

// Collects the plain values of a flat JSON object from the parser's events. A fractional number is read
// from its own text straight to float, so a configured "1.1" is exactly 1.1f; nested values, nulls and
// numbers beyond float's range are noted as skipped.
class FlatConfigReader {
public:
    std::map<std::string, RemoteValue, std::less<>> values;
    std::vector<std::string> skipped;

    // Tells an object at the top level apart from any other document once parsing has ended.
    bool WasObject() const { return _sawObject; }

    bool null() { return Skip(); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(nlohmann::json::number_integer_t v) { return Put(std::int64_t{v}); }
    bool number_unsigned(nlohmann::json::number_unsigned_t v) {
        // Too large for int64, so kept as a float: 18446744073709551615 becomes about 1.8e19.
        // GetRemoteFloat can return it, while the int and long getters give their default.
        if (v > static_cast<std::uint64_t>(INT64_MAX)) return Put(static_cast<float>(v));
        return Put(static_cast<std::int64_t>(v));
    }
    // The double the parser offers is ignored, because rounding first to double and then to float
    // can give a different float. Text such as 1e39 fits a double but becomes infinity here, so
    // its key is skipped.
    bool number_float(nlohmann::json::number_float_t, const std::string& text) {
        const float f = std::strtof(text.c_str(), nullptr);
        return std::isfinite(f) ? Put(f) : Skip();
    }
    bool string(std::string& v) { return Put(std::move(v)); }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k) {
        // Keys of nested objects are ignored, so _key stays the name of the top-level entry.
        if (_depth == 1) _key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) { return false; }

private:
    // Stores a value only at depth 1. For {"a":1,"b":{"c":2}}, a is stored at depth 1; b is
    // skipped when its object opens, and the 2 arrives at depth 2 and is dropped. A repeated key
    // keeps its last value. Returning false makes the parser stop.
    bool Put(RemoteValue v) {
        if (_depth == 1) values[_key] = std::move(v);
        return _depth >= 1;   // a bare value at the top is not a configuration
    }
    bool Skip() {
        if (_depth == 1) {
            // If the key occurred earlier with a usable value, that value goes too, so the last
            // occurrence decides here as well.
            values.erase(_key);
            skipped.push_back(_key);
        }
        return _depth >= 1;
    }
    // Depth 0 accepts only an object. A container at depth 1 is the value of a key, so that key is
    // skipped, but its contents are still parsed to check the syntax.
    bool Open(bool isObject) {
        if (_depth == 0) {
            if (!isObject) return false;
            _sawObject = true;
        } else if (_depth == 1) {
            Skip();
        }
        if (++_depth > 256) return false;   // refuse absurd nesting rather than keep going
        return true;
    }
    bool Close() {
        --_depth;
        return true;
    }

    int _depth = 0;
    bool _sawObject = false;
    std::string _key;
};

struct ServiceState {
    std::mutex mutex;
    // Takes precedence over `shipped` while it is set.
    std::shared_ptr<IPublisherService> installed;   // set by SetActive
    std::shared_ptr<IPublisherService> shipped;     // made on demand
    std::string contentFile;   // empty: remote_config.json in the content folder
    std::string overrideFile;
    // Atomic so that Generation can read it without the mutex.
    std::atomic<std::uint64_t> generation{0};
    PublisherService::RewardedScreen rewardedScreen;
    std::uint64_t rewardedScreenId = 0;   // which registration the screen belongs to
};

ServiceState& State() {
    static ServiceState s;
    return s;
}

// The caller holds the state's mutex.
std::string ContentFileLocked(const ServiceState& s) {
    return s.contentFile.empty() ? (Content::Root() / "remote_config.json").string() : s.contentFile;
}

std::mutex& EventsMutex() {
    static std::mutex m;
    return m;
}

std::string UtcNow();

// Appends one event line, stamped with the time; a failed write is logged.
void AppendEventLine(std::string_view name, nlohmann::ordered_json line) {
    // The time is added last, and ordered_json keeps insertion order, so each line starts with the
    // event name.
    line["time"] = UtcNow();
    std::lock_guard lock(EventsMutex());
    auto result = Storage::AppendToFile(LocalPublisherService::EventsFilePath(), line.dump() + "\n",
                                        LocalPublisherService::EventsFileLimit);
    if (!result) Log::Error("Publisher event " + std::string(name) + " not recorded: " + result.error);
}

void AppendRewardedEvent(std::string_view name, std::string_view placement) {
    nlohmann::ordered_json line;
    line["event"] = name;
    line["placement"] = placement;
    AppendEventLine(name, std::move(line));
}

std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // gmtime_r fills a local struct; plain gmtime returns shared storage that another thread could
    // overwrite.
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// A whole number held by a float, if it is one and fits T.
template <class T>
std::optional<T> WholeNumber(float f) {
    if (!std::isfinite(f) || std::trunc(f) != f) return std::nullopt;
    // Compare in double: the limits of T are exact there for the types used here (or round outward).
    const double d = f;
    // The upper limit is written as minus the minimum because that is a power of two and exact.
    // For int the range is -2147483648 up to but excluding 2147483648. For int64 the maximum
    // itself would round up to 2^63 in double, so the test has to be "not below 2^63". Without it
    // the cast below could be undefined.
    if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d >= -static_cast<double>(std::numeric_limits<T>::min()))
        return std::nullopt;
    return static_cast<T>(f);
}

}  // namespace

// The order decides priority: the override file is read second and replaces values from the
// content file. An empty override path means there is none.
LocalPublisherService::LocalPublisherService(const std::string& contentFile, const std::string& overrideFile) {
    ReadFileInto(contentFile, false);
    if (!overrideFile.empty()) ReadFileInto(overrideFile, true);
}

void LocalPublisherService::ReadFileInto(const std::string& file, bool missingIsError) {
    if (!Storage::Exists(file)) {
        const std::string msg = "Remote configuration file " + file + " not found; its values are not used";
        // A missing override is an error because its path was set explicitly; a missing content
        // file only gives a warning.
        if (missingIsError) Log::Error(msg); else Log::Warning(msg);
        return;
    }
    std::optional<std::string> text = Storage::ReadFile(file);
    if (!text) {
        Log::Error("Remote configuration file " + file + " cannot be read; ignored");
        return;
    }
    std::string_view view = *text;
    if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
    // A number beyond any float's range becomes null: that key is skipped, not the whole file.
    const std::optional<std::string> withoutOverflows = JsonNumbers::WithOverflowsAsNull(view);
    if (withoutOverflows) view = *withoutOverflows;
    FlatConfigReader reader;
    // Values are merged only after the whole text has parsed, so a file with a syntax error near
    // its end contributes nothing.
    if (!nlohmann::json::sax_parse(view.begin(), view.end(), &reader) || !reader.WasObject()) {
        Log::Error("Remote configuration file " + file + " is not a valid JSON object in UTF-8; ignored");
        return;
    }
    if (!reader.skipped.empty()) {
        std::string keys;
        for (const auto& k : reader.skipped) keys += (keys.empty() ? "" : ", ") + k;
        Log::Warning("Remote configuration file " + file + ": keys without a plain value ignored: " + keys);
    }
    auto& read = reader.values;
    // Merges key by key: {"a":1,"b":2} followed by an override {"b":3} gives a=1 and b=3. A key
    // skipped in the override, for example a null, keeps its earlier value.
    for (auto& [key, value] : read) _values[key] = std::move(value);
}

// The pointer refers into _values, so it must not be kept across a change to the map.
const LocalPublisherService::RemoteValue* LocalPublisherService::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

std::string LocalPublisherService::GetRemoteString(std::string_view key, std::string_view defaultValue) {
    if (const RemoteValue* v = Find(key))
        if (const auto* s = std::get_if<std::string>(v)) return *s;
    return std::string(defaultValue);
}

float LocalPublisherService::GetRemoteFloat(std::string_view key, float defaultValue) {
    const RemoteValue* v = Find(key);
    if (v == nullptr) return defaultValue;
    if (const auto* f = std::get_if<float>(v)) return std::isfinite(*f) ? *f : defaultValue;
    // Integers beyond 2^24 may be rounded: 16777217 becomes 16777216.
    if (const auto* i = std::get_if<std::int64_t>(v)) return static_cast<float>(*i);
    return defaultValue;
}

// Accepts integers and whole floats within int's range: 5 and 5.0 both give 5, while 5.5 and
// 3000000000 give the default.
int LocalPublisherService::GetRemoteInt(std::string_view key, int defaultValue) {
    const RemoteValue* v = Find(key);
    if (v == nullptr) return defaultValue;
    if (const auto* i = std::get_if<std::int64_t>(v)) {
        if (*i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max())
            return static_cast<int>(*i);
        return defaultValue;
    }
    if (const auto* f = std::get_if<float>(v)) return WholeNumber<int>(*f).value_or(defaultValue);
    return defaultValue;
}

// Only JSON true and false count; 1 or "true" gives the default.
bool LocalPublisherService::GetRemoteBool(std::string_view key, bool defaultValue) {
    if (const RemoteValue* v = Find(key))
        if (const auto* b = std::get_if<bool>(v)) return *b;
    return defaultValue;
}

std::int64_t LocalPublisherService::GetRemoteLong(std::string_view key, std::int64_t defaultValue) {
    const RemoteValue* v = Find(key);
    if (v == nullptr) return defaultValue;
    if (const auto* i = std::get_if<std::int64_t>(v)) return *i;
    if (const auto* f = std::get_if<float>(v)) return WholeNumber<std::int64_t>(*f).value_or(defaultValue);
    return defaultValue;
}

void LocalPublisherService::LevelStarted(int levelNumber) { AppendEvent("level_started", levelNumber); }
void LocalPublisherService::LevelCompleted(int levelNumber) { AppendEvent("level_completed", levelNumber); }
void LocalPublisherService::LevelFailed(int levelNumber) { AppendEvent("level_failed", levelNumber); }

std::string LocalPublisherService::EventsFilePath() {
    return Storage::PersistentDataPath() + "/publisher_events.jsonl";
}

void LocalPublisherService::AppendEvent(std::string_view name, int levelNumber) {
    nlohmann::ordered_json line;
    line["event"] = name;
    line["level"] = levelNumber;
    AppendEventLine(name, std::move(line));
}

// The base version has no adverts: it reports Unavailable before returning, and an empty callback
// is allowed.
void IPublisherService::ShowRewarded(std::string_view, RewardedDone onDone) {
    if (onDone) onDone(RewardedResult::Unavailable);
}

void LocalPublisherService::ShowRewarded(std::string_view placement, RewardedDone onDone) {
    PublisherService::RewardedScreen screen;
    {
        ServiceState& s = State();
        std::lock_guard lock(s.mutex);
        // The screen is copied under the mutex and called after its release, so it can call back
        // into PublisherService without deadlocking.
        screen = s.rewardedScreen;
    }
    const std::string where(placement);
    // Captures its own copies of the placement and callback, as it may run after this call has
    // returned. That also leaves onDone usable below when the screen declines.
    auto finished = [where, onDone](RewardedResult result) {
        AppendRewardedEvent(result == RewardedResult::Completed ? "rewarded_completed" : "rewarded_skipped", where);
        if (onDone) onDone(result);
    };
    // A screen ends its advert later, never inside this call, so "shown" is recorded before the end.
    if (screen && screen(where, std::move(finished))) {
        AppendRewardedEvent("rewarded_shown", where);
        return;
    }
    // Reached when no screen is registered or the screen returned false.
    AppendRewardedEvent("rewarded_unavailable", where);
    if (onDone) onDone(RewardedResult::Unavailable);
}

namespace PublisherService {

std::shared_ptr<IPublisherService> Active() {
    ServiceState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.installed) return s.installed;
    // Built while the mutex is held, so threads that arrive together share one instance and the
    // files are read once.
    if (!s.shipped) s.shipped = std::make_shared<LocalPublisherService>(ContentFileLocked(s), s.overrideFile);
    return s.shipped;
}

// Passing null removes the installed service, and Active falls back to the shipped one. Holders of
// the earlier pointer keep that object alive.
void SetActive(std::shared_ptr<IPublisherService> service) {
    ServiceState& s = State();
    std::lock_guard lock(s.mutex);
    s.installed = std::move(service);
    // Each setter that can change what Active returns raises the number, so a caller can compare
    // it with a remembered one to notice that its values may be out of date.
    ++s.generation;
}

std::uint64_t Generation() { return State().generation.load(); }

void SetRemoteConfigFile(const std::string& path) {
    ServiceState& s = State();
    std::lock_guard lock(s.mutex);
    s.overrideFile = path;
    // Dropped rather than rebuilt here; the next Active call without an installed service reads
    // the new path.
    s.shipped.reset();
    ++s.generation;
}

void SetContentRemoteConfigFile(const std::string& path) {
    ServiceState& s = State();
    std::lock_guard lock(s.mutex);
    s.contentFile = path;
    s.shipped.reset();
    ++s.generation;
}

std::string ContentRemoteConfigFile() {
    ServiceState& s = State();
    std::lock_guard lock(s.mutex);
    return ContentFileLocked(s);
}

Connection SetRewardedScreen(RewardedScreen screen) {
    ServiceState& s = State();
    std::lock_guard lock(s.mutex);
    s.rewardedScreen = std::move(screen);
    // If screen A gets id 1 and screen B then gets 2, ending A's connection compares 2 with 1 and
    // leaves B in place.
    const std::uint64_t id = ++s.rewardedScreenId;
    // Only the registration still in place is removed: a screen that replaced this one stays.
    return Connection([id] {
        ServiceState& state = State();
        std::lock_guard lock(state.mutex);
        if (state.rewardedScreenId == id) state.rewardedScreen = nullptr;
    });
}

}  // namespace PublisherService

}  // namespace Engine
