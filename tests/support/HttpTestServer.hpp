// A real HTTP server on 127.0.0.1 for the tests of the web client and the analytics reporters: it keeps
// every request it accepted, and can be told to answer with another status or to answer late. It can be
// stopped and started again on the same port, to play a service that goes away and comes back.
#pragma once
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Web.hpp"

namespace TestSupport {

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;   // as received; names as sent
    std::string body;
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string("<none>") : it->second;
    }
};

class HttpTestServer {
public:
    // How the next request is answered: its status and how long the answer takes. Only requests answered
    // with a 2xx status count as accepted; the others are counted as refused.
    struct Answer {
        int status = 200;
        std::chrono::milliseconds delay{0};
    };
    using Policy = std::function<Answer(const ReceivedRequest&)>;

    HttpTestServer() { Start(0); }
    ~HttpTestServer() { Stop(); }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // Starts listening (again) on `port`, or on a free port when 0.
    void Start(int port) {
        Stop();
        _server = std::make_unique<httplib::Server>();
        _server->set_keep_alive_max_count(1);
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
        _server->Post(".*", handler);
        _server->Get(".*", handler);
        _port = port == 0 ? _server->bind_to_any_port("127.0.0.1") : (_server->bind_to_port("127.0.0.1", port) ? port : -1);
        if (_port < 0) return;
        _thread = std::thread([s = _server.get()] { s->listen_after_bind(); });
        while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        if (!_server) return;
        _server->stop();
        if (_thread.joinable()) _thread.join();
        _server.reset();
    }
    bool Running() const { return _server != nullptr && _port > 0; }

    int Port() const { return _port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

    void SetPolicy(Policy policy) {
        std::lock_guard lock(_mutex);
        _policy = std::move(policy);
    }

    std::vector<ReceivedRequest> Accepted() const {
        std::lock_guard lock(_mutex);
        return _accepted;
    }
    int Refused() const {
        std::lock_guard lock(_mutex);
        return _refused;
    }
    // Waits until at least `count` requests were accepted (or the time is up); true when they were.
    bool WaitForAccepted(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, timeout, [&] { return _accepted.size() >= count; });
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        ReceivedRequest r{req.method, req.path, {}, req.body};
        for (const auto& [name, value] : req.headers) r.headers[name] = value;
        Answer answer;
        {
            std::lock_guard lock(_mutex);
            if (_policy) answer = _policy(r);
        }
        if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);
        res.status = answer.status;
        res.set_content("{}", "application/json");
        std::lock_guard lock(_mutex);
        if (answer.status >= 200 && answer.status < 300)
            _accepted.push_back(std::move(r));
        else
            ++_refused;
        _changed.notify_all();
    }

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = -1;
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    Policy _policy;
    std::vector<ReceivedRequest> _accepted;
    int _refused = 0;
};

// Hands the web client's results over, as the frame loop does, until `done` holds or the time is up.
template <class Pred>
bool DeliverWebResultsUntil(Pred done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        Engine::Web::DeliverResults();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace TestSupport
