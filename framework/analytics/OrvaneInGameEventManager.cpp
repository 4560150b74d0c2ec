/*
 * Collects event records in two bounded queues and turns them into JSON requests for the outbox.
 * One-time events go straight to their queue; a started event waits in a table until
 * EventFinished, CheckExpirations or ForceAllEventsToFinish moves it to the other queue with its
 * end data. LoopQueues expires old entries, then lets ConsumeQueues empty both queues into Send,
 * which groups the records by level. The state is one shared Recorder, and the calls that open or
 * record an event first run InitializeIfNeeded, so a player id and a level exist before anything
 * is queued.
 */
#include "framework/analytics/OrvaneInGameEventManager.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>

#include "engine/services/Log.hpp"
#include "engine/services/Prefs.hpp"
#include "framework/analytics/AnalyticsOutbox.hpp"
#include "framework/analytics/PlayerId.hpp"
#include "framework/analytics/PublisherEvents.hpp"

namespace OrvaneCore::Analytics {
namespace {

using Steady = std::chrono::steady_clock;
using OneTime = OrvaneInGameOneTimeEventDto;
using Spanning = OrvaneInGameSpanningEventDto;

constexpr std::chrono::hours kOneDay{24};

struct StartParameters {
    std::string value;
    std::string description;
    SystemTime start;             // reported
    Steady::time_point started;   // measured against: a clock change moves no expiry
    int level;
};

// Every field is under one of the three locks, or atomic. Lock order: spanning before queue.
struct Recorder {
    std::mutex queueLock;   // the two queues
    std::deque<OneTime> QueueOneTimeEvents;
    std::deque<Spanning> QueueSpanningEvents;
    std::uint64_t dropped = 0;

    std::mutex SpanningEventsLock;   // the two tables
    std::map<std::string, StartParameters, std::less<>> DictSpanningEventStartParameters;
    std::map<std::string, Steady::time_point, std::less<>> DictSpanningEventExpirations;

    std::mutex idLock;   // player and application ids
    std::string playerId;
    std::string appId;

    std::atomic<bool> initialized{false};
    // Last known level: set from the preference at initialisation and by each level event, and
    // copied into the records that do not read the preference themselves.
    std::atomic<int> level{0};
    std::atomic<bool> shouldStop{false};
};

Recorder& R() {
    static Recorder r;
    return r;
}

// Appends to a bounded queue; the caller holds queueLock. True when the oldest record had to go.
template <class T>
bool PushBounded(std::deque<T>& queue, T record) {
    // Adds first and trims afterwards, so the newest record is kept: with 10000 waiting, the queue
    // grows to 10001 and the front one goes.
    queue.push_back(std::move(record));
    if (queue.size() <= OrvaneInGameEventManager::MaxQueued) return false;
    queue.pop_front();
    return true;
}

void ReportDropped(std::uint64_t dropped) {
    // The first loss is reported, then every thousandth, so a runaway caller cannot flood the log.
    if (dropped == 1 || dropped % 1000 == 0)
        Engine::Log::Warning("Analytics events are recorded faster than they are sent: " + std::to_string(dropped) +
                             " oldest dropped so far");
}

void Push(OneTime record) {
    Recorder& r = R();
    std::uint64_t dropped = 0;
    {
        std::lock_guard lock(r.queueLock);
        // The count is shared by both queues and copied out under the lock, so the warning is
        // written after queueLock is released. A local value of zero means nothing was lost.
        if (PushBounded(r.QueueOneTimeEvents, std::move(record))) dropped = ++r.dropped;
    }
    if (dropped) ReportDropped(dropped);
}

void Push(Spanning record) {
    Recorder& r = R();
    std::uint64_t dropped = 0;
    {
        std::lock_guard lock(r.queueLock);
        if (PushBounded(r.QueueSpanningEvents, std::move(record))) dropped = ++r.dropped;
    }
    if (dropped) ReportDropped(dropped);
}

void Record(std::string_view key, std::string_view value, std::string_view description, int level) {
    Push(OneTime{std::string(key), std::string(value), std::chrono::system_clock::now(), std::string(description), level});
}

int LevelPreference() { return Engine::Prefs::GetInt(PublisherEvents::CurrentLevelKey, 0); }

void RecordLevelEvent(const char* key, std::string_view value) {
    // Initialisation stores a level of its own, so it runs before the store below. The level read
    // here then also tags later EventHappened and EventStarted records.
    OrvaneInGameEventManager::InitializeIfNeeded();
    const int level = LevelPreference();
    R().level.store(level);
    Record(key, value, "", level);
}

// Seconds as a decimal number, in the shortest form that reads back the same ("30", "2.5").
std::string Seconds(Steady::duration d) {
    const double s = std::chrono::duration<double>(d).count();
    char buf[32];
    // to_chars writes no terminating zero, so the string is built from the start and end pointers.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, s);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    // A flag, not a test for empty output, decides on the separator, so an empty part keeps its
    // place: "a", "", "t", "" gives "a#!!##!!#t#!!#".
    bool first = true;
    for (std::string_view p : parts) {
        if (!first) out += OrvaneInGameEventManager::Separator;
        out += p;
        first = false;
    }
    return out;
}

}  // namespace

void OrvaneInGameEventManager::LevelStarted(std::string_view eventValue) { RecordLevelEvent(LEVEL_STARTED, eventValue); }
void OrvaneInGameEventManager::LevelCompleted(std::string_view eventValue) { RecordLevelEvent(LEVEL_COMPLETED, eventValue); }
void OrvaneInGameEventManager::LevelFailed(std::string_view eventValue) { RecordLevelEvent(LEVEL_FAILED, eventValue); }

void OrvaneInGameEventManager::EventHappened(std::string_view eventKey, std::string_view eventValue,
                                             std::string_view eventDescription) {
    InitializeIfNeeded();
    Record(eventKey, eventValue, eventDescription, R().level.load());
}

void OrvaneInGameEventManager::EventStarted(std::string_view eventKey, std::string_view eventStartValue,
                                            std::string_view eventStartDescription, int expiresAfterXSeconds) {
    InitializeIfNeeded();
    Recorder& r = R();
    // Both clocks are read before the lock, so waiting for it shifts neither the reported start
    // nor the expiry.
    const auto started = Steady::now();
    const auto now = std::chrono::system_clock::now();
    std::lock_guard lock(r.SpanningEventsLock);
    if (r.DictSpanningEventStartParameters.find(eventKey) == r.DictSpanningEventStartParameters.end())
        r.DictSpanningEventStartParameters.emplace(
            std::string(eventKey),
            StartParameters{std::string(eventStartValue), std::string(eventStartDescription), now, started, r.level.load()});
    // Checked apart from the start, so a repeated start can add an expiry to an open event that
    // has none, counted from the repeat, but cannot replace one. An event opened at 0 s without an
    // expiry and started again at 10 s with 30 runs out at 40 s, and its end text says 40.
    if (expiresAfterXSeconds > 0 && r.DictSpanningEventExpirations.find(eventKey) == r.DictSpanningEventExpirations.end())
        r.DictSpanningEventExpirations.emplace(std::string(eventKey), started + std::chrono::seconds(expiresAfterXSeconds));
}

// Finishing, expiry and forced finish each take the entry out under the same lock, so whichever
// comes first queues the event and the others no longer find it. No initialisation is needed here,
// because an open key means EventStarted has already done it.
void OrvaneInGameEventManager::EventFinished(std::string_view eventKey, std::string_view eventEndValue,
                                             std::string_view eventEndDescription) {
    Recorder& r = R();
    const auto now = std::chrono::system_clock::now();
    std::lock_guard lock(r.SpanningEventsLock);
    auto it = r.DictSpanningEventStartParameters.find(eventKey);
    if (it == r.DictSpanningEventStartParameters.end()) return;
    const StartParameters& p = it->second;
    // The key and p refer into the table, so the record is copied out before the erase. Push takes
    // queueLock while SpanningEventsLock is held, which is the order given at Recorder.
    Push(Spanning{it->first, p.value, std::string(eventEndValue), p.start, now, p.description,
                  std::string(eventEndDescription), p.level});
    r.DictSpanningEventStartParameters.erase(it);
    // A leftover expiry would be kept by the next start of the same key and end that event too
    // early.
    if (auto e = r.DictSpanningEventExpirations.find(eventKey); e != r.DictSpanningEventExpirations.end())
        r.DictSpanningEventExpirations.erase(e);
}

void OrvaneInGameEventManager::ForceAllEventsToFinish(std::string_view endValue, std::string_view endDescription) {
    Recorder& r = R();
    {
        std::lock_guard lock(r.SpanningEventsLock);
        for (const auto& [key, p] : r.DictSpanningEventStartParameters)
            Push(Spanning{key, p.value, std::string(endValue), p.start, p.start - kOneDay, p.description,
                          std::string(endDescription), p.level});
        r.DictSpanningEventStartParameters.clear();
        r.DictSpanningEventExpirations.clear();
    }
    // Runs after SpanningEventsLock is released, so building the requests does not hold up threads
    // that start or finish events.
    ConsumeQueues();
}

void OrvaneInGameEventManager::CheckExpirations() {
    Recorder& r = R();
    const auto now = Steady::now();
    std::lock_guard lock(r.SpanningEventsLock);
    for (auto it = r.DictSpanningEventExpirations.begin(); it != r.DictSpanningEventExpirations.end();) {
        auto start = r.DictSpanningEventStartParameters.find(it->first);
        // An expiry exactly equal to now is left for a later pass.
        if (it->second >= now || start == r.DictSpanningEventStartParameters.end()) {
            ++it;
            continue;
        }
        const StartParameters& p = start->second;
        // The length in the text runs from the stored start to the expiry, not to this check: a 30
        // s expiry noticed at 30.8 s still reads "Timeout after 30".
        Push(Spanning{it->first, p.value, "", p.start, p.start - kOneDay, p.description,
                      "Timeout after " + Seconds(it->second - p.started), p.level});
        r.DictSpanningEventStartParameters.erase(start);
        // erase returns the following entry, so the loop goes on without touching the removed one.
        it = r.DictSpanningEventExpirations.erase(it);
    }
}

bool OrvaneInGameEventManager::LoopQueues() {
    // Expiries come first, so an event that has just timed out is queued in time to be sent in
    // this same pass.
    CheckExpirations();
    Recorder& r = R();
    if (!r.initialized.load()) return true;
    {
        std::lock_guard lock(r.queueLock);
        if (r.QueueOneTimeEvents.empty() && r.QueueSpanningEvents.empty()) return true;
    }
    ConsumeQueues();
    return false;
}

// Empties both queues under one lock, so a record goes to a single caller even if the send loop
// and a forced finish overlap. Encoding and sending follow with the lock free, so recording
// threads wait only for the moves.
void OrvaneInGameEventManager::ConsumeQueues() {
    Recorder& r = R();
    std::vector<OneTime> oneTime;
    std::vector<Spanning> spanning;
    {
        std::lock_guard lock(r.queueLock);
        oneTime.assign(std::make_move_iterator(r.QueueOneTimeEvents.begin()), std::make_move_iterator(r.QueueOneTimeEvents.end()));
        spanning.assign(std::make_move_iterator(r.QueueSpanningEvents.begin()), std::make_move_iterator(r.QueueSpanningEvents.end()));
        r.QueueOneTimeEvents.clear();
        r.QueueSpanningEvents.clear();
    }
    if (!oneTime.empty() || !spanning.empty()) Send(oneTime, spanning);
}

void OrvaneInGameEventManager::Send(const std::vector<OneTime>& oneTimeEventDtos, const std::vector<Spanning>& spanningEventDtos) {
    // Has to come before idLock is taken, because it may lock that same mutex, which is not
    // recursive.
    InitializeIfNeeded();
    Recorder& r = R();
    OrvaneInGameEventDto base;
    {
        std::lock_guard lock(r.idLock);
        base.AppId = r.appId;
        base.UserId = r.playerId;
    }
    base.OsType = OsTypeAndroid;
    // One request per level, in the order the levels first appear.
    std::vector<OrvaneInGameEventDto> requests;
    // Finds the request for a level or adds one from base. The reference holds only until the next
    // push_back into requests, so it is used at once and not kept. One-time events of levels 3, 5
    // and 3 give two requests: level 3 with two events, then level 5 with one.
    auto forLevel = [&](int level) -> OrvaneInGameEventDto& {
        for (auto& dto : requests)
            if (dto.Level == level) return dto;
        requests.push_back(base);
        requests.back().Level = level;
        return requests.back();
    };
    for (const OneTime& e : oneTimeEventDtos) forLevel(e.Level).OneTimeEvents.push_back(Encode(e));
    // Placed after the one-time events, so a level seen only in spanning events gets its request
    // behind theirs.
    for (const Spanning& e : spanningEventDtos) forLevel(e.Level).SpanningEvents.push_back(Encode(e));
    for (const auto& dto : requests) AnalyticsOutbox::Enqueue(AnalyticsOutbox::LevelEventPath, Body(dto));
}

void OrvaneInGameEventManager::InitializeIfNeeded() {
    Recorder& r = R();
    if (r.initialized.load()) return;
    std::lock_guard lock(r.idLock);
    // Tested again because another thread may have finished the set-up while this one waited for
    // the lock.
    if (r.initialized.load()) return;
    r.playerId = PlayerId::GetOrCreate();
    r.level.store(LevelPreference());
    // Set last, so a thread that sees true without taking the lock also finds the player id and
    // the level in place.
    r.initialized.store(true);
}

// Ends the send loop through ShouldStop. Recording goes on, and ForceAllEventsToFinish still
// sends.
void OrvaneInGameEventManager::StopImmediately() { R().shouldStop.store(true); }
bool OrvaneInGameEventManager::ShouldStop() { return R().shouldStop.load(); }

// The id is read when a batch is sent, not when an event is recorded, so events already waiting go
// out under the id set here.
void OrvaneInGameEventManager::SetAppId(std::string_view appId) {
    Recorder& r = R();
    std::lock_guard lock(r.idLock);
    r.appId = std::string(appId);
}

bool OrvaneInGameEventManager::Initialized() { return R().initialized.load(); }
int OrvaneInGameEventManager::CurrentLevel() { return R().level.load(); }

std::string OrvaneInGameEventManager::FormatTime(SystemTime time) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;   // 100 ns, seven digits
    // floor rounds down for times before 1970 as well, where a plain duration_cast would round
    // towards zero.
    const std::int64_t ticks = std::chrono::floor<Ticks>(time.time_since_epoch()).count();
    std::int64_t seconds = ticks / 10000000;
    std::int64_t fraction = ticks % 10000000;
    // Integer division truncates towards zero, so a time before 1970 can leave a negative
    // remainder. Tick -1 gives 0 s and -1, corrected to -1 s and 9999999, which prints as
    // 1969-12-31T23:59:59.9999999Z.
    if (fraction < 0) {
        fraction += 10000000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // Fills a tm owned by this call, so threads formatting at the same time do not share a buffer
    // as they could with gmtime.
    gmtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<long long>(fraction));
    return buf;
}

std::string OrvaneInGameEventManager::Encode(const OneTime& e) {
    return Join({e.Key, e.Value, FormatTime(e.DateTime), e.StartDescription});
}

std::string OrvaneInGameEventManager::Encode(const Spanning& e) {
    return Join({e.Key, e.StartValue, FormatTime(e.StartDateTime), e.EndValue, FormatTime(e.EndDateTime),
                 e.StartDescription, e.EndDescription});
}

std::string OrvaneInGameEventManager::Body(const OrvaneInGameEventDto& dto) {
    nlohmann::ordered_json j;
    j["AppId"] = dto.AppId;
    j["UserId"] = dto.UserId;
    j["Level"] = dto.Level;
    j["OsType"] = dto.OsType;
    j["OneTimeEvents"] = dto.OneTimeEvents;
    j["SpanningEvents"] = dto.SpanningEvents;
    // Text that is not UTF-8 is sent with replacement characters rather than failing the whole batch.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The three locks are taken one after another and not nested, so the lock order does not come into
// play.
void OrvaneInGameEventManager::Reset() {
    Recorder& r = R();
    {
        std::lock_guard lock(r.SpanningEventsLock);
        r.DictSpanningEventStartParameters.clear();
        r.DictSpanningEventExpirations.clear();
    }
    {
        std::lock_guard lock(r.queueLock);
        r.QueueOneTimeEvents.clear();
        r.QueueSpanningEvents.clear();
        r.dropped = 0;
    }
    std::lock_guard lock(r.idLock);
    r.playerId.clear();
    r.appId.clear();
    r.level.store(0);
    r.initialized.store(false);
    r.shouldStop.store(false);
}

}  // namespace OrvaneCore::Analytics
