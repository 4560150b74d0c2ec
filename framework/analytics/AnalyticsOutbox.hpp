// The studio reporters' road to the studio's analytics service. Requests wait here in order and go out one
// at a time through the engine's web client, so the frame never waits for the network. A request that gets
// no answer, times out or meets a server error is kept and tried again after a growing pause; what is still
// unsent at quit is written to the data folder and sent at the next launch; the queue is bounded, so a game
// that never reaches the service cannot grow without limit. The unsent file holds paths and bodies only:
// the authorization key lives in memory and travels only in the request's header.
// Without a host nothing is sent: each request is recorded as one line of analytics_events.jsonl instead.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace OrvaneCore::Analytics {

class AnalyticsOutbox {
public:
    static constexpr const char* LevelEventPath = "/api/installations/level_event_occured";
    static constexpr const char* PlayTimePath = "/api/installations/player_play_time";
    static constexpr std::size_t MaxPending = 1000;   // requests; some 300 levels of events
    static constexpr const char* UnsentFileName = "analytics_unsent.json";
    static constexpr const char* RecordFileName = "analytics_events.jsonl";
    static constexpr std::uint64_t RecordFileLimit = 1 << 20;

    // The service's base URL ("https://host[:port][/prefix]"), read once at start-up; empty: record locally.
    // A URL the web client would refuse is logged as an error and treated as none.
    static void SetHost(std::string_view url);
    static std::string Host();

    // The reporters' credential, given when they start. Requests go out only from then on (an empty key is
    // sent as it is: the header is then "Basic " alone); the requests the previous run left unsent go first.
    static void Start(std::string_view authorizationKey);

    // Queues a POST of the JSON body to one of the two paths above. Any thread; never waits on the network
    // or the disk, but without a host, when the body is recorded to the file at once.
    static void Enqueue(std::string_view path, std::string body);

    // At quit, on the main thread: gives the queue at most `budget` to go out (failures are not retried
    // then), and writes what is left to the unsent file, or removes the file when nothing is left.
    static void Quit(std::chrono::milliseconds budget = std::chrono::seconds(2));

    static std::size_t PendingCount();
    static std::string UnsentFilePath();   // "<data folder>/analytics_unsent.json"
    static std::string RecordFilePath();   // "<data folder>/analytics_events.jsonl"

    // The pause after the first failure, doubled after each further one up to `longest`.
    struct RetryDelays {
        std::chrono::milliseconds first{1000};
        std::chrono::milliseconds longest{60000};
    };
    static void SetRetryDelays(const RetryDelays& delays);

    // Forgets everything held in memory (host, key, queue), as a new process starts. Tests use it to play a
    // second launch.
    static void Reset();
};

}  // namespace OrvaneCore::Analytics
