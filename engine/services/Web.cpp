/*
 * Sends HTTP POST requests from a queue on one background thread and hands the results back on
 * whichever thread calls DeliverResults or Flush. Post queues a job and starts the worker on first
 * use; Run picks jobs that are due, performs them one at a time with the mutex released and stores
 * the outcomes in a finished list. Callbacks run only when that list is delivered, so the program
 * has to keep calling DeliverResults. Flush waits for the work to drain and, at its deadline,
 * cancels what is left.
 */
#include "engine/services/Web.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace Engine::Web {
namespace {

struct Job {
    std::uint64_t id = 0;
    std::string url;
    std::vector<Header> headers;
    std::string body;
    Done onDone;
    // The earliest start; a flush overrides it for jobs queued before the flush began.
    Clock::time_point notBefore;
};

struct Finished {
    Done onDone;
    Response response;
};

// A running request is given up on this long after Flush cancelled it, whether or not curl has let go.
constexpr std::chrono::milliseconds kCancelGrace{250};

constexpr const char* kCancelled = "cancelled";

// Everything the main thread and the worker share; every field under `mutex`, but `abortUpTo`, which the
// transfer in progress reads without it.
struct Client {
    std::mutex mutex;
    std::condition_variable wakeWorker;
    std::condition_variable finishedOne;
    std::deque<Job> queue;
    std::optional<std::uint64_t> running;   // the id of the request in progress
    Done runningDone;                        // its callback, until it finishes or is given up on
    bool runningAbandoned = false;           // Flush reported it cancelled; its result is dropped
    std::vector<Finished> finished;
    bool flushing = false;                   // delayed requests queued before the flush began start at once
    std::uint64_t flushUpTo = 0;             // the last id queued before it began
    bool stop = false;
    // Starts at 1, so the initial abortUpTo of 0 matches no request.
    std::uint64_t nextId = 1;
    Timeouts timeouts;
    std::thread worker;
    std::atomic<std::uint64_t> abortUpTo{0};   // transfers of requests with ids up to this abort

    // Setting stop under the mutex means the worker cannot miss it between testing it and going to
    // sleep. The lock is released before the join because Run needs the mutex to leave its loop.
    // Callbacks of requests still queued or undelivered are not run.
    ~Client() {
        {
            std::lock_guard lock(mutex);
            stop = true;
            abortUpTo.store(UINT64_MAX);
        }
        wakeWorker.notify_all();
        if (worker.joinable()) worker.join();
    }

    // Call with the mutex held. The thread stays joinable until the destructor, so later calls
    // return at once and there is one worker.
    void StartWorkerLocked() {
        if (worker.joinable()) return;
        static std::once_flag curlReady;
        std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        worker = std::thread([this] { Run(); });
    }

    void Run();
    Response Perform(const Job& job, const Timeouts& timeouts);
};

Client& TheClient() {
    static Client c;
    return c;
}

struct TransferContext {
    const Client* client;
    std::uint64_t id;
};

// A non-zero return makes curl stop the transfer, which Perform reports as cancelled. With
// abortUpTo at 7, request 7 stops while request 8 goes on.
int OnProgress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* ctx = static_cast<const TransferContext*>(data);
    return ctx->id <= ctx->client->abortUpTo.load() ? 1 : 0;
}

// Claims the whole block as consumed; a smaller count would make curl fail the transfer.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n", 0) != std::string_view::npos || s.find('\0') != std::string_view::npos; }

// Runs on the worker without the mutex, so of the shared state it may touch only the atomic
// abortUpTo, through OnProgress.
Response Client::Perform(const Job& job, const Timeouts& timeouts) {
    Response response;
    if (std::string why = CheckUrl(job.url); !why.empty()) {
        response.error = why;
        return response;
    }
    curl_slist* headers = nullptr;
    for (const Header& h : job.headers) {
        // A line break would start a header of its own: the request is refused, never sent altered. The value
        // is not repeated in the message (it may be a credential).
        if (HasLineBreak(h.name) || HasLineBreak(h.value) || h.name.find(':') != std::string::npos) {
            curl_slist_free_all(headers);
            response.error = "the header \"" + (HasLineBreak(h.name) ? std::string("?") : h.name) + "\" is not a single line";
            return response;
        }
        headers = curl_slist_append(headers, (h.name + ": " + h.value).c_str());
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    headers = curl_slist_append(headers, "Expect:");

    CURL* curl = curl_easy_init();
    if (!curl) {
        curl_slist_free_all(headers);
        response.error = "cannot start a request";
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    TransferContext ctx{this, job.id};
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is returned as its 3xx status, since following it would lead to an address
    // CheckUrl has not seen.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying, so the job must outlive the transfer. The explicit
    // size lets a body with zero bytes go out whole.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    // curl leaves progress callbacks off by default; without this OnProgress would not run and a
    // transfer could not be cancelled.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &ctx);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode rc = curl_easy_perform(curl);
    // This means the exchange completed, not that the server agreed: a 404 also lands here, with
    // no error text.
    if (rc == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        response.error = kCancelled;
    } else {
        response.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    }
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return response;
}

void Client::Run() {
    std::unique_lock lock(mutex);
    while (!stop) {
        const auto now = Clock::now();
        // Takes the first due job in queue order, so a delayed request does not hold up those
        // behind it.
        auto due = std::find_if(queue.begin(), queue.end(), [&](const Job& j) { return (flushing && j.id <= flushUpTo) || j.notBefore <= now; });
        if (due == queue.end()) {
            if (queue.empty()) {
                wakeWorker.wait(lock);
            } else {
                auto first = std::min_element(queue.begin(), queue.end(),
                                               [](const Job& a, const Job& b) { return a.notBefore < b.notBefore; });
                wakeWorker.wait_until(lock, first->notBefore);
            }
            continue;
        }
        Job job = std::move(*due);
        queue.erase(due);
        // From here the job is no longer in the queue, so Flush and Pending see it through these
        // fields.
        running = job.id;
        runningDone = std::move(job.onDone);
        runningAbandoned = false;
        // Copied under the lock, so SetTimeouts takes effect from the next request on.
        const Timeouts limits = timeouts;
        lock.unlock();
        Response response = Perform(job, limits);
        lock.lock();
        // When Flush gave up on this request it took the callback and reported the result itself;
        // adding another would report it twice.
        if (!runningAbandoned) finished.push_back({std::move(runningDone), std::move(response)});
        runningDone = nullptr;
        running.reset();
        finishedOne.notify_all();
    }
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return false;
}

}  // namespace

void SetTimeouts(const Timeouts& timeouts) {
    Client& c = TheClient();
    std::lock_guard lock(c.mutex);
    c.timeouts = timeouts;
}

Timeouts CurrentTimeouts() {
    Client& c = TheClient();
    std::lock_guard lock(c.mutex);
    return c.timeouts;
}

// Returns an empty string for an acceptable URL, otherwise the reason for refusing it. A zero byte
// is refused because curl reads the text as a C string and would see only the part before it.
std::string CheckUrl(std::string_view url) {
    const std::string text(url);
    if (text.find_first_of(" \r\n\t", 0) != std::string::npos || text.find('\0') != std::string::npos)
        return "the URL holds spaces or line breaks";
    CURLU* u = curl_url();
    if (!u) return "cannot read URLs";
    std::string why;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(u, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        why = "'" + text + "' is not a URL";
    } else if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
               curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        why = "'" + text + "' has no scheme or host";
    } else {
        const std::string s = Lower(scheme);
        if (s == "http") {
            if (!IsLoopbackHost(Lower(host))) why = "plain http:// is allowed only to loopback addresses, not to " + std::string(host) + "; use https://";
        } else if (s != "https") {
            why = "'" + text + "' is not an http:// or https:// URL";
        }
    }
    // Either pointer may still be null here, which curl_free accepts.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    return why;
}

void Post(std::string url, std::vector<Header> headers, std::string body, Done onDone, Clock::time_point notBefore) {
    Client& c = TheClient();
    std::lock_guard lock(c.mutex);
    // Ids are given out under the same lock as the queueing, so they rise in queue order;
    // flushUpTo and abortUpTo rely on that.
    c.queue.push_back({c.nextId++, std::move(url), std::move(headers), std::move(body), std::move(onDone), notBefore});
    c.StartWorkerLocked();
    c.wakeWorker.notify_all();
}

void DeliverResults() {
    Client& c = TheClient();
    std::vector<Finished> done;
    {
        std::lock_guard lock(c.mutex);
        if (c.finished.empty()) return;
        // The list is taken out under the lock and the callbacks run without it, so a callback can
        // call Post without deadlocking.
        done.swap(c.finished);
    }
    for (Finished& f : done)
        if (f.onDone) f.onDone(f.response);
}

// Returns true only when nothing was left queued, running or undelivered before the deadline.
// Callbacks run inside this call, on the calling thread.
bool Flush(std::chrono::milliseconds timeout) {
    Client& c = TheClient();
    const auto deadline = Clock::now() + timeout;
    {
        std::lock_guard lock(c.mutex);
        c.flushing = true;
        // With nextId at 6 this is 5. A request that a callback posts during the flush gets a
        // higher id and keeps its delay, though the loop below still waits for it.
        c.flushUpTo = c.nextId - 1;
    }
    c.wakeWorker.notify_all();
    bool allDone = false;
    while (true) {
        DeliverResults();
        std::unique_lock lock(c.mutex);
        if (c.queue.empty() && !c.running && c.finished.empty()) {
            allDone = true;
            break;
        }
        if (Clock::now() >= deadline) break;
        // Checked under the lock, so a result that arrived after DeliverResults is handled at once
        // instead of being slept on.
        if (c.finished.empty()) c.finishedOne.wait_until(lock, deadline);
    }
    if (!allDone) {
        std::unique_lock lock(c.mutex);
        // Cancelled requests go through the finished list too, so their callbacks run in the last
        // delivery below.
        for (Job& job : c.queue) c.finished.push_back({std::move(job.onDone), Response{0, kCancelled}});
        c.queue.clear();
        if (c.running) {
            // The queue is already empty, so no older request remains that this limit could catch;
            // later ones have higher ids.
            c.abortUpTo.store(*c.running);
            c.finishedOne.wait_for(lock, kCancelGrace, [&] { return !c.running; });
            // A request abandoned by an earlier Flush may still be running; its callback has
            // already been handed over.
            if (c.running && !c.runningAbandoned) {
                c.runningAbandoned = true;
                c.finished.push_back({std::move(c.runningDone), Response{0, kCancelled}});
            }
        }
    }
    {
        std::lock_guard lock(c.mutex);
        c.flushing = false;
    }
    DeliverResults();
    return allDone;
}

std::size_t Pending() {
    Client& c = TheClient();
    std::lock_guard lock(c.mutex);
    // An abandoned request is left out because its cancelled result was already put in the
    // finished list.
    return c.queue.size() + (c.running && !c.runningAbandoned ? 1 : 0) + c.finished.size();
}

}  // namespace Engine::Web
