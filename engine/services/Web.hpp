// Web requests: HTTP(S) POSTs made by one worker thread on libcurl, so no request ever runs on the frame's
// thread. Results come back on the main thread, each frame (the runtime calls DeliverResults) or in Flush.
// TLS certificates and host names are always verified; plain http:// is refused except to loopback
// addresses (a local collector on the developer's machine); redirects are not followed, so headers go
// only where they were meant to.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Web {

struct Header {
    std::string name;
    std::string value;
};

struct Response {
    long status = 0;       // the HTTP status, 0 when no answer came
    std::string error;     // why no answer came (no server, time-out, TLS, refused URL, cancelled); empty when answered
    bool Answered() const { return error.empty(); }
};

using Done = std::function<void(const Response&)>;

using Clock = std::chrono::steady_clock;

struct Timeouts {
    std::chrono::milliseconds connect{5000};   // until the connection (TLS included) is made
    std::chrono::milliseconds total{10000};    // the whole request
};

// The time-outs of requests started from now on (tests shorten them).
void SetTimeouts(const Timeouts& timeouts);
Timeouts CurrentTimeouts();

// Empty when `url` may be requested: an https:// URL, or an http:// URL whose host is a loopback address
// (127.0.0.0/8, ::1, localhost); otherwise why not.
std::string CheckUrl(std::string_view url);

// Queues a POST and returns at once. `onDone` (may be empty) runs later on the main thread with the result.
// The worker does not start the request before `notBefore` (a retry's back-off), except during Flush.
// A URL that CheckUrl refuses is never requested: its result carries the reason.
void Post(std::string url, std::vector<Header> headers, std::string body, Done onDone,
          Clock::time_point notBefore = {});

// Runs the callbacks of requests that have finished. Main thread only; the runtime calls it every frame.
void DeliverResults();

// At quit: gives queued and running requests at most `timeout` to finish (delayed ones start at once; those
// queued during the flush keep their delay, so a retry cannot spin), delivering results as they come, so
// callbacks may queue further requests; then cancels what is left (its
// callbacks get the error "cancelled") and returns, whether or not the worker has let go of a request still
// in progress (its late result is discarded). True when everything finished in time. Main thread only.
bool Flush(std::chrono::milliseconds timeout);

// Requests queued, running or finished with their callbacks not yet run.
std::size_t Pending();

}  // namespace Engine::Web
