/*
 * Keeps analytics requests in one mutex-guarded queue and sends them singly from the front.
 * SendNextLocked posts the front entry once there is a host and a key and nothing is in flight;
 * OnResult then removes the entry, or keeps it with a longer pause, and calls SendNextLocked
 * again, so the queue drives itself. Start and Quit both bring in the requests saved by an earlier
 * run, and Quit writes back what remains. Without a host, Enqueue appends to the record file and
 * leaves the queue alone.
 */
#include "framework/analytics/AnalyticsOutbox.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/services/Log.hpp"
#include "engine/services/Storage.hpp"
#include "engine/services/Web.hpp"

namespace OrvaneCore::Analytics {
namespace {

using ms = std::chrono::milliseconds;

struct Entry {
    std::uint64_t id;
    std::string path;
    std::string body;
    bool fromFile;   // left unsent by an earlier run
};

// Shared by the outbox's static functions and the web callbacks, under mutex. Functions ending in
// Locked are called with it held and must not take it again, as it is not recursive.
struct State {
    std::mutex mutex;
    std::string host;
    std::optional<std::string> key;        // set by Start; nothing goes out before
    std::deque<Entry> pending;             // oldest first
    // Set from the moment a request is handed to the web client, its pause included, until its
    // result arrives; this is what holds the other requests back during a pause.
    std::optional<std::uint64_t> inFlight;
    ms pause{0};                           // before the next try; 0 after a success
    AnalyticsOutbox::RetryDelays delays;
    bool quitting = false;
    bool failing = false;                  // the last try failed (reported once, not at every retry)
    std::optional<std::string> loadedFolder;   // the data folder whose unsent file was read
    std::uint64_t nextId = 1;
    std::uint64_t generation = 1;          // results of requests made before a Reset are ignored
    std::uint64_t dropped = 0;
    // Entries in pending that came from the unsent file. When the count reaches zero the file is
    // removed, so they are not sent again at the next launch.
    std::size_t fromFileLeft = 0;
};

State& S() {
    static State s;
    return s;
}

bool KnownPath(std::string_view path) {
    return path == AnalyticsOutbox::LevelEventPath || path == AnalyticsOutbox::PlayTimePath;
}

// Refusals that no retry would change: the request itself is wrong. A missing or refused credential (401,
// 403), a time-out (408) and being asked to slow down (429) are worth another try.
bool Rejected(const Engine::Web::Response& r) {
    // For example, 404 drops the request, while 503 or no answer at all keeps it.
    return r.Answered() && r.status >= 400 && r.status < 500 && r.status != 401 && r.status != 403 &&
           r.status != 408 && r.status != 429;
}

bool Delivered(const Engine::Web::Response& r) { return r.Answered() && r.status >= 200 && r.status < 300; }

void OnResult(std::uint64_t generation, std::uint64_t id, const Engine::Web::Response& r);

void SendNextLocked(State& s) {
    if (!s.key || s.host.empty() || s.inFlight || s.pending.empty()) return;
    const Entry& e = s.pending.front();
    s.inFlight = e.id;
    std::vector<Engine::Web::Header> headers{
        {"Authorization", "Basic " + *s.key}, {"Content-Type", "application/json"}, {"Accept", "*/*"}};
    const auto notBefore = s.pause.count() > 0 ? Engine::Web::Clock::now() + s.pause : Engine::Web::Clock::time_point{};
    // The entry stays in pending until OnResult settles it, so a failed try loses nothing. The
    // mutex is held here and OnResult takes it, so the callback must not run inside this call.
    Engine::Web::Post(s.host + e.path, std::move(headers), e.body,
                      [generation = s.generation, id = e.id](const Engine::Web::Response& r) { OnResult(generation, id, r); },
                      notBefore);
}

void RemoveUnsentFileLocked() {
    std::error_code ec;
    std::filesystem::remove(AnalyticsOutbox::UnsentFilePath(), ec);
}

void OnResult(std::uint64_t generation, std::uint64_t id, const Engine::Web::Response& r) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // An answer to a request from before a Reset must not touch the new queue or its inFlight.
    if (generation != s.generation) return;
    if (s.inFlight == id) s.inFlight.reset();
    // Found by id, since the front may have changed: a full queue drops its oldest entry, and
    // LoadUnsentLocked inserts ahead of what is queued.
    auto it = std::find_if(s.pending.begin(), s.pending.end(), [id](const Entry& e) { return e.id == id; });
    if (it == s.pending.end()) {   // dropped from a full queue while it was on its way
        SendNextLocked(s);
        return;
    }
    const bool delivered = Delivered(r);
    if (delivered || Rejected(r)) {
        if (!delivered)
            Engine::Log::Warning("Analytics request to " + it->path + " refused by the service (status " +
                                 std::to_string(r.status) + "); it is dropped");
        if (s.failing) Engine::Log::Info("Analytics service reachable again; sending the kept requests");
        s.failing = false;
        s.pause = ms{0};
        // A refused request counts here as well, since it will not be sent again either.
        if (it->fromFile && --s.fromFileLeft == 0) RemoveUnsentFileLocked();
        s.pending.erase(it);
    } else {
        if (!s.failing)
            Engine::Log::Warning("Analytics request not delivered (" +
                                 (r.Answered() ? "status " + std::to_string(r.status) : r.error) +
                                 "); requests are kept and tried again");
        s.failing = true;
        // Ends the chain of sends, so retries do not use up the budget of Quit.
        if (s.quitting) return;   // kept for the unsent file
        // With the default delays the pauses run 1, 2, 4, 8, 16 and 32 seconds, then stay at 60,
        // because 64 exceeds the longest.
        s.pause = s.pause.count() == 0 ? s.delays.first : std::min(s.delays.longest, s.pause * 2);
    }
    SendNextLocked(s);
}

// Reads the requests an earlier run left unsent, once per data folder, ahead of everything queued since.
// A file that is not a list of requests is moved aside and reported; unusable entries are skipped, and a
// copy of the file is kept aside.
void LoadUnsentLocked(State& s) {
    const std::string folder = Engine::Storage::PersistentDataPath();
    if (s.loadedFolder == folder) return;
    // Noted before reading, so a file that cannot be used is not tried again in this run.
    s.loadedFolder = folder;
    const std::string path = AnalyticsOutbox::UnsentFilePath();
    if (!Engine::Storage::Exists(path)) return;
    const std::optional<std::string> text = Engine::Storage::ReadFile(path);
    // With exceptions off, broken JSON gives a discarded value, which is no array and so takes the
    // branch below.
    const nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text || !doc.is_array()) {
        const char* why = text ? "is not a list of requests" : "cannot be read";
        if (auto aside = Engine::Storage::MoveAside(path, "corrupt"))
            Engine::Log::Error("Unsent analytics file " + path + " " + why + "; moved aside to " + *aside);
        else
            Engine::Log::Error("Unsent analytics file " + path + " " + why + " and could not be moved aside");
        return;
    }
    std::vector<Entry> loaded;
    std::vector<std::string> bad;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& e = doc[i];
        const bool ok = e.is_object() && e.contains("path") && e["path"].is_string() && KnownPath(e["path"].get<std::string>()) &&
                        e.contains("body") && e["body"].is_string();
        if (!ok) {
            bad.push_back("/" + std::to_string(i));
            continue;
        }
        loaded.push_back({s.nextId++, e["path"].get<std::string>(), e["body"].get<std::string>(), true});
    }
    if (!bad.empty()) {
        std::string where;
        for (const auto& b : bad) where += (where.empty() ? "" : ", ") + b;
        Engine::Log::Warning("Unsent analytics file " + path + ": entries that are not requests were skipped: " + where);
        Engine::Storage::CopyAside(path, *text, "invalid-entries");
    }
    s.fromFileLeft += loaded.size();
    // The new ids are larger than those already queued, yet these entries go in front: position
    // sets the order, ids only identify.
    s.pending.insert(s.pending.begin(), loaded.begin(), loaded.end());
    // With nothing loaded, no later result would bring fromFileLeft down to zero, so the file is
    // removed now.
    if (loaded.empty()) RemoveUnsentFileLocked();
}

void WriteUnsentLocked(State& s) {
    if (s.pending.empty()) {
        RemoveUnsentFileLocked();
        return;
    }
    nlohmann::json doc = nlohmann::json::array();
    for (const Entry& e : s.pending) doc.push_back({{"path", e.path}, {"body", e.body}});
    const std::string path = AnalyticsOutbox::UnsentFilePath();
    // Invalid UTF-8 in a body is replaced; the library's default handler would throw here.
    auto result = Engine::Storage::WriteFileAtomic(path, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    if (!result) {
        Engine::Log::Error(std::to_string(s.pending.size()) + " unsent analytics request(s) are lost: " + result.error);
        return;
    }
    Engine::Log::Info(std::to_string(s.pending.size()) + " unsent analytics request(s) kept in " + path + " for the next launch");
}

}  // namespace

void AnalyticsOutbox::SetHost(std::string_view url) {
    std::string host(url);
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (!host.empty()) {
        // Checked with a path joined on, as requests use it. The paths begin with a slash, which
        // is why trailing ones were cut from the host.
        if (std::string why = Engine::Web::CheckUrl(host + LevelEventPath); !why.empty()) {
            Engine::Log::Error("Analytics host not used: " + why);
            host.clear();
        }
    }
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.host = std::move(host);
    // A key and queued requests may already have been waiting for a host.
    SendNextLocked(s);
}

std::string AnalyticsOutbox::Host() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.host;
}

void AnalyticsOutbox::Start(std::string_view authorizationKey) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.key = std::string(authorizationKey);
    if (s.host.empty()) return;   // requests of earlier runs wait for a run that can send them
    LoadUnsentLocked(s);
    SendNextLocked(s);
}

void AnalyticsOutbox::Enqueue(std::string_view path, std::string body) {
    if (!KnownPath(path)) {
        Engine::Log::Error("Analytics request to an unknown path " + std::string(path) + " not queued");
        return;
    }
    State& s = S();
    std::unique_lock lock(s.mutex);
    if (s.host.empty()) {
        lock.unlock();
        // The body is pasted in as it is, not quoted, so it must be valid JSON without line breaks
        // to keep one record per line. The lock is already released, so the disk write does not
        // hold up other callers.
        const std::string line = R"({"path":")" + std::string(path) + R"(","body":)" + body + "}\n";
        if (auto r = Engine::Storage::AppendToFile(RecordFilePath(), line, RecordFileLimit); !r)
            Engine::Log::Warning("Analytics request not recorded: " + r.error);
        return;
    }
    s.pending.push_back({s.nextId++, std::string(path), std::move(body), false});
    if (s.pending.size() > MaxPending) {
        if (s.pending.front().fromFile && --s.fromFileLeft == 0) RemoveUnsentFileLocked();
        // The dropped entry may be the one in flight; inFlight then stays set until its answer
        // arrives, so a second request does not go out beside it.
        s.pending.pop_front();
        ++s.dropped;
        Engine::Log::Warning("Analytics queue full (" + std::to_string(MaxPending) + " requests): the oldest is dropped, " +
                             std::to_string(s.dropped) + " dropped in all");
    }
    SendNextLocked(s);
}

void AnalyticsOutbox::Quit(std::chrono::milliseconds budget) {
    State& s = S();
    bool send = false;
    {
        std::lock_guard lock(s.mutex);
        if (s.host.empty()) return;
        LoadUnsentLocked(s);   // an unread file is never written over
        s.quitting = true;
        send = s.key.has_value() && !s.pending.empty();
    }
    // Flushed without the lock, since OnResult needs it to settle each answer and post the next
    // request.
    if (send) Engine::Web::Flush(budget);
    std::lock_guard lock(s.mutex);
    // A request still unanswered after the budget is in pending and is written too.
    WriteUnsentLocked(s);
}

std::size_t AnalyticsOutbox::PendingCount() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.pending.size();
}

std::string AnalyticsOutbox::UnsentFilePath() { return Engine::Storage::PersistentDataPath() + "/" + UnsentFileName; }
std::string AnalyticsOutbox::RecordFilePath() { return Engine::Storage::PersistentDataPath() + "/" + RecordFileName; }

void AnalyticsOutbox::SetRetryDelays(const RetryDelays& delays) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.delays = delays;
}

// Raising the generation makes OnResult ignore answers to requests already out. The delays and
// nextId are kept, and files on disk are not touched.
void AnalyticsOutbox::Reset() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    const std::uint64_t generation = s.generation + 1;
    const RetryDelays delays = s.delays;
    s.host.clear();
    s.key.reset();
    s.pending.clear();
    s.inFlight.reset();
    s.pause = ms{0};
    s.quitting = false;
    s.failing = false;
    s.loadedFolder.reset();
    s.dropped = 0;
    s.fromFileLeft = 0;
    s.generation = generation;
    s.delays = delays;
}

}  // namespace OrvaneCore::Analytics
