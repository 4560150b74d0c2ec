// analytics_sink: a local collector of the game's studio analytics requests, so a developer can watch
// what the game sends. It listens on 127.0.0.1 only, accepts the level-event and play-time endpoints,
// checks their headers and JSON bodies, and appends one line per request to a file:
//   {"path":"/api/...","authorization_ok":true,"body":{...}}
// (the body as sent when it is not JSON). The authorization header itself is never written. It answers
// 200 to a good request and 400, with the reason, to a bad one, and runs until it is stopped.
//
//   analytics_sink PORT FILE [--settings SETTINGS.json]
// PORT 0 picks a free port. With --settings (the file given to the game's --platform-settings) the header
// must carry that key; without it, any "Basic " header with a key counts as authorized.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

constexpr const char* kLevelEventPath = "/api/installations/level_event_occured";
constexpr const char* kPlayTimePath = "/api/installations/player_play_time";

enum class Kind { String, Integer, StringList };

// The body's keys, in the order the game sends them, and what each holds.
const std::vector<std::pair<std::string, Kind>> kLevelEventKeys = {
    {"AppId", Kind::String},   {"UserId", Kind::String},         {"Level", Kind::Integer},
    {"OsType", Kind::String},  {"OneTimeEvents", Kind::StringList}, {"SpanningEvents", Kind::StringList}};
const std::vector<std::pair<std::string, Kind>> kPlayTimeKeys = {
    {"app_id", Kind::String}, {"player_id", Kind::String}, {"milli_seconds", Kind::String},
    {"os_type", Kind::String}, {"version", Kind::String}};

bool Holds(const nlohmann::ordered_json& v, Kind kind) {
    switch (kind) {
        case Kind::String: return v.is_string();
        case Kind::Integer: return v.is_number_integer();
        case Kind::StringList:
            if (!v.is_array()) return false;
            for (const auto& e : v)
                if (!e.is_string()) return false;
            return true;
    }
    return false;
}

// Empty when the body is the object the endpoint expects, keys in order; otherwise what is wrong.
std::string CheckBody(const nlohmann::ordered_json& body, const std::vector<std::pair<std::string, Kind>>& keys) {
    if (!body.is_object()) return "the body is not a JSON object";
    if (body.size() != keys.size()) return "the body has " + std::to_string(body.size()) + " keys, not " + std::to_string(keys.size());
    size_t i = 0;
    for (auto it = body.begin(); it != body.end(); ++it, ++i) {
        if (it.key() != keys[i].first) return "key " + std::to_string(i) + " is \"" + it.key() + "\", not \"" + keys[i].first + "\"";
        if (!Holds(it.value(), keys[i].second)) return "\"" + it.key() + "\" has the wrong type";
    }
    return {};
}

struct Sink {
    std::mutex mutex;
    std::ofstream out;
    std::optional<std::string> key;   // the expected key, when --settings was given

    bool AuthorizationOk(const httplib::Request& req) const {
        const std::string header = req.get_header_value("Authorization");
        if (header.rfind("Basic ", 0) != 0) return false;
        const std::string given = header.substr(6);
        return key ? given == *key : !given.empty();
    }

    void Handle(const httplib::Request& req, httplib::Response& res, const std::vector<std::pair<std::string, Kind>>& keys) {
        std::string why;
        if (req.get_header_value("Content-Type") != "application/json") why = "Content-Type is not application/json";
        else if (req.get_header_value("Accept") != "*/*") why = "Accept is not */*";
        nlohmann::ordered_json line;
        line["path"] = req.path;
        line["authorization_ok"] = AuthorizationOk(req);
        const nlohmann::ordered_json body = nlohmann::ordered_json::parse(req.body, nullptr, false);
        if (body.is_discarded()) {
            if (why.empty()) why = "the body is not JSON";
            line["body"] = req.body;
        } else {
            if (why.empty()) why = CheckBody(body, keys);
            line["body"] = body;
        }
        {
            std::lock_guard lock(mutex);
            out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
            out.flush();
        }
        if (why.empty()) {
            res.set_content("ok\n", "text/plain");
            return;
        }
        std::cerr << "analytics-sink: " << req.path << ": " << why << std::endl;
        res.status = 400;
        res.set_content(why + "\n", "text/plain");
    }
};

std::optional<std::string> ReadKey(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const json doc = json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
    if (!doc.is_object() || !doc.contains("authorizationKey") || !doc["authorizationKey"].is_string()) return std::nullopt;
    return doc["authorizationKey"].get<std::string>();
}

int Usage() {
    std::cerr << "usage: analytics_sink PORT FILE [--settings SETTINGS.json]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) return Usage();
    int port = -1;
    try {
        size_t used = 0;
        port = std::stoi(argv[1], &used);
        if (used != std::string(argv[1]).size() || port < 0 || port > 65535) return Usage();
    } catch (const std::exception&) {
        return Usage();
    }
    Sink sink;
    if (argc == 5) {
        if (std::string(argv[3]) != "--settings") return Usage();
        sink.key = ReadKey(argv[4]);
        if (!sink.key) {
            std::cerr << "analytics-sink: " << argv[4] << " is not a settings file with a string authorizationKey\n";
            return 2;
        }
    }
    sink.out.open(argv[2], std::ios::app | std::ios::binary);
    if (!sink.out) {
        std::cerr << "analytics-sink: cannot append to " << argv[2] << "\n";
        return 1;
    }

    // Stopped by SIGINT or SIGTERM: the signals are taken by one thread, which stops the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    server.Post(kLevelEventPath, [&](const httplib::Request& req, httplib::Response& res) { sink.Handle(req, res, kLevelEventKeys); });
    server.Post(kPlayTimePath, [&](const httplib::Request& req, httplib::Response& res) { sink.Handle(req, res, kPlayTimeKeys); });
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        std::cerr << "analytics-sink: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::atomic<bool> signalled{false};
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        signalled = true;
        server.stop();
    });
    std::cout << "analytics-sink: listening on http://127.0.0.1:" << bound << ", writing " << argv[2] << std::endl;
    server.listen_after_bind();
    // Stopped some other way than by a signal: the waiting thread is released.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}
