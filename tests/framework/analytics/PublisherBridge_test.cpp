// The publisher bridge and the platform manager: each level's start and end reach the publisher's service
// and the studio's queue once, and the platform settings start the studio's reporters.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Runtime.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/PublisherService.hpp"
#include "framework/analytics/ComManager.hpp"
#include "framework/analytics/OrvaneAnalyticsManager.hpp"
#include "framework/analytics/OrvaneParams.hpp"
#include "framework/analytics/OrvanePlatformManager.hpp"
#include "framework/analytics/OrvanePlatformSettings.hpp"
#include "framework/analytics/PublisherEventManager.hpp"
#include "support/TestContent.hpp"
#include "tests/framework/analytics/AnalyticsFixture.hpp"

namespace AnalyticsTest {
namespace {

using OrvaneCore::Analytics::ComManager;
using OrvaneCore::Analytics::OrvaneAnalyticsManager;
using OrvaneCore::Analytics::OrvaneParams;
using OrvaneCore::Analytics::OrvanePlatformManager;
using OrvaneCore::Analytics::OrvanePlatformSettings;
using OrvaneCore::Managers::PublisherEventManager;
using Reports = std::vector<std::pair<std::string, int>>;

// Parses a file holding one JSON value per line, in file order, and skips blank lines such as a
// trailing one. A malformed line throws from parse and so fails the calling test.
std::vector<nlohmann::json> JsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::istringstream in(TestSupport::ReadBytes(file));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(PublisherBridgeTest, EachStartedLevelIsReportedOnceToThePublisherAndTheStudio) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;   // start, win, fail, load (a level load), or a level number
        Reports reports;
    };
    // A report needs an open start: a win or fail closes it, and so does a level load, without a
    // report of its own. In the last case level 3 starts, the load closes it, the number becomes 4
    // and the fail finds nothing open; only the next start and win are reported, both as level 4.
    const Case cases[] = {
        {"start-win", {"start", "win"}, {{"level_started", 3}, {"level_completed", 3}}},
        {"win alone", {"win"}, {}},
        {"start-win-next", {"start", "win", "win"}, {{"level_started", 3}, {"level_completed", 3}}},
        {"start-fail", {"start", "fail"}, {{"level_started", 3}, {"level_failed", 3}}},
        {"start-start", {"start", "start"}, {{"level_started", 3}}},
        {"restart mid-level", {"start", "load", "start", "fail"}, {{"level_started", 3}, {"level_started", 3}, {"level_failed", 3}}},
        {"another level loaded mid-level", {"start", "load", "4", "fail", "start", "win"},
         {{"level_started", 3}, {"level_started", 4}, {"level_completed", 4}}},
    };
    int levelNumber = 3;
    // The source is static but captures a local by reference, so it must be cleared before this
    // test returns. Reading through the reference lets a numeric step change the level in the
    // middle of a case.
    PublisherEventManager::SetLevelNumberSource([&] { return levelNumber; });
    Engine::PublisherService::SetActive(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the runtime, so it is destroyed after it. A new folder for each case
        // keeps the event files from carrying reports over to the next one.
        TestSupport::TempDataFolder data;   // no analytics host: the studio's requests are recorded here
        AnalyticsOutbox::Reset();
        OrvaneInGameEventManager::Reset();
        levelNumber = 3;
        Engine::Runtime rt;
        auto& manager = rt.GetScene().CreateGameObject("Publisher").AddComponent<PublisherEventManager>();
        for (const std::string& step : c.steps) {
            if (step == "start") manager.LevelStarted();
            else if (step == "win") manager.LevelWinCase();
            else if (step == "fail") manager.LevelFailCase();
            else if (step == "load") manager.LevelLoading();
            else levelNumber = std::stoi(step);
        }
        Reports publisher;
        for (const auto& line : JsonLines(Engine::LocalPublisherService::EventsFilePath()))
            publisher.emplace_back(line["event"], line["level"]);
        EXPECT_EQ(publisher, c.reports);

        // The studio's events wait in a queue until this call hands them on, so it must come
        // before the record file is read. The publisher's events above needed no such step.
        OrvaneInGameEventManager::ConsumeQueues();
        Reports studio;
        for (const auto& line : JsonLines(AnalyticsOutbox::RecordFilePath())) {
            EXPECT_EQ(line["path"], AnalyticsOutbox::LevelEventPath);
            // One recorded request can carry several events that share the level in its body. The
            // event's name is the first part of its wire string.
            for (const auto& e : line["body"]["OneTimeEvents"])
                studio.emplace_back(SplitWire(e.get<std::string>())[0], line["body"]["Level"]);
        }
        // Both destinations are held to the same list, including order and repeats, so a report
        // missing or doubled on one side fails the case.
        EXPECT_EQ(studio, c.reports);
    }
    PublisherEventManager::SetLevelNumberSource(nullptr);
    OrvaneInGameEventManager::Reset();
}

TEST(PublisherBridgeTest, AParameterBagHoldsAtMostFourValuesOfEachKind) {
    Engine::LogCapture log;
    OrvaneParams params = OrvaneParams::New();
    // The fifth round, i = 4, finds each kind full: s0 to s3 stay and s4 is refused, and likewise
    // for the integers and doubles. That makes one error for each kind, three in all.
    for (int i = 0; i < 5; ++i) params.Set("s" + std::to_string(i), "v").Set("i" + std::to_string(i), i).Set("d" + std::to_string(i), 0.5 * i);
    // The custom string has its own field and does not count towards the four strings, so it is
    // accepted here although they are full, and it adds no fourth error.
    params.CustomString("custom");
    EXPECT_EQ(params.stringVals.size(), 4u);
    EXPECT_EQ(params.intVals.size(), 4u);
    EXPECT_EQ(params.doubleVals.size(), 4u);
    EXPECT_FALSE(params.stringVals.count("s4"));
    EXPECT_EQ(params.customData, "custom");
    EXPECT_TRUE(log.Contains("You cannot set more than 4 string values for event parameters."));
    EXPECT_EQ(log.Errors().size(), 3u);
}

// Runs the platform manager against the local server. SetUp leaves a shipped settings asset with
// an app id but no key; a test can put its own file in front of it with SettingsFile, or remove
// the asset. Settings and remote configuration must be ready before Platform is called, because
// the manager acts on them as it is added.
class PlatformManagerTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        Forget();
        AnalyticsOutbox::SetHost(server.Url());
        content.Write("assets/OrvanePlatformSettings.json", R"({"type": "OrvanePlatformSettings", "appId": "shipped", "authorizationKey": ""})");
    }
    void TearDown() override {
        // The settings path and the active service are both static, so they are put back here for
        // the tests that follow.
        OrvanePlatformSettings::SetFile("");
        Engine::PublisherService::SetActive(nullptr);
        AnalyticsFixture::TearDown();
    }
    std::string SettingsFile(const std::string& text) {
        const auto path = data / "settings.json";
        TestSupport::WriteBytes(path, text);
        OrvanePlatformSettings::SetFile(path.string());
        return path.string();
    }
    // Returns the object and not the manager, since the tests look for the reporters that the
    // manager adds beside itself. They do so without stepping a frame, so that work has to be
    // finished when AddComponent returns.
    Engine::GameObject& Platform() {
        auto& obj = rt.GetScene().CreateGameObject("OrvanePlatformManager");
        obj.AddComponent<OrvanePlatformManager>();
        return obj;
    }
    // Searches inside the messages of every captured entry, so a key embedded in a longer text is
    // found as well.
    static bool Mentions(const Engine::LogCapture& log, const std::string& text) {
        for (const auto& e : log.Entries())
            if (e.message.find(text) != std::string::npos) return true;
        return false;
    }

    TestSupport::TempContent content;
    Engine::Runtime rt;
};

TEST_F(PlatformManagerTest, TheSettingsFileStartsBothReportersAndItsKeyIsNeverLogged) {
    SettingsFile(std::string(R"({"appId": "app-7", "authorizationKey": ")") + kKey + R"("})");
    // The capture opens before the manager is made, so what is logged during start-up is also
    // searched for the key.
    Engine::LogCapture log;
    Engine::GameObject& obj = Platform();
    ASSERT_NE(obj.GetComponent<ComManager>(), nullptr);
    ASSERT_NE(obj.GetComponent<OrvaneAnalyticsManager>(), nullptr);
    EXPECT_EQ(obj.GetComponent<ComManager>()->Data().app_id, "app-7");
    // This event goes through the queue reporter, whose body spells the field AppId, while the
    // play-time body uses app_id. With the check on ComManager above, the test covers the settings
    // reaching both reporters.
    OrvaneInGameEventManager::LevelStarted();
    TestSupport::StepFrames(rt, 70);   // the idle send loop looks again within a second
    ASSERT_TRUE(PumpUntilAccepted(1));
    const auto request = server.Accepted()[0];
    EXPECT_EQ(request.Header("Authorization"), std::string("Basic ") + kKey);
    EXPECT_EQ(nlohmann::json::parse(request.body)["AppId"], "app-7");
    EXPECT_FALSE(Mentions(log, kKey));
}

TEST_F(PlatformManagerTest, WithoutSettingsNoReporterStartsAndTheRestRuns) {
    // No settings file is set in this test, so removing the asset leaves the manager with no
    // source of settings at all.
    std::filesystem::remove(content.Dir() / "assets/OrvanePlatformSettings.json");
    Engine::LogCapture log;
    Engine::GameObject& obj = Platform();
    EXPECT_EQ(obj.GetComponent<ComManager>(), nullptr);
    EXPECT_EQ(obj.GetComponent<OrvaneAnalyticsManager>(), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Platform settings is null"});
}

TEST_F(PlatformManagerTest, TheShippedAssetWithoutAKeyWarnsAndTheRemoteSwitchKeepsTheEventQueueOff) {
    TestSupport::WriteBytes(data / "remote.json", R"({"v0_enable_orvane_platform_events": false})");
    Engine::PublisherService::SetActive(std::make_shared<Engine::LocalPublisherService>((data / "remote.json").string(), ""));
    Engine::LogCapture log;
    Engine::GameObject& obj = Platform();
    // A missing key only warns: the play-time reporter still starts. The remote switch concerns
    // the event queue alone, so just that reporter is absent.
    EXPECT_NE(obj.GetComponent<ComManager>(), nullptr);
    EXPECT_EQ(obj.GetComponent<OrvaneAnalyticsManager>(), nullptr);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Platform settings AuthorizationKey is null or whitespace"});
    EXPECT_EQ(obj.GetComponent<ComManager>()->Data().app_id, "shipped");
}

TEST_F(PlatformManagerTest, ABadSettingsFileIsReportedByFileAndFieldWithoutItsKey) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Held as a std::string so that it can be joined to the raw literals below with +.
    const std::string key = kKey;
    // Each text breaks one rule and still contains the key: unquoted, inside an array, beside a
    // numeric appId, with a line break, and beside an extra field. In the fourth, the raw literal
    // keeps \r\n as escapes, so the JSON parser turns them into real line breaks; the key goes
    // into a header, which has to stay on one line.
    const Case cases[] = {
        {R"({"appId": "a", "authorizationKey": )" + key + "}", "not valid JSON"},
        {R"(["a", ")" + key + R"("])", "must be a JSON object"},
        {R"({"appId": 7, "authorizationKey": ")" + key + R"("})", "/appId: must be a string"},
        {R"({"appId": "a", "authorizationKey": ")" + key + R"(\r\nX-Other: 1"})", "/authorizationKey: must be one line"},
        {R"({"appId": "a", "authorizationKey": ")" + key + R"(", "region": "eu"})", "/region: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = SettingsFile(c.text);
        // A new capture for each case, so the count of two errors below belongs to this case
        // alone.
        Engine::LogCapture log;
        Engine::GameObject& obj = Platform();
        // The shipped asset is still in place here, so a bad file is not quietly replaced by it:
        // the manager ends up with no settings.
        EXPECT_EQ(obj.GetComponent<ComManager>(), nullptr);
        const auto errors = log.Errors();
        // Stops before the indexing below if the list is shorter. The order matters too: the
        // file's own error comes first, then the manager's.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_EQ(errors[1], "Platform settings is null");
        EXPECT_FALSE(Mentions(log, kKey));
    }
}

}  // namespace
}  // namespace AnalyticsTest
