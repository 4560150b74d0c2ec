// The studio's recorder of game events for its own analytics service. Callers on any thread record
// one-time events (something happened) and spanning events (something started and later finished, or timed
// out); the send loop of OrvaneAnalyticsManager drains both queues about once a second and hands the
// batches to the analytics outbox, one request per level.
#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace OrvaneCore::Analytics {

using SystemTime = std::chrono::system_clock::time_point;

struct OrvaneInGameOneTimeEventDto {
    std::string Key;
    std::string Value;
    SystemTime DateTime;
    std::string StartDescription;
    int Level = 0;   // the level it happened in: a batch is sent as one request per level
};

struct OrvaneInGameSpanningEventDto {
    std::string Key;
    std::string StartValue;
    std::string EndValue;
    SystemTime StartDateTime;
    SystemTime EndDateTime;   // one day before the start for an event ended by time-out or forced to finish
    std::string StartDescription;
    std::string EndDescription;
    int Level = 0;   // the level it started in
};

// The request body, in the order of its JSON keys.
struct OrvaneInGameEventDto {
    std::string AppId;
    std::string UserId;
    int Level = 0;
    std::string OsType;
    std::vector<std::string> OneTimeEvents;
    std::vector<std::string> SpanningEvents;
};

class OrvaneInGameEventManager {
public:
    static constexpr const char* LEVEL_STARTED = "level_started";
    static constexpr const char* LEVEL_FAILED = "level_failed";
    static constexpr const char* LEVEL_COMPLETED = "level_completed";
    static constexpr const char* OsTypeAndroid = "android";
    static constexpr const char* OsTypeIos = "ios";
    static constexpr const char* Separator = "#!!#";
    // Records waiting in each queue at most; beyond, the oldest are dropped (and counted in the log).
    static constexpr std::size_t MaxQueued = 10000;

    // Each reads the level from the preference "CURRENT_LEVEL" (0 when absent) and records the event with it.
    static void LevelStarted(std::string_view eventValue = {});
    static void LevelCompleted(std::string_view eventValue = {});
    static void LevelFailed(std::string_view eventValue = {});

    static void EventHappened(std::string_view eventKey, std::string_view eventValue = {},
                              std::string_view eventDescription = {});
    // A second start of an open key keeps the first start. An expiry (seconds > 0) ends the event by
    // time-out if it is not finished by then.
    static void EventStarted(std::string_view eventKey, std::string_view eventStartValue = {},
                             std::string_view eventStartDescription = {}, int expiresAfterXSeconds = 0);
    // Finishing a key that is not open does nothing.
    static void EventFinished(std::string_view eventKey, std::string_view eventEndValue = {},
                              std::string_view eventEndDescription = {});
    // Finishes every open spanning event (end time one day before its start) and sends at once.
    static void ForceAllEventsToFinish(std::string_view endValue, std::string_view endDescription);
    static void CheckExpirations();

    // One step of the send loop: true when there was nothing to send (the loop then waits a second).
    static bool LoopQueues();
    static void ConsumeQueues();
    // Hands the records to the outbox: one request per level, levels in the order they first appear.
    static void Send(const std::vector<OrvaneInGameOneTimeEventDto>& oneTimeEventDtos,
                     const std::vector<OrvaneInGameSpanningEventDto>& spanningEventDtos);
    static void InitializeIfNeeded();
    static void StopImmediately();
    static bool ShouldStop();

    static void SetAppId(std::string_view appId);
    static bool Initialized();
    static int CurrentLevel();

    // The wire forms.
    static std::string FormatTime(SystemTime time);   // UTC, "2026-12-24T10:15:00.1234567Z"
    static std::string Encode(const OrvaneInGameOneTimeEventDto& e);
    static std::string Encode(const OrvaneInGameSpanningEventDto& e);
    static std::string Body(const OrvaneInGameEventDto& dto);

    // Drops everything recorded and forgets the player id, the level and the stop flag, as a new process
    // starts (tests).
    static void Reset();
};

}  // namespace OrvaneCore::Analytics
