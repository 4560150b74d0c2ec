/*
 * Checks the local publisher service: remote settings read from a content file and an override
 * file, level and advert events appended to a log file, and the static PublisherService that hands
 * out the active service. A setting is looked up in the override first, then in the content, and
 * falls back to the caller's default when it is absent or of the wrong kind. Rewarded adverts go
 * to the screen registered last, and the answer returns through a callback. Events land in
 * publisher_events.jsonl in the fixture's folder, one JSON object per line, which the tests read
 * back while the service is still alive.
 */
#include "engine/services/PublisherService.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <utility>
#include <vector>

#include "engine/services/Log.hpp"
#include "support/TempDataFolder.hpp"

namespace fs = std::filesystem;
using Engine::LocalPublisherService;
using namespace TestSupport;

namespace {

class RemoteConfigTest : public ::testing::Test {
protected:
    // Creates or replaces a file in the test's folder and returns its full path, ready to pass to
    // the service.
    fs::path Write(const std::string& name, const std::string& text) {
        WriteBytes(tmp / name, text);
        return tmp / name;
    }
    TempDataFolder tmp;
};

}  // namespace

TEST_F(RemoteConfigTest, ContentValuesAndDefaults) {
    auto content = Write("remote_config.json",
                         R"({"v0_rate_us": 5, "v0_bonus_type_switch": false, "ratio": 1.1, "name": "blue",
                             "big": 9000000000, "whole": 3.0})");
    LocalPublisherService service(content.string(), "");
    // The defaults in this block differ from the stored values, so a failed lookup shows up as a
    // wrong answer.
    EXPECT_EQ(service.GetRemoteInt("v0_rate_us", 2), 5);
    EXPECT_FALSE(service.GetRemoteBool("v0_bonus_type_switch", true));
    EXPECT_EQ(service.GetRemoteFloat("ratio", 0.0f), 1.1f);   // exactly the float nearest 1.1
    EXPECT_EQ(service.GetRemoteString("name", ""), "blue");
    EXPECT_EQ(service.GetRemoteLong("big", 0), 9000000000LL);
    // A number written with a fraction part still reads as an int when it is whole: 3.0 gives 3,
    // while the 2.5 of the next test gives the default.
    EXPECT_EQ(service.GetRemoteInt("whole", 0), 3);
    EXPECT_EQ(service.GetRemoteFloat("v0_rate_us", 0.0f), 5.0f);   // a whole number is a float too

    EXPECT_EQ(service.GetRemoteInt("missing", 7), 7);
    EXPECT_EQ(service.GetRemoteString("missing", "dflt"), "dflt");
}

TEST_F(RemoteConfigTest, WrongKindGivesTheDefault) {
    auto content = Write("remote_config.json",
                         R"({"s": "5", "b": 1, "f": 2.5, "n": null, "o": {"x": 1}, "big": 9000000000, "t": true,
                             "huge": 1e39, "beyond": 1e999, "after": 4})");
    LocalPublisherService service(content.string(), "");
    EXPECT_EQ(service.GetRemoteInt("s", -1), -1);
    // Asked twice with opposite defaults: if 1 were converted to true, the second call would
    // return true and fail.
    EXPECT_TRUE(service.GetRemoteBool("b", true));
    EXPECT_FALSE(service.GetRemoteBool("b", false));
    EXPECT_EQ(service.GetRemoteInt("f", -1), -1);
    EXPECT_EQ(service.GetRemoteLong("f", -1), -1);
    EXPECT_EQ(service.GetRemoteString("n", "d"), "d");
    EXPECT_EQ(service.GetRemoteFloat("o", 4.0f), 4.0f);
    EXPECT_EQ(service.GetRemoteInt("big", -1), -1);   // does not fit an int
    EXPECT_EQ(service.GetRemoteFloat("t", 4.0f), 4.0f);
    EXPECT_EQ(service.GetRemoteString("t", "d"), "d");
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the range has to be
    // checked when narrowing, not only when parsing.
    EXPECT_EQ(service.GetRemoteFloat("huge", 4.0f), 4.0f);   // beyond float's range
    EXPECT_EQ(service.GetRemoteFloat("beyond", 4.0f), 4.0f);   // beyond any number's range
    EXPECT_EQ(service.GetRemoteInt("after", 0), 4);           // the rest of the file still counts
}

TEST_F(RemoteConfigTest, OverrideFileWinsKeyByKey) {
    auto content = Write("remote_config.json", R"({"a": 1, "b": 2})");
    // The override begins with a UTF-8 byte order mark, as some editors write, which must be
    // skipped before the JSON is parsed.
    auto override = Write("override.json", "\xEF\xBB\xBF" R"({"b": 20, "c": 30})");
    LocalPublisherService service(content.string(), override.string());
    EXPECT_EQ(service.GetRemoteInt("a", 0), 1);
    EXPECT_EQ(service.GetRemoteInt("b", 0), 20);
    EXPECT_EQ(service.GetRemoteInt("c", 0), 30);
}

TEST_F(RemoteConfigTest, BadFilesAreLoggedByNameAndIgnored) {
    auto content = Write("remote_config.json", R"({"a": 1})");
    // Three ways to be unusable: JSON that is cut off, valid JSON that is not an object, and a
    // lone byte E9, which is not valid UTF-8.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {{"broken.json", R"({"a": 2,)"}, {"list.json", "[1, 2]"}, {"latin1.json", "{\"a\": \"caf\xE9\"}"}};
    for (const auto& c : cases) {
        auto bad = Write(c.name, c.text);
        Engine::LogCapture log;
        LocalPublisherService service(content.string(), bad.string());
        ASSERT_EQ(log.Errors().size(), 1u) << c.name;
        EXPECT_NE(log.Errors()[0].find(bad.string()), std::string::npos) << log.Errors()[0];
        // The bad override is dropped as a whole, so "a" comes from the content file; the 2 in the
        // cut-off text must not leak through.
        EXPECT_EQ(service.GetRemoteInt("a", 0), 1) << c.name;
    }

    Engine::LogCapture log;
    // Construction succeeds with both files missing, and the service then answers with the
    // caller's defaults.
    LocalPublisherService missing((tmp / "none.json").string(), (tmp / "gone.json").string());
    EXPECT_EQ(log.Warnings().size(), 1u);   // shipped file missing
    EXPECT_EQ(log.Errors().size(), 1u);     // the file asked for on the command line is missing
    EXPECT_TRUE(log.Contains("gone.json"));
    EXPECT_EQ(missing.GetRemoteInt("a", 9), 9);
}

TEST_F(RemoteConfigTest, AFifoInPlaceOfAConfigurationFileIsLoggedAndNothingWaitsForIt) {
    auto content = Write("remote_config.json", R"({"a": 1})");
    const fs::path fifo = tmp / "override.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    Engine::LogCapture log;
    // Built inside the callback below but needed after it, hence a pointer declared out here.
    std::unique_ptr<LocalPublisherService> service;
    EXPECT_TRUE(ReturnsWithoutWaitingOn(
        fifo, [&] { service = std::make_unique<LocalPublisherService>(content.string(), fifo.string()); }));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(fifo.string()), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(service->GetRemoteInt("a", 0), 1);
}

TEST_F(RemoteConfigTest, LevelEventsAreAppendedAsJsonLines) {
    LocalPublisherService service((tmp / "none.json").string(), "");
    service.LevelStarted(1);
    service.LevelCompleted(1);
    service.LevelFailed(2);

    // Read while the service still exists, so each event must have reached the file by the time
    // its call returned, not at destruction.
    std::istringstream lines(ReadBytes(tmp / "publisher_events.jsonl"));
    std::vector<std::pair<std::string, int>> seen;
    for (std::string line; std::getline(lines, line);) {
        // parse throws on a malformed line and at throws on a missing field, so either one fails
        // the test.
        auto j = nlohmann::json::parse(line);
        seen.emplace_back(j.at("event").get<std::string>(), j.at("level").get<int>());
        EXPECT_TRUE(j.at("time").is_string());
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"level_started", 1}, {"level_completed", 1}, {"level_failed", 2}};
    EXPECT_EQ(seen, expected);
}

TEST_F(RemoteConfigTest, RewardedAdvertsPlayOnTheRegisteredScreenOneAtATimeAndAreLogged) {
    LocalPublisherService service((tmp / "none.json").string(), "");
    std::vector<std::string> heard;
    // Makes a callback that records who was answered and how; the order of entries in heard is the
    // order in which the answers arrived.
    auto note = [&heard](const char* who) {
        return [&heard, who](Engine::RewardedResult r) {
            heard.push_back(std::string(who) + (r == Engine::RewardedResult::Completed ? " completed"
                                                : r == Engine::RewardedResult::Skipped ? " skipped" : " unavailable"));
        };
    };
    // A screen that holds one advert at a time, ended by the test.
    struct Screen {
        // Holds the callback of the running advert; while it is set, the screen is busy.
        Engine::RewardedDone playing;
        Engine::PublisherService::RewardedScreen Fn() {
            return [this](std::string_view, Engine::RewardedDone done) {
                // Refusing leaves the callback uncalled here, so it is the service that must
                // answer "unavailable".
                if (playing) return false;
                playing = std::move(done);
                return true;
            };
        }
        // Clears the slot before calling, so a callback that asked for another advert would find
        // the screen free. Call it only while an advert is playing.
        void End(Engine::RewardedResult r) { std::exchange(playing, nullptr)(r); }
    } first, second;

    service.ShowRewarded("a", note("no screen"));
    auto firstRegistration = Engine::PublisherService::SetRewardedScreen(first.Fn());
    service.ShowRewarded("b", note("first"));
    // The first advert is still running, so this request is answered at once and comes before
    // "first completed" in heard.
    service.ShowRewarded("c", note("while busy"));
    EXPECT_EQ(heard, (std::vector<std::string>{"no screen unavailable", "while busy unavailable"}));
    first.End(Engine::RewardedResult::Completed);

    // A screen that took over stays when the one before it goes.
    auto secondRegistration = Engine::PublisherService::SetRewardedScreen(second.Fn());
    // Disconnecting the older registration must remove only itself; if it cleared the current
    // screen, request "d" would come back unavailable.
    firstRegistration.Disconnect();
    service.ShowRewarded("d", note("second"));
    second.End(Engine::RewardedResult::Skipped);
    secondRegistration.Disconnect();
    service.ShowRewarded("e", note("none left"));
    EXPECT_EQ(heard, (std::vector<std::string>{"no screen unavailable", "while busy unavailable", "first completed",
                                               "second skipped", "none left unavailable"}));

    std::istringstream lines(ReadBytes(tmp / "publisher_events.jsonl"));
    std::vector<std::string> logged;
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        logged.push_back(j.at("event").get<std::string>() + " " + j.at("placement").get<std::string>());
    }
    // Showing is logged when the advert starts and the outcome when it ends, so the refused "c"
    // falls between the two lines for "b".
    EXPECT_EQ(logged, (std::vector<std::string>{"rewarded_unavailable a", "rewarded_shown b", "rewarded_unavailable c",
                                                "rewarded_completed b", "rewarded_shown d", "rewarded_skipped d",
                                                "rewarded_unavailable e"}));
}

TEST_F(RemoteConfigTest, TheEventsFileIsRotatedAtItsLimitKeepingTheNewestEvents) {
    // A file at its limit, as after some thousands of levels.
    const std::string line = R"({"event":"level_started","level":1,"time":"2026-01-01T00:00:00Z"})" "\n";
    // Grows while one more line still fits, so it ends less than one line below the limit and a
    // further line of that size would pass it.
    std::string full;
    while (full.size() + line.size() <= LocalPublisherService::EventsFileLimit) full += line;
    WriteBytes(tmp / "publisher_events.jsonl", full);

    LocalPublisherService service((tmp / "none.json").string(), "");
    service.LevelCompleted(8001);
    const std::string newest = ReadBytes(tmp / "publisher_events.jsonl");
    // parse accepts a single JSON value, so a second line left in the file would make it throw.
    EXPECT_EQ(nlohmann::json::parse(newest).at("level"), 8001);   // one line: the new event alone
    EXPECT_EQ(ReadBytes(tmp / "publisher_events.jsonl.1"), full);
}

namespace {
class FixedAnswers final : public Engine::IPublisherService {
public:
    std::string GetRemoteString(std::string_view, std::string_view) override { return "fake"; }
    float GetRemoteFloat(std::string_view, float) override { return 1.0f; }
    int GetRemoteInt(std::string_view, int) override { return 11; }
    bool GetRemoteBool(std::string_view, bool) override { return true; }
    std::int64_t GetRemoteLong(std::string_view, std::int64_t) override { return 12; }
    void LevelStarted(int) override {}
    void LevelCompleted(int) override {}
    void LevelFailed(int) override {}
};
}  // namespace

TEST_F(RemoteConfigTest, ActiveServiceUsesConfiguredFilesAndCanBeReplaced) {
    auto content = Write("content.json", R"({"k": 1})");
    auto override = Write("override.json", R"({"k": 2})");
    Engine::PublisherService::SetContentRemoteConfigFile(content.string());
    Engine::PublisherService::SetRemoteConfigFile("");
    EXPECT_EQ(Engine::PublisherService::Active()->GetRemoteInt("k", 0), 1);
    // The active service has already been used by now; changing the file afterwards must still
    // take effect on the next call to Active.
    Engine::PublisherService::SetRemoteConfigFile(override.string());
    EXPECT_EQ(Engine::PublisherService::Active()->GetRemoteInt("k", 0), 2);

    Engine::PublisherService::SetActive(std::make_shared<FixedAnswers>());
    EXPECT_EQ(Engine::PublisherService::Active()->GetRemoteInt("k", 0), 11);
    // Passing null drops the replacement and returns to the service built from the configured
    // files, hence 2 again.
    Engine::PublisherService::SetActive(nullptr);
    EXPECT_EQ(Engine::PublisherService::Active()->GetRemoteInt("k", 0), 2);

    // These settings are static and outlive the test; left in place, they would point later tests
    // at files of this test's folder.
    Engine::PublisherService::SetRemoteConfigFile("");
    Engine::PublisherService::SetContentRemoteConfigFile("");
}

TEST(ShippedRemoteConfig, IsAFlatJsonObject) {
    const std::string text = ReadBytes(fs::path(ORVANE_TEST_CONTENT_DIR) / "remote_config.json");
    // With exceptions off, a syntax error gives a discarded value, which is not an object, so the
    // assertion below covers both cases.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    // nlohmann counts null as a primitive, so it is excluded separately: a null entry would only
    // ever give the caller's default.
    for (const auto& [key, value] : doc.items()) EXPECT_TRUE(value.is_primitive() && !value.is_null()) << key;
}
