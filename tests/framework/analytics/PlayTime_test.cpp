// The play-time reporter and the installation's player id, against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Runtime.hpp"
#include "engine/services/Prefs.hpp"
#include "engine/services/PublisherService.hpp"
#include "framework/analytics/ComManager.hpp"
#include "framework/analytics/PlayerId.hpp"
#include "support/TestContent.hpp"
#include "tests/framework/analytics/AnalyticsFixture.hpp"

namespace AnalyticsTest {
namespace {

using OrvaneCore::Analytics::ComManager;
using OrvaneCore::Analytics::PlayerId;

// Drives a reporter inside a live Runtime: a test starts it with Init, changes the application
// focus through rt, then pumps until the local server has taken the requests. The stretches are
// timed with real sleeps, so lower bounds come from the sleep before a focus loss and upper bounds
// leave room for a slow machine.
class PlayTimeTest : public AnalyticsFixture {
protected:
    void TearDown() override {
        // The active publisher service is static state. Left in place, one test's remote
        // configuration would still decide whether the next test's reporter runs.
        Engine::PublisherService::SetActive(nullptr);
        AnalyticsFixture::TearDown();
    }
    ComManager& AddReporter() { return rt.GetScene().CreateGameObject("Platform").AddComponent<ComManager>(); }
    // The wire carries the duration as a JSON string, hence the string read before stol; a plain
    // number in the body would throw here and fail the test.
    std::vector<long> ReportedMilliseconds() const {
        std::vector<long> out;
        for (const auto& b : Bodies(AnalyticsOutbox::PlayTimePath)) out.push_back(std::stol(b["milli_seconds"].get<std::string>()));
        return out;
    }
    // Remote configuration as the publisher would serve it.
    void RemoteConfig(const std::string& json) {
        TestSupport::WriteBytes(data / "remote.json", json);
        Engine::PublisherService::SetActive(std::make_shared<Engine::LocalPublisherService>((data / "remote.json").string(), ""));
    }

    TestSupport::TempContent content;   // version "1.2.3"
    Engine::Runtime rt;
};

TEST_F(PlayTimeTest, AStretchIsReportedWhenTheFocusIsLostWithTheStudiosBody) {
    ComManager& reporter = AddReporter();
    rt.SendApplicationFocus(true);    // before start-up: ignored
    rt.SendApplicationFocus(false);
    // Gives a wrongly sent request time to arrive; without the wait, the check for an empty server
    // could pass too early.
    PumpFor(50ms);
    EXPECT_TRUE(server.Accepted().empty());

    reporter.Init(kAppId, kKey);
    // No focus gain follows Init, so the stretch must start at Init itself. This sleep is what the
    // lower bound of 60 ms below rests on.
    std::this_thread::sleep_for(60ms);
    rt.SendApplicationFocus(false);
    ASSERT_TRUE(PumpUntilAccepted(1));
    const auto request = server.Accepted()[0];
    EXPECT_EQ(request.path, "/api/installations/player_play_time");
    EXPECT_EQ(request.Header("Authorization"), std::string("Basic ") + kKey);
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.Header("Accept"), "*/*");
    EXPECT_TRUE(MatchesWire(request.body,
                            R"({"app_id":"app-7","player_id":"<ID>","milli_seconds":"<N>","os_type":"android","version":"1.2.3"})"))
        << request.body;
    EXPECT_EQ(nlohmann::json::parse(request.body)["player_id"], Engine::Prefs::GetString(PlayerId::PreferenceKey));
    const long ms = ReportedMilliseconds().at(0);
    EXPECT_GE(ms, 60);
    // The wide upper bound catches a duration taken from a wrong starting point, such as a raw
    // clock reading, without failing on a slow machine.
    EXPECT_LT(ms, 5000);
}

TEST_F(PlayTimeTest, OnlyAFocusedToUnfocusedChangeEndsAStretch) {
    ComManager& reporter = AddReporter();
    reporter.Init(kAppId, kKey);
    rt.SendApplicationFocus(true);    // already focused: the stretch goes on
    std::this_thread::sleep_for(40ms);
    rt.SendApplicationFocus(false);
    rt.SendApplicationFocus(false);   // already unfocused: nothing to report
    std::this_thread::sleep_for(80ms);
    // Measured from the second loss, this stretch would come to at least 80 + 20 = 100 ms and
    // break the upper bound of 80 below; measured from here it is about 20 ms.
    rt.SendApplicationFocus(true);    // a new stretch starts here, not at the second loss
    std::this_thread::sleep_for(20ms);
    rt.SendApplicationFocus(false);
    ASSERT_TRUE(PumpUntilAccepted(2));
    // Two requests are already in. The extra wait lets a third one, caused by the repeated gain or
    // the repeated loss, show up in the count.
    PumpFor(100ms);
    const auto ms = ReportedMilliseconds();
    ASSERT_EQ(ms.size(), 2u);
    EXPECT_GE(ms[0], 40);
    EXPECT_GE(ms[1], 20);
    EXPECT_LT(ms[1], 80) << "measured from the focus gain";
}

TEST_F(PlayTimeTest, WithTheRemoteSwitchOffNothingIsReported) {
    RemoteConfig(R"({"v0_enable_com_manager": false})");
    AddReporter().Init(kAppId, kKey);
    // The two losses cover both kinds of stretch: the one begun by Init and the one begun by a
    // focus gain.
    rt.SendApplicationFocus(false);
    rt.SendApplicationFocus(true);
    rt.SendApplicationFocus(false);
    PumpFor(150ms);
    EXPECT_TRUE(server.Accepted().empty());
    EXPECT_FALSE(Engine::Prefs::GetString(PlayerId::PreferenceKey).empty()) << "the player id is still made";
}

TEST(PlayerIdTest, TheIdIsMadeOnceSavedAtOnceAndSharedByBothReporters) {
    TestSupport::TempDataFolder data;
    AnalyticsOutbox::Reset();
    OrvaneInGameEventManager::Reset();
    const std::string id = PlayerId::GetOrCreate();
    EXPECT_TRUE(IsUuid(id)) << id;
    // Reads the file's bytes instead of asking Prefs, because Prefs could answer from memory
    // before anything was written.
    EXPECT_NE(TestSupport::ReadBytes(data / "prefs.json").find(id), std::string::npos) << "saved when it was made";
    EXPECT_EQ(PlayerId::GetOrCreate(), id);
    EXPECT_NE(PlayerId::NewUuid(), PlayerId::NewUuid());

    // An empty stored id is replaced, and the level-event queue takes the same one the play-time reporter makes.
    Engine::Prefs::SetString(PlayerId::PreferenceKey, "");
    // Nothing calls PlayerId between the blanking and the read below, so the new id can only come
    // from the event queue.
    OrvaneInGameEventManager::EventHappened("e");
    const std::string made = Engine::Prefs::GetString(PlayerId::PreferenceKey);
    EXPECT_FALSE(made.empty());
    EXPECT_EQ(PlayerId::GetOrCreate(), made);
    OrvaneInGameEventManager::Reset();
}

TEST(PlayerIdTest, CallersOnManyThreadsAtOnceGetOneId) {
    TestSupport::TempDataFolder data;
    std::vector<std::string> ids(8);
    std::vector<std::thread> threads;
    // Each thread writes its own slot of a vector sized beforehand, so the slots need no lock. The
    // index is captured by value because the loop changes it while threads run.
    for (size_t i = 0; i < ids.size(); ++i) threads.emplace_back([&, i] { ids[i] = PlayerId::GetOrCreate(); });
    for (auto& t : threads) t.join();
    // If looking up and creating the id were not one guarded step, two threads could both find
    // none and return different ids, making this set larger than one.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 1u);
    EXPECT_EQ(Engine::Prefs::GetString(PlayerId::PreferenceKey), ids[0]);
}

}  // namespace
}  // namespace AnalyticsTest
