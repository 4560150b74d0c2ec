// A studio analytics service on 127.0.0.1 for the reporters' tests: a fresh data folder, the outbox
// pointed at a real HTTP server with short time-outs and pauses, and everything forgotten afterwards, as
// between two processes.
#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <algorithm>
#include <cctype>
#include <string_view>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Web.hpp"
#include "framework/analytics/AnalyticsOutbox.hpp"
#include "framework/analytics/OrvaneInGameEventManager.hpp"
#include "support/HttpTestServer.hpp"
#include "support/TempDataFolder.hpp"

namespace AnalyticsTest {

using namespace std::chrono_literals;
using OrvaneCore::Analytics::AnalyticsOutbox;
using OrvaneCore::Analytics::OrvaneInGameEventManager;
using TestSupport::HttpTestServer;

inline constexpr const char* kKey = "s3cret-KEY-42";
inline constexpr const char* kAppId = "app-7";

// A version-4 UUID in its usual text form.
inline bool IsUuid(std::string_view s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i])) || std::isupper(static_cast<unsigned char>(s[i])))
            return false;
    }
    return s[14] == '4' && std::string_view("89ab").find(s[19]) != std::string_view::npos;
}

// The parts of a wire string or body that vary, as placeholders: <T> a UTC time with seven fractional
// digits ("2026-12-24T10:15:07.1234567Z"), <ID> a version-4 UUID, <N> a whole number. Everything else must
// match byte for byte.
inline bool MatchesWire(const std::string& textString, const std::string& expectedString) {
    const std::string_view text = textString, expected = expectedString;
    auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    size_t at = 0;
    for (size_t i = 0; i < expected.size();) {
        if (expected.substr(i, 3) == "<T>") {
            constexpr std::string_view form = "dddd-dd-ddTdd:dd:dd.dddddddZ";
            if (text.size() - at < form.size()) return false;
            for (size_t k = 0; k < form.size(); ++k)
                if (form[k] == 'd' ? !digits(text.substr(at + k, 1)) : text[at + k] != form[k]) return false;
            at += form.size();
            i += 3;
        } else if (expected.substr(i, 4) == "<ID>") {
            if (!IsUuid(text.substr(at, 36))) return false;
            at += 36;
            i += 4;
        } else if (expected.substr(i, 3) == "<N>") {
            const size_t from = at;
            while (at < text.size() && digits(text.substr(at, 1))) ++at;
            if (at == from) return false;
            i += 3;
        } else {
            if (at >= text.size() || text[at] != expected[i]) return false;
            ++at;
            ++i;
        }
    }
    return at == text.size();
}

// A time written in the wire form, read back.
inline std::chrono::system_clock::time_point ParseWireTime(const std::string& text) {
    std::tm tm{};
    strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &tm);
    const auto seconds = std::chrono::system_clock::from_time_t(timegm(&tm));
    const long ticks = std::stol(text.substr(20, 7));
    return seconds + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(ticks * 100));
}

inline std::vector<std::string> SplitWire(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = s.find(OrvaneInGameEventManager::Separator, start);
        parts.push_back(s.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 4;
    }
}

class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Forget();
        Engine::Web::SetTimeouts({300ms, 400ms});
        AnalyticsOutbox::SetRetryDelays({30ms, 120ms});
        Launch(kKey);
    }
    void TearDown() override {
        Engine::Web::Flush(1s);
        Forget();
        Engine::Web::SetTimeouts({});
        AnalyticsOutbox::SetRetryDelays({});
    }

    // What a new process knows: nothing recorded, nothing queued.
    static void Forget() {
        AnalyticsOutbox::Reset();
        OrvaneInGameEventManager::Reset();
    }
    // A launch with the server's address and the key, as the platform manager makes it.
    void Launch(const std::string& key) {
        AnalyticsOutbox::SetHost(server.Url());
        AnalyticsOutbox::Start(key);
    }

    // Delivers web results (the frame loop's part) until `done` holds or the time is up.
    template <class Pred>
    static bool Pump(Pred done, std::chrono::milliseconds timeout = 5s) {
        return TestSupport::DeliverWebResultsUntil(done, timeout);
    }
    static void PumpFor(std::chrono::milliseconds time) {
        Pump([] { return false; }, time);
    }
    bool PumpUntilAccepted(size_t n, std::chrono::milliseconds timeout = 5s) {
        return Pump([&] { return server.Accepted().size() >= n; }, timeout);
    }

    // The bodies the service accepted on `path`, parsed, in arrival order.
    std::vector<nlohmann::json> Bodies(const std::string& path = AnalyticsOutbox::LevelEventPath) const {
        std::vector<nlohmann::json> out;
        for (const auto& r : server.Accepted())
            if (r.path == path) out.push_back(nlohmann::json::parse(r.body));
        return out;
    }
    // Every one-time event string the service accepted, in order.
    std::vector<std::string> OneTimeEvents() const {
        std::vector<std::string> out;
        for (const auto& b : Bodies())
            for (const auto& e : b["OneTimeEvents"]) out.push_back(e.get<std::string>());
        return out;
    }

    TestSupport::TempDataFolder data;
    TestSupport::HttpTestServer server;
};

}  // namespace AnalyticsTest
