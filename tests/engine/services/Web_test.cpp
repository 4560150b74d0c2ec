// The web client against a real HTTP server on 127.0.0.1: what is sent, where results arrive, which URLs
// are refused, time-outs, back-off and the bounded flush at quit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/services/Web.hpp"
#include "support/HttpTestServer.hpp"

namespace {

using namespace std::chrono_literals;
using Engine::Web::Response;
using TestSupport::HttpTestServer;

// The client is reached through free functions, so its queue and time-outs outlive a single test
// and have to be put back by the fixture. GoogleTest calls TearDown before it destroys the
// fixture's members, so the last flush still runs while `server` exists.
class WebTest : public ::testing::Test {
protected:
    // Both limits lie well below the 1.5 s answer used in the slow-server test, so there a
    // time-out shows up before the answer does.
    void SetUp() override { Engine::Web::SetTimeouts({500ms, 400ms}); }
    void TearDown() override {
        // The flush comes first so that leftover requests end under the short limits; only then
        // are the default ones restored.
        Engine::Web::Flush(2s);
        Engine::Web::SetTimeouts({});
    }

    // Delivers results until `done` holds or the time is up.
    template <class Pred>
    static bool DeliverUntil(Pred done, std::chrono::milliseconds timeout = 5s) {
        return TestSupport::DeliverWebResultsUntil(done, timeout);
    }

    HttpTestServer server;
};

TEST_F(WebTest, APostCarriesItsHeadersAndBodyAndItsResultArrivesOnTheDeliveringThread) {
    std::optional<Response> result;
    // A default-constructed id stands for no thread, so the comparison below cannot pass unless
    // the callback has set it.
    std::thread::id calledOn;
    Engine::Web::Post(server.Url() + "/api/x", {{"Authorization", "Basic k"}, {"Content-Type", "application/json"}},
                      R"({"a":1})", [&](const Response& r) {
                          result = r;
                          calledOn = std::this_thread::get_id();
                      });
    ASSERT_TRUE(server.WaitForAccepted(1));
    // The request has reached the server by now, and the pause gives its answer time to come back.
    // If the callback ran on a network thread, `result` would be filled here; it stays empty until
    // this thread asks for delivery.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(result) << "results wait for the main thread";
    ASSERT_TRUE(DeliverUntil([&] { return result.has_value(); }));
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(result->Answered());
    EXPECT_EQ(result->status, 200);
    const auto got = server.Accepted().at(0);
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.path, "/api/x");
    EXPECT_EQ(got.body, R"({"a":1})");
    EXPECT_EQ(got.Header("Authorization"), "Basic k");
    EXPECT_EQ(got.Header("Content-Type"), "application/json");
}

TEST_F(WebTest, PlainHttpGoesOnlyToLoopbackAddresses) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://analytics.example.com/api", true},
        {"HTTPS://analytics.example.com", true},
        {"http://127.0.0.1:8080/api", true},
        {"http://127.2.3.4/", true},
        {"http://localhost:9/", true},
        {"http://[::1]:9/", true},
        {"http://analytics.example.com/api", false},
        {"http://10.0.0.1/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://[::ffff:10.0.0.1]/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1:80", false},
        {"https://host/a b", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Engine::Web::CheckUrl(c.url).empty(), c.allowed) << c.url;
}

// A refusal is not returned by Post; it comes through the same callback as a network result, so
// callers have one error path. The checks by index also rely on the two refusals being delivered
// in the order they were posted.
TEST_F(WebTest, ARefusedUrlOrAHeaderWithALineBreakIsNeverRequested) {
    std::vector<Response> results;
    auto keep = [&](const Response& r) { results.push_back(r); };
    Engine::Web::Post("http://192.0.2.1/api", {}, "{}", keep);
    // A line break inside a value would end the header and let the rest be read as a header of its
    // own. The error names the header but leaves out its value, which here is a credential.
    Engine::Web::Post(server.Url() + "/api", {{"Authorization", "Basic k\r\nX-Injected: 1"}}, "{}", keep);
    ASSERT_TRUE(DeliverUntil([&] { return results.size() == 2; }));
    EXPECT_NE(results[0].error.find("loopback"), std::string::npos) << results[0].error;
    EXPECT_NE(results[1].error.find("Authorization"), std::string::npos) << results[1].error;
    EXPECT_EQ(results[1].error.find("Injected"), std::string::npos) << "the value is not repeated: " << results[1].error;
    EXPECT_TRUE(server.Accepted().empty());
    EXPECT_EQ(server.Refused(), 0);
}

TEST_F(WebTest, NoServerAndASlowServerAreErrorsAndTheCallerNeverWaits) {
    // The port is read before the stop so that the server can later be started again on the same
    // one.
    const int port = server.Port();
    server.Stop();
    std::vector<Response> results;
    auto keep = [&](const Response& r) { results.push_back(r); };
    // A posting call returns long before any answer could come (the slow server below takes 1.5 s); the bound
    // is loose because a loaded machine under a thread sanitizer can stall any thread for milliseconds.
    constexpr auto kReturnsAtOnce = 500ms;
    const auto start = std::chrono::steady_clock::now();
    Engine::Web::Post("http://127.0.0.1:" + std::to_string(port) + "/down", {}, "{}", keep);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kReturnsAtOnce);
    ASSERT_TRUE(DeliverUntil([&] { return results.size() == 1; }));
    EXPECT_FALSE(results[0].Answered());

    server.Start(port);
    // The answer comes after 1.5 s while the fixture allows 400 ms, so the error is due at roughly
    // 0.4 s. The 1.4 s bound below lies between the two and so tells a time-out from a late
    // answer.
    server.SetPolicy([](const TestSupport::ReceivedRequest&) { return HttpTestServer::Answer{200, 1500ms}; });
    const auto slowStart = std::chrono::steady_clock::now();
    Engine::Web::Post(server.Url() + "/slow", {}, "{}", keep);
    EXPECT_LT(std::chrono::steady_clock::now() - slowStart, kReturnsAtOnce);
    ASSERT_TRUE(DeliverUntil([&] { return results.size() == 2; }));
    EXPECT_FALSE(results[1].Answered());
    EXPECT_LT(std::chrono::steady_clock::now() - slowStart, 1400ms) << "the whole-request time-out ends it";
}

TEST_F(WebTest, ADelayedRequestWaitsForItsTimeButFlushStartsItAtOnce) {
    std::vector<Response> results;
    auto keep = [&](const Response& r) { results.push_back(r); };
    Engine::Web::Post(server.Url() + "/later", {}, "{}", keep, Engine::Web::Clock::now() + 300ms);
    // Half of the 300 ms delay: long enough to catch a request sent at once, short enough not to
    // reach the due time on a normal run.
    std::this_thread::sleep_for(150ms);
    EXPECT_TRUE(server.Accepted().empty());
    ASSERT_TRUE(server.WaitForAccepted(1, 2s));

    // Flush ignores the start time of a request that was queued before it, so this one is sent now
    // and not in a minute. Nothing in this test delivers results explicitly, so the two results
    // counted below show that Flush runs the callbacks itself.
    Engine::Web::Post(server.Url() + "/much-later", {}, "{}", keep, Engine::Web::Clock::now() + 60s);
    EXPECT_TRUE(Engine::Web::Flush(2s));
    EXPECT_EQ(server.Accepted().size(), 2u);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(Engine::Web::Pending(), 0u);
}

TEST_F(WebTest, ARetryQueuedDuringAFlushKeepsItsPauseSoItCannotSpin) {
    const std::string url = server.Url() + "/down";
    server.Stop();
    int attempts = 0;
    // Held in a std::function because the lambda has to name itself in order to post again.
    std::function<void(const Response&)> retry = [&](const Response& r) {
        // The flush reports the waiting retry as cancelled through this same callback. Without the
        // return, that report would count as an attempt and queue yet another request.
        if (r.error == "cancelled") return;
        ++attempts;
        Engine::Web::Post(url, {}, "{}", retry, Engine::Web::Clock::now() + 10s);
    };
    Engine::Web::Post(url, {}, "{}", retry);
    // The first attempt fails at once and queues a retry 10 s ahead. Were its pause dropped, as
    // for requests queued earlier, the flush would fail and retry in a tight loop until its 300 ms
    // were over. Instead the retry is cancelled, which makes the flush return false with one
    // attempt counted.
    EXPECT_FALSE(Engine::Web::Flush(300ms));
    EXPECT_EQ(attempts, 1);
}

TEST_F(WebTest, FlushIsBoundedAndReportsWhatItCancelled) {
    // The whole-request limit is raised above the 3 s answer, so within the 300 ms flush neither a
    // time-out nor an answer can end the requests and only cancelling is left.
    Engine::Web::SetTimeouts({500ms, 10s});
    server.SetPolicy([](const TestSupport::ReceivedRequest&) { return HttpTestServer::Answer{200, 3s}; });
    std::vector<Response> results;
    auto keep = [&](const Response& r) { results.push_back(r); };
    Engine::Web::Post(server.Url() + "/slow", {}, "{}", keep);
    Engine::Web::Post(server.Url() + "/queued", {}, "{}", keep);
    std::this_thread::sleep_for(50ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Engine::Web::Flush(300ms));
    // The flush may use its 300 ms plus some slack, but must not wait for the 3 s answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 700ms);
    ASSERT_EQ(results.size(), 2u);
    for (const auto& r : results) EXPECT_EQ(r.error, "cancelled");
    EXPECT_EQ(Engine::Web::Pending(), 0u);
}

TEST_F(WebTest, CallbacksMayQueueFurtherRequestsWhileFlushing) {
    int answered = 0;
    std::function<void(const Response&)> chain = [&](const Response&) {
        // The first two answers each queue one more request and the third stops, which makes one
        // /first and two /next. Flush must also wait for what callbacks add while it runs, or it
        // would return after the first answer.
        if (++answered < 3) Engine::Web::Post(server.Url() + "/next", {}, "{}", chain);
    };
    Engine::Web::Post(server.Url() + "/first", {}, "{}", chain);
    EXPECT_TRUE(Engine::Web::Flush(2s));
    EXPECT_EQ(answered, 3);
    EXPECT_EQ(server.Accepted().size(), 3u);
}

TEST_F(WebTest, PostsFromManyThreadsAllArriveOnce) {
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Four threads with five posts each give the 20 expected below. The callback touches
            // only `answered`, which belongs to the test body; `t` and `i` are turned into strings
            // before Post is called, so nothing refers to a thread that has ended.
            for (int i = 0; i < 5; ++i)
                Engine::Web::Post(server.Url() + "/t" + std::to_string(t), {}, std::to_string(i), [&](const Response& r) {
                    if (r.status == 200) ++answered;
                });
        });
    // Joining first ensures that all posts are queued before the flush begins.
    for (auto& th : threads) th.join();
    EXPECT_TRUE(Engine::Web::Flush(5s));
    EXPECT_EQ(answered.load(), 20);
    EXPECT_EQ(server.Accepted().size(), 20u);
}

}  // namespace
