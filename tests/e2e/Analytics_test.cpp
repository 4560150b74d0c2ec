// The binary against the local analytics collector (scripts/analytics-sink's program): a scripted win and
// fail and a focus loss reach it over real HTTP, a run that cannot reach it leaves its requests for the
// next run, and the key from the settings file shows up in no output and no file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/Shell.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

extern char** environ;

namespace {

using TestSupport::ReadBytes;
using TestSupport::RunOrvane;

// The tests search output and files for this exact text, so it must stay distinctive enough not to
// turn up there for another reason.
constexpr const char* kKey = "e2e-Secret-Key-9";

// The collector, started on a free port and stopped (SIGTERM) at the end of the test.
class Sink {
public:
    // Passes port 0 so that the system picks a free port, then learns the number from the address
    // the collector prints to its log. The log is polled up to 500 times with 10 ms pauses, about
    // five seconds; if no address appears, _port stays 0, which the tests assert against.
    Sink(const std::filesystem::path& dir, const std::filesystem::path& settings) : _out(dir / "sink.jsonl"), _log(dir / "sink.log") {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Truncation matters when a second Sink uses the same folder: the old log still names the
        // previous port, and the polling below would take it.
        posix_spawn_file_actions_addopen(&actions, 1, _log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // argv needs writable character pointers, so these strings own the text and have to live
        // until posix_spawn has returned.
        std::string bin = ORVANE_ANALYTICS_SINK, out = _out.string(), set = settings.string();
        std::string port = "0", flag = "--settings";
        char* argv[] = {bin.data(), port.data(), out.data(), flag.data(), set.data(), nullptr};
        posix_spawn(&_pid, bin.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 500 && _port == 0; ++i) {
            const std::string text = ReadBytes(_log);
            const std::string mark = "http://127.0.0.1:";
            if (const auto at = text.find(mark); at != std::string::npos && text.find(',', at) != std::string::npos)
                _port = std::stoi(text.substr(at + mark.size()));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Waiting for the process after the signal means the collector has really ended, and its port
    // is closed, before the next statement runs. The second test depends on that.
    ~Sink() {
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    int Port() const { return _port; }
    // Reads the file afresh on each call and expects one JSON document per line; a malformed line
    // throws and fails the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        std::istringstream in(ReadBytes(_out));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

private:
    std::filesystem::path _out, _log;
    pid_t _pid = 0;
    int _port = 0;
};

// The temporary stream is destroyed at the end of its statement, which flushes and closes the file
// before a child process is given the path.
std::filesystem::path WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// "level_started@1" for each one-time event the collector received, in order.
std::vector<std::string> LevelEvents(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l["path"] == "/api/installations/level_event_occured")
            for (const auto& e : l["body"]["OneTimeEvents"]) {
                // Only the text before "#!!#" is kept, so "level_failed#!!#x" at level 2 becomes
                // "level_failed@2". Without the separator, find returns npos and substr keeps the
                // whole string.
                const std::string s = e.get<std::string>();
                out.push_back(s.substr(0, s.find("#!!#")) + "@" + std::to_string(l["body"]["Level"].get<int>()));
            }
    return out;
}

bool AnyFileMentions(const std::filesystem::path& dir, const std::string& text) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file() && ReadBytes(e.path()).find(text) != std::string::npos) return true;
    return false;
}

TEST(AnalyticsBinaryTest, AScriptedWinFailAndFocusLossReachTheCollectorAndTheKeyIsNowhere) {
    const auto dir = TestSupport::MakeTempDir("e2e-analytics");
    const auto settings = WriteFile(dir / "platform.json", std::string(R"({"appId": "e2e-app", "authorizationKey": ")") + kKey + "\"}");
    Sink sink(dir, settings);
    ASSERT_GT(sink.Port(), 0) << ReadBytes(dir / "sink.log");
    const auto script = WriteFile(dir / "script.txt",
                                  "wait 10\ntap 270 600\nwait 5\ncheat win\nwait 5\ntap-ui nextLevelButton\nwait 90\n"
                                  "tap 270 600\nwait 5\ncheat fail\nwait 5\nfocus off\nwait 5\nquit\n");
    // The settings file, which does contain the key, sits beside this folder and not in it, so the
    // key search below covers only what the game wrote.
    const auto data = dir / "data";
    auto r = RunOrvane("--headless --scene GameScene --summary - --data-dir " + data.string() + " --analytics-host http://127.0.0.1:" +
                       std::to_string(sink.Port()) + " --platform-settings " + settings.string() + " --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.out;
    const auto lines = sink.Lines();
    EXPECT_EQ(LevelEvents(lines),
              (std::vector<std::string>{"level_started@1", "level_completed@1", "level_started@2", "level_failed@2"}));
    int playTime = 0;
    for (const auto& l : lines) {
        EXPECT_TRUE(l["authorization_ok"].get<bool>()) << l;
        if (l["path"] == "/api/installations/player_play_time") {
            ++playTime;
            EXPECT_EQ(l["body"]["app_id"], "e2e-app");
        }
    }
    // The script loses focus once and then quits, and exactly one play time request may come of
    // it; a second one on quitting would fail here.
    EXPECT_EQ(playTime, 1);
    EXPECT_EQ(r.out.find(kKey), std::string::npos) << r.out;
    EXPECT_FALSE(AnyFileMentions(data, kKey));
    // No file of unsent requests may remain when the collector was reachable throughout.
    EXPECT_FALSE(std::filesystem::exists(data / "analytics_unsent.json"));
}

TEST(AnalyticsBinaryTest, ARunThatCannotReachTheServiceLeavesItsEventsForTheNextRun) {
    const auto dir = TestSupport::MakeTempDir("e2e-analytics-later");
    const auto settings = WriteFile(dir / "platform.json", std::string(R"({"appId": "e2e-app", "authorizationKey": ")") + kKey + "\"}");
    const auto data = dir / "data";
    int port = 0;
    {
        // The collector runs only to obtain a port number. Leaving this scope stops it, so the
        // first run meets a refused connection rather than a slow or unrelated server.
        Sink probe(dir, settings);   // a port that was free a moment ago, and is closed now
        port = probe.Port();
    }
    ASSERT_GT(port, 0);
    const std::string common = " --headless --scene GameScene --data-dir " + data.string() + " --platform-settings " +
                               settings.string() + " --analytics-host http://127.0.0.1:" + std::to_string(port);
    auto first = RunOrvane(common + " --script " + WriteFile(dir / "a.txt", "wait 10\ntap 270 600\nwait 5\ncheat win\nwait 5\nquit\n").string());
    EXPECT_EQ(first.status, 0) << first.out;
    const std::string unsent = ReadBytes(data / "analytics_unsent.json");
    // The win has to be on disk once the process has exited, because the next run has nothing else
    // to send it from.
    EXPECT_NE(unsent.find("level_completed"), std::string::npos) << unsent;
    EXPECT_EQ(unsent.find(kKey), std::string::npos);

    // The collector is back (on a port of its own choosing); the next run sends what the first could not.
    std::filesystem::remove(dir / "sink.jsonl");
    Sink later(dir, settings);
    // Uses the same data folder as the first run, which is how the unsent requests and the
    // progress to level 2 carry over, but the new collector's port.
    auto second = RunOrvane(" --headless --scene GameScene --data-dir " + data.string() + " --platform-settings " + settings.string() +
                            " --analytics-host http://127.0.0.1:" + std::to_string(later.Port()) + " --script " +
                            WriteFile(dir / "b.txt", "wait 30\nquit\n").string());
    EXPECT_EQ(second.status, 0) << second.out;
    // First the first run's level 1, then this run's start of level 2 (reported when the level is made).
    EXPECT_EQ(LevelEvents(later.Lines()), (std::vector<std::string>{"level_started@1", "level_completed@1", "level_started@2"}));
    EXPECT_FALSE(std::filesystem::exists(data / "analytics_unsent.json"));
}

TEST(AnalyticsBinaryTest, AnAnalyticsHostThatWouldSendInTheClearIsABadArgument) {
    auto r = RunOrvane("--headless --frames 1 --analytics-host http://analytics.example.com");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("loopback"), std::string::npos) << r.out;
}

}  // namespace
