// The publisher's service as the game sees it: level events, rewarded adverts and typed remote-configuration
// values. The shipped service records events in "publisher_events.jsonl" in the data folder, plays rewarded
// adverts on a stand-in screen the interface registers, and reads remote values from
// content/remote_config.json, overridden key by key by the file given with --remote-config.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Events.hpp"

namespace Engine {

// How a rewarded advert ended. Only Completed earns the reward.
enum class RewardedResult { Completed, Skipped, Unavailable };
using RewardedDone = std::function<void(RewardedResult)>;

class IPublisherService {
public:
    virtual ~IPublisherService() = default;

    // The configured value of the key, or `defaultValue` when the key is not configured or holds a value
    // of another kind. Float reads accept any number; integer reads accept whole numbers in range.
    virtual std::string GetRemoteString(std::string_view key, std::string_view defaultValue) = 0;
    virtual float GetRemoteFloat(std::string_view key, float defaultValue) = 0;
    virtual int GetRemoteInt(std::string_view key, int defaultValue) = 0;
    virtual bool GetRemoteBool(std::string_view key, bool defaultValue) = 0;
    virtual std::int64_t GetRemoteLong(std::string_view key, std::int64_t defaultValue) = 0;

    virtual void LevelStarted(int levelNumber) = 0;
    virtual void LevelCompleted(int levelNumber) = 0;
    virtual void LevelFailed(int levelNumber) = 0;

    // Plays the rewarded advert of `placement`. `onDone` runs once, on the main thread, when the advert has
    // ended; when none can be shown it runs before the call returns, with Unavailable. A service without
    // adverts has none.
    virtual void ShowRewarded(std::string_view placement, RewardedDone onDone);
};

// The shipped service. Remote values are read once, when it is made.
class LocalPublisherService final : public IPublisherService {
public:
    // A remote value as read from a file: whole numbers, other numbers, booleans and strings. Values of
    // other kinds (null, lists, objects) are kept out, so reads of them give the default.
    using RemoteValue = std::variant<std::int64_t, float, bool, std::string>;

    // `contentFile` is the shipped configuration (a missing one is a warning); `overrideFile`, when not
    // empty, is read after it and wins key by key (a missing one is an error). A file that is not a flat
    // JSON object is logged, naming the file, and ignored.
    LocalPublisherService(const std::string& contentFile, const std::string& overrideFile);

    std::string GetRemoteString(std::string_view key, std::string_view defaultValue) override;
    float GetRemoteFloat(std::string_view key, float defaultValue) override;
    int GetRemoteInt(std::string_view key, int defaultValue) override;
    bool GetRemoteBool(std::string_view key, bool defaultValue) override;
    std::int64_t GetRemoteLong(std::string_view key, std::int64_t defaultValue) override;

    // Each appends {"event":…,"level":N,"time":"<UTC>"} as one line; a failed write is logged. The file
    // is rotated at EventsFileLimit bytes: the older events move to "<file>.1", replacing earlier ones.
    void LevelStarted(int levelNumber) override;
    void LevelCompleted(int levelNumber) override;
    void LevelFailed(int levelNumber) override;

    // Plays the advert on the registered stand-in screen (PublisherService::SetRewardedScreen) and appends
    // "rewarded_shown", then "rewarded_completed" or "rewarded_skipped", each with the placement; without
    // a screen, or while it is busy, "rewarded_unavailable".
    void ShowRewarded(std::string_view placement, RewardedDone onDone) override;

    static std::string EventsFilePath();   // "<data folder>/publisher_events.jsonl"
    static constexpr std::uint64_t EventsFileLimit = 1 << 20;   // some 8,000 levels of events

private:
    const RemoteValue* Find(std::string_view key) const;
    void ReadFileInto(const std::string& file, bool missingIsError);
    void AppendEvent(std::string_view name, int levelNumber);

    std::map<std::string, RemoteValue, std::less<>> _values;   // never changed after construction
};

namespace PublisherService {

// The active service. Until one is set, the shipped service, made on first use from the files below.
std::shared_ptr<IPublisherService> Active();

// Replaces the active service (tests install fakes); nullptr goes back to the shipped one.
void SetActive(std::shared_ptr<IPublisherService> service);

// Changes whenever the service Active() gives may change (each of the setters here), so that what was
// cached from the previous one can be dropped.
std::uint64_t Generation();

// The remote-configuration files of the shipped service. Setting either makes the next Active() call
// build the shipped service afresh; a service installed with SetActive stays.
void SetRemoteConfigFile(const std::string& path);          // --remote-config; empty: none
void SetContentRemoteConfigFile(const std::string& path);   // empty: remote_config.json in Content::Root()
std::string ContentRemoteConfigFile();

// The shipped service has no advert network: a screen of the interface stands in for its adverts. It
// returns false when it cannot show one now (it is showing one already); otherwise it calls the given
// function once, later, when the advert has ended. The screen stays registered until the connection ends
// or another screen registers.
using RewardedScreen = std::function<bool(std::string_view placement, RewardedDone onDone)>;
[[nodiscard]] Connection SetRewardedScreen(RewardedScreen screen);

}  // namespace PublisherService

}  // namespace Engine
