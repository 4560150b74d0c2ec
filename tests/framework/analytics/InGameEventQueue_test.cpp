// The studio's level-event queue end to end: recorded events reach a real HTTP server on 127.0.0.1 in the
// studio's wire format, one request per level, exactly once however the service behaves, and across a quit.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <set>

#include "engine/core/Runtime.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/Prefs.hpp"
#include "framework/analytics/OrvaneAnalyticsManager.hpp"
#include "framework/analytics/PlayerId.hpp"
#include "framework/analytics/PublisherEvents.hpp"
#include "tests/framework/analytics/AnalyticsFixture.hpp"

namespace AnalyticsTest {
namespace {

using OrvaneCore::Analytics::OrvaneInGameOneTimeEventDto;
using OrvaneCore::Analytics::OrvaneInGameSpanningEventDto;
using OrvaneCore::Analytics::PlayerId;
using OrvaneCore::Analytics::PublisherEvents;

using Clock = std::chrono::system_clock;

// Local time far from UTC while alive, so a time written in local time instead of UTC shows.
class FarTimeZone {
public:
    FarTimeZone() {
        // Copied into a string, because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* tz = std::getenv("TZ")) _old = tz;
        setenv("TZ", "Pacific/Kiritimati", 1);   // UTC+14
        tzset();
    }
    ~FarTimeZone() {
        // An empty _old stands for a variable that was not set, so it is removed again instead of
        // being set to an empty string.
        if (_old.empty()) unsetenv("TZ"); else setenv("TZ", _old.c_str(), 1);
        tzset();
    }

private:
    std::string _old;
};

class InGameEventQueueTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because it resets the event manager, which would undo an
        // application id set earlier.
        AnalyticsFixture::SetUp();
        OrvaneInGameEventManager::SetAppId(kAppId);
    }
    // An event is filed under the level this preference holds when the event is recorded, so tests
    // set the level before recording.
    static void SetLevel(int n) { Engine::Prefs::SetInt(PublisherEvents::CurrentLevelKey, n); }
};

TEST(InGameEventWireTest, TimesAreUtcWithSevenFractionalDigitsAndEveryPartIsPresent) {
    using namespace std::chrono;
    // The fraction is 0.123456789 s. It is cut to seven digits, .1234567, where rounding would
    // give .1234568.
    const Clock::time_point t = sys_days{year{2026} / 12 / 24} + 10h + 15min + 7s + microseconds(123456) + nanoseconds(789);
    EXPECT_EQ(OrvaneInGameEventManager::FormatTime(t), "2026-12-24T10:15:07.1234567Z");
    // Before 1970 the count is negative, here -3599.5 s. It must be rounded down to -3600 with .5
    // left over; cutting toward zero would give 23:00:01 and a negative fraction.
    EXPECT_EQ(OrvaneInGameEventManager::FormatTime(sys_days{year{1970} / 1 / 1} - 1h + 500ms), "1969-12-31T23:00:00.5000000Z");

    // Empty parts keep their separators, so a part is known by its position. The level, 4, is not
    // in the string; it travels in the request body.
    const OrvaneInGameOneTimeEventDto done{"level_completed", "", t, "", 4};
    EXPECT_EQ(OrvaneInGameEventManager::Encode(done), "level_completed#!!##!!#2026-12-24T10:15:07.1234567Z#!!#");
    const OrvaneInGameSpanningEventDto span{"boss", "v1", "", t, t - hours(24), "", "Timeout after 30", 4};
    EXPECT_EQ(OrvaneInGameEventManager::Encode(span),
              "boss#!!#v1#!!#2026-12-24T10:15:07.1234567Z#!!##!!#2026-12-23T10:15:07.1234567Z#!!##!!#Timeout after 30");

    OrvaneCore::Analytics::OrvaneInGameEventDto dto{"a", "u", 4, "android", {}, {}};
    // Compared as text, so the order of the keys counts and empty lists must still be written out.
    EXPECT_EQ(OrvaneInGameEventManager::Body(dto),
              R"({"AppId":"a","UserId":"u","Level":4,"OsType":"android","OneTimeEvents":[],"SpanningEvents":[]})");
    dto.OneTimeEvents = {"x\xff"};   // not UTF-8: replaced, the batch still goes
    EXPECT_NE(OrvaneInGameEventManager::Body(dto).find(R"("OneTimeEvents":["x)"), std::string::npos);
}

TEST_F(InGameEventQueueTest, StartWinAndFailGoOutWithTheStudiosHeadersAndBody) {
    FarTimeZone tz;
    struct Case {
        // A call through a function pointer cannot use default arguments, so each row gives its
        // value even when it is empty.
        void (*record)(std::string_view);
        const char* value;
        const char* expectedEvent;
    };
    const Case cases[] = {
        {OrvaneInGameEventManager::LevelStarted, "", "level_started#!!##!!#<T>#!!#"},
        {OrvaneInGameEventManager::LevelCompleted, "", "level_completed#!!##!!#<T>#!!#"},
        {OrvaneInGameEventManager::LevelFailed, "hit a wall", "level_failed#!!#hit a wall#!!#<T>#!!#"},
    };
    SetLevel(3);
    size_t sent = 0;
    for (const Case& c : cases) {
        const auto before = Clock::now();
        c.record(c.value);
        // Recording only queues the event. This call hands the queue on for sending, and pumping
        // then delivers the web results.
        OrvaneInGameEventManager::ConsumeQueues();
        ASSERT_TRUE(PumpUntilAccepted(++sent)) << c.expectedEvent;
        const auto request = server.Accepted().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/api/installations/level_event_occured");
        EXPECT_EQ(request.Header("Authorization"), std::string("Basic ") + kKey);
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
        EXPECT_EQ(request.Header("Accept"), "*/*");
        const std::string expected = std::string(R"({"AppId":"app-7","UserId":"<ID>","Level":3,"OsType":"android","OneTimeEvents":[")") +
                                     c.expectedEvent + R"("],"SpanningEvents":[]})";
        EXPECT_TRUE(MatchesWire(request.body, expected)) << request.body;
        const auto body = nlohmann::json::parse(request.body);
        // The id sent must be the one kept in the preferences.
        EXPECT_EQ(body["UserId"], Engine::Prefs::GetString(PlayerId::PreferenceKey));
        // UTC: within a few seconds of now, although local time is 14 hours ahead.
        const auto at = ParseWireTime(SplitWire(body["OneTimeEvents"][0].get<std::string>())[2]);
        EXPECT_LT(std::chrono::abs(at - before), std::chrono::seconds(5));
    }
}

TEST_F(InGameEventQueueTest, ABatchThatSpansTwoLevelsIsOneRequestPerLevel) {
    SetLevel(3);
    OrvaneInGameEventManager::LevelStarted();
    OrvaneInGameEventManager::LevelCompleted();
    OrvaneInGameEventManager::EventStarted("boss");
    OrvaneInGameEventManager::EventFinished("boss", "beaten");
    // The level changes before anything is sent, so the split into two requests can only come from
    // the level noted with each event.
    SetLevel(4);
    OrvaneInGameEventManager::LevelStarted();
    OrvaneInGameEventManager::ConsumeQueues();
    ASSERT_TRUE(PumpUntilAccepted(2));
    // Waits a little longer, so that an unwanted third request would arrive before the exact count
    // below.
    PumpFor(50ms);
    const auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0]["Level"], 3);
    ASSERT_EQ(bodies[0]["OneTimeEvents"].size(), 2u);
    EXPECT_TRUE(MatchesWire(bodies[0]["OneTimeEvents"][0], "level_started#!!##!!#<T>#!!#"));
    EXPECT_TRUE(MatchesWire(bodies[0]["OneTimeEvents"][1], "level_completed#!!##!!#<T>#!!#"));
    ASSERT_EQ(bodies[0]["SpanningEvents"].size(), 1u);
    EXPECT_TRUE(MatchesWire(bodies[0]["SpanningEvents"][0], "boss#!!##!!#<T>#!!#beaten#!!#<T>#!!##!!#"));
    EXPECT_EQ(bodies[1]["Level"], 4);
    ASSERT_EQ(bodies[1]["OneTimeEvents"].size(), 1u);
    EXPECT_TRUE(MatchesWire(bodies[1]["OneTimeEvents"][0], "level_started#!!##!!#<T>#!!#"));
    EXPECT_TRUE(bodies[1]["SpanningEvents"].empty());
}

TEST_F(InGameEventQueueTest, SpanningEventsKeepTheirFirstStartAndEndByTimeOutOrAtQuit) {
    SetLevel(2);
    OrvaneInGameEventManager::EventStarted("shop", "first", "opened", 0);
    // A second start of an open event is ignored, so "first" and "opened" go out. Finishing an
    // event that was never started sends nothing.
    OrvaneInGameEventManager::EventStarted("shop", "second", "again", 0);
    OrvaneInGameEventManager::EventFinished("shop", "closed", "bought");
    OrvaneInGameEventManager::EventFinished("never-started", "x", "y");
    // The last argument is the time-out in seconds. This event is overdue after the 1.1 s sleep
    // below, while "menu", started without one, stays open until the quit.
    OrvaneInGameEventManager::EventStarted("load", "v", "d", 1);
    OrvaneInGameEventManager::EventStarted("menu", "m");
    OrvaneInGameEventManager::CheckExpirations();   // not due yet
    OrvaneInGameEventManager::ConsumeQueues();
    ASSERT_TRUE(PumpUntilAccepted(1));
    auto spans = Bodies().back()["SpanningEvents"];
    // Only the finished event is sent; "load" and "menu" are still open and stay behind.
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_TRUE(MatchesWire(spans[0], "shop#!!#first#!!#<T>#!!#closed#!!#<T>#!!#opened#!!#bought")) << spans[0];

    std::this_thread::sleep_for(1100ms);
    OrvaneInGameEventManager::CheckExpirations();
    OrvaneInGameEventManager::ConsumeQueues();
    ASSERT_TRUE(PumpUntilAccepted(2));
    spans = Bodies().back()["SpanningEvents"];
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_TRUE(MatchesWire(spans[0], "load#!!#v#!!#<T>#!!##!!#<T>#!!#d#!!#Timeout after 1")) << spans[0];
    const auto parts = SplitWire(spans[0]);
    // A timed-out event carries a fifth part exactly a day earlier than its third. The exact match
    // needs both times to come from one instant, not from two readings of the clock.
    EXPECT_EQ(ParseWireTime(parts[2]) - ParseWireTime(parts[4]), std::chrono::hours(24));

    // At quit the send loop's component finishes what is still open.
    Engine::Runtime rt;
    auto& manager = rt.GetScene().CreateGameObject("Platform").AddComponent<OrvaneCore::Analytics::OrvaneAnalyticsManager>();
    manager.Init(kAppId, kKey);
    // There is no ConsumeQueues call after this, so the quit itself must both finish the open
    // event and send it.
    rt.SendApplicationQuit();
    ASSERT_TRUE(PumpUntilAccepted(3));
    spans = Bodies().back()["SpanningEvents"];
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_TRUE(MatchesWire(spans[0], "menu#!!#m#!!#<T>#!!#OnApplicationQuit#!!#<T>#!!##!!#From ComManager")) << spans[0];
}

TEST_F(InGameEventQueueTest, EveryEventArrivesExactlyOnceWhenTheServiceIsDownSlowOrFailing) {
    struct Case {
        const char* name;
        bool down;                          // not listening at first
        HttpTestServer::Policy troubled;    // how it answers at first
    };
    using Answer = HttpTestServer::Answer;
    // The slow answer takes 700 ms, longer than the 300 and 400 ms time-outs of the fixture, so
    // the client gives up first. A null policy is the server's normal behaviour.
    const Case cases[] = {
        {"down", true, nullptr},
        {"slow", false, [](const TestSupport::ReceivedRequest&) { return Answer{503, 700ms}; }},
        {"500", false, [](const TestSupport::ReceivedRequest&) { return Answer{500, 0ms}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outbox was given this address at launch, so the server must come back on the same
        // port.
        const int port = server.Port();
        if (c.down) server.Stop();
        server.SetPolicy(c.troubled);
        // The server still holds what earlier rows delivered, so counts are taken relative to
        // this.
        const int before = static_cast<int>(OneTimeEvents().size());
        for (int level = 1; level <= 3; ++level) {
            SetLevel(level);
            OrvaneInGameEventManager::InitializeIfNeeded();   // the installation's id exists before the game plays
            const auto start = std::chrono::steady_clock::now();
            OrvaneInGameEventManager::LevelStarted();
            OrvaneInGameEventManager::ConsumeQueues();
            // Well under the slow server's 700 ms, and loose enough for a loaded machine under a thread sanitizer.
            EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms) << "recording and sending never wait for the network";
            PumpFor(150ms);
        }
        // Nothing got through during the trouble, so whatever arrives later must have been held
        // back and tried again.
        EXPECT_EQ(static_cast<int>(OneTimeEvents().size()), before);
        server.SetPolicy(nullptr);
        if (c.down) server.Start(port);
        ASSERT_TRUE(Pump([&] { return AnalyticsOutbox::PendingCount() == 0; })) << AnalyticsOutbox::PendingCount();
        // Longer than the longest retry pause of 120 ms, so a repeated delivery would have time to
        // show up.
        PumpFor(200ms);
        const auto events = OneTimeEvents();
        ASSERT_EQ(static_cast<int>(events.size()), before + 3);
        const auto bodies = Bodies();
        // Picks the last three bodies: with six in all, level 1 is at index 3 and level 3 at index
        // 5.
        for (int level = 1; level <= 3; ++level) EXPECT_EQ(bodies[bodies.size() - 4 + level]["Level"], level) << "in order";
        // Each event string holds its own time to seven digits, so a string seen twice means an
        // event delivered twice.
        std::set<std::string> unique(events.begin(), events.end());
        EXPECT_EQ(unique.size(), events.size());
    }
}

TEST_F(InGameEventQueueTest, EventsUnsentAtQuitArriveAfterTheNextLaunchAndTheKeyIsNotStored) {
    const int port = server.Port();
    server.Stop();
    SetLevel(5);
    OrvaneInGameEventManager::LevelStarted();
    OrvaneInGameEventManager::LevelFailed();
    OrvaneInGameEventManager::ConsumeQueues();
    PumpFor(100ms);
    const auto quitStart = std::chrono::steady_clock::now();
    // The server is still down, so the call has to give up after its allowance and leave the
    // events on disk.
    AnalyticsOutbox::Quit(300ms);
    EXPECT_LT(std::chrono::steady_clock::now() - quitStart, 1s);
    const std::string saved = TestSupport::ReadBytes(AnalyticsOutbox::UnsentFilePath());
    EXPECT_NE(saved.find("level_failed"), std::string::npos) << saved;
    EXPECT_EQ(saved.find(kKey), std::string::npos) << "the key is never written to disk";

    // Forgets only what is in memory; the file of unsent events stays in the data folder for the
    // next launch.
    Forget();   // the process ends; a new one starts with the service back
    server.Start(port);
    Launch(kKey);
    // One request is enough for both events, since they share a level and were queued together.
    ASSERT_TRUE(PumpUntilAccepted(1));
    PumpFor(100ms);
    const auto events = OneTimeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(MatchesWire(events[0], "level_started#!!##!!#<T>#!!#"));
    EXPECT_TRUE(MatchesWire(events[1], "level_failed#!!##!!#<T>#!!#"));
    EXPECT_EQ(server.Accepted()[0].Header("Authorization"), std::string("Basic ") + kKey);
    EXPECT_FALSE(std::filesystem::exists(AnalyticsOutbox::UnsentFilePath())) << "sent: not sent again";
}

TEST_F(InGameEventQueueTest, ABrokenUnsentFileIsKeptAsideAndReportedAndGoodEntriesStillGo) {
    struct Case {
        const char* text;
        bool movedAside;
        size_t delivered;
    };
    // Text that is not JSON, then an object where a list is expected, then a list whose one good
    // entry stands between an unknown path and a bare number.
    const Case cases[] = {
        {"not json", true, 0},
        {R"({"path":"/api/installations/player_play_time"})", true, 0},
        {R"([{"path":"/elsewhere","body":"{}"},{"path":"/api/installations/player_play_time","body":"{\"a\":1}"},7])", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Forget();
        // An emptied folder means that any file found below was made by this row.
        for (const auto& name : TestSupport::Listing(data.Path())) std::filesystem::remove(data / name);
        const size_t before = server.Accepted().size();
        // The file must be there before Launch, which is what picks it up.
        TestSupport::WriteBytes(AnalyticsOutbox::UnsentFilePath(), c.text);
        Engine::LogCapture log;
        Launch(kKey);
        PumpFor(150ms);
        EXPECT_EQ(server.Accepted().size() - before, c.delivered);
        EXPECT_FALSE(log.Errors().empty() && log.Warnings().empty()) << "reported";
        const auto kept = TestSupport::NamesStartingWith(data.Path(), std::string(AnalyticsOutbox::UnsentFileName) + ".");
        ASSERT_EQ(kept.size(), 1u) << "the file is kept aside for recovery";
        // The copy must match byte for byte, including entries that were not delivered.
        EXPECT_EQ(TestSupport::ReadBytes(data / kept[0]), c.text);
        if (c.delivered) {
            EXPECT_EQ(server.Accepted().back().path, "/api/installations/player_play_time");
        }
    }
}

TEST_F(InGameEventQueueTest, AQueueThatNeverReachesTheServiceIsBoundedAndCountsWhatItDrops) {
    server.Stop();
    // Pauses this long keep retries out of the test's run time.
    AnalyticsOutbox::SetRetryDelays({60s, 60s});
    Engine::LogCapture log;
    // Three more than the limit, which gives the three drops the log must report.
    for (size_t i = 0; i < AnalyticsOutbox::MaxPending + 3; ++i)
        AnalyticsOutbox::Enqueue(AnalyticsOutbox::PlayTimePath, "{\"n\":" + std::to_string(i) + "}");
    EXPECT_EQ(AnalyticsOutbox::PendingCount(), AnalyticsOutbox::MaxPending);
    EXPECT_TRUE(log.Contains("3 dropped in all"));
}

// A listener that keeps the bytes of each request as they came (an HTTP library would trim a header
// value's trailing space) and answers every one with 401.
class RawRefusingListener {
public:
    RawRefusingListener() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so the system picks a free one, which is read back below for Url().
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_fd, 16);
        socklen_t len = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // Started last, because Serve uses the listening socket as soon as it runs.
        _thread = std::thread([this] { Serve(); });
    }
    ~RawRefusingListener() {
        // The flag is set before the shutdown, which wakes the blocked accept with an error. Serve
        // then returns and the join can finish.
        _stop = true;
        ::shutdown(_fd, SHUT_RDWR);
        ::close(_fd);
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    // Returns a copy made under the lock, since Serve appends from its own thread.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(_mutex);
        return _requests;
    }

private:
    void Serve() {
        while (!_stop) {
            const int c = ::accept(_fd, nullptr, nullptr);
            if (c < 0) return;
            std::string text;
            char buf[4096];
            size_t bodyStart = std::string::npos, length = 0;
            // TCP may split a request anywhere, so reading goes on until the headers and the
            // announced number of body bytes are in.
            while (true) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                text.append(buf, static_cast<size_t>(n));
                // The search runs only until the blank line is found; adding 4 then steps over it
                // to the first byte of the body.
                if (bodyStart == std::string::npos && (bodyStart = text.find("\r\n\r\n")) != std::string::npos) {
                    bodyStart += 4;
                    const auto at = text.find("Content-Length: ");
                    // "Content-Length: " is 16 characters long, so the number starts right after
                    // it. Without that header the length stays 0 and the request ends with its
                    // headers.
                    if (at != std::string::npos) length = std::stoul(text.substr(at + 16));
                }
                if (bodyStart != std::string::npos && text.size() >= bodyStart + length) break;
            }
            // Closing after each answer makes every try a new connection, so the number of
            // recorded requests is the number of tries. MSG_NOSIGNAL stops a client that has hung
            // up from ending the process with SIGPIPE.
            const std::string answer = "HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(c);
            std::lock_guard lock(_mutex);
            _requests.push_back(text);
        }
    }
    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
    mutable std::mutex _mutex;
    std::vector<std::string> _requests;
};

TEST_F(InGameEventQueueTest, WithoutAKeyTheHeaderIsBasicAloneAndTheLoopDoesNotSpin) {
    // The fixture has already launched with a key; this drops it, so that Init below starts
    // without one.
    Forget();
    AnalyticsOutbox::SetRetryDelays({100ms, 400ms});
    RawRefusingListener service;
    AnalyticsOutbox::SetHost(service.Url());
    Engine::Runtime rt;
    auto& manager = rt.GetScene().CreateGameObject("Platform").AddComponent<OrvaneCore::Analytics::OrvaneAnalyticsManager>();
    manager.Init(kAppId, "");
    OrvaneInGameEventManager::LevelStarted();
    // Ten seconds of frames and some 600 ms of real time.
    for (int i = 0; i < 600; ++i) {
        rt.Step(1.0f / 60.0f);
        if (i % 60 == 0) std::this_thread::sleep_for(60ms);
    }
    PumpFor(100ms);
    const auto requests = service.Requests();
    ASSERT_GE(requests.size(), 1u);
    // Pauses between tries run on real time, so with 100 to 400 ms between them only a few fit,
    // while one try per frame could make hundreds.
    EXPECT_LE(requests.size(), 5u) << "tries are spaced out, not made every frame";
    EXPECT_NE(requests[0].find("\r\nAuthorization: Basic \r\n"), std::string::npos) << requests[0];
    EXPECT_EQ(AnalyticsOutbox::PendingCount(), 1u) << "kept for a run that has the key";
}

TEST_F(InGameEventQueueTest, EventsRecordedFromManyThreadsWhileTheQueueDrainsAreSentOnce) {
    constexpr int kThreads = 4, kEach = 300;
    // Each producer lowers this as its last step, so the loop below drains for as long as any of
    // them is still recording.
    std::atomic<int> running{kThreads};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                if (i % 2) {
                    // The number is different for every record: thread 2 at i = 5 gives 2 * 300 +
                    // 5 = 605.
                    OrvaneInGameEventManager::EventHappened("tap", std::to_string(t * kEach + i));
                } else {
                    // Open events are found by their key, so two threads sharing one would lose
                    // the second start.
                    const std::string key = "span" + std::to_string(t * kEach + i);
                    OrvaneInGameEventManager::EventStarted(key);
                    OrvaneInGameEventManager::EventFinished(key);
                }
            }
            --running;
        });
    while (running.load() > 0) {
        OrvaneInGameEventManager::LoopQueues();
        Engine::Web::DeliverResults();
    }
    // All producers must have ended before the last ConsumeQueues, which sends what was recorded
    // after the final pass of the loop.
    for (auto& p : producers) p.join();
    OrvaneInGameEventManager::ConsumeQueues();
    ASSERT_TRUE(Pump([] { return AnalyticsOutbox::PendingCount() == 0; }, 10s));
    std::set<std::string> seen;
    size_t total = 0;
    for (const auto& b : Bodies()) {
        // A tap is known by its value, the second part, and a span by its key, the first. Plain
        // digits and "span" plus digits cannot clash in one set.
        for (const auto& e : b["OneTimeEvents"]) seen.insert(SplitWire(e.get<std::string>())[1]), ++total;
        for (const auto& e : b["SpanningEvents"]) seen.insert(SplitWire(e.get<std::string>())[0]), ++total;
    }
    // 4 * 300 = 1200 events. The total alone could hide a lost event behind a doubled one, so the
    // number of distinct ones is checked as well.
    EXPECT_EQ(total, static_cast<size_t>(kThreads * kEach));
    EXPECT_EQ(seen.size(), total);
}

}  // namespace
}  // namespace AnalyticsTest
