// The balance tools end to end: the buying greedy bot spends the money it holds on the cheapest cards
// through the start screen; --start-level plays the level that wins would reach; scripts/balance plays a
// small campaign with every bot, goes on past a level a bot cannot finish, writes one CSV row per level
// played and draws the chart as a real PNG, which names a bad table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/Shell.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

namespace {

nlohmann::json ReadSave(const std::filesystem::path& file) {
    std::string text = TestSupport::ReadBytes(file);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return nlohmann::json::parse(text);
}

// The first summary line of the event, or null.
nlohmann::json EventLine(const std::string& out, const std::string& event) {
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(R"({"event":")" + event + "\"", 0) == 0) return nlohmann::json::parse(line);
    return {};
}
nlohmann::json ExitLine(const std::string& out) { return EventLine(out, "exit"); }
nlohmann::json LevelEndLine(const std::string& out) { return EventLine(out, "level_end"); }

TEST(GreedyBuyerEndToEnd, SpendsWhatItHoldsOnTheCheapestCardsAndThenRunsWithThem) {
    const auto data = TestSupport::MakeTempDir("e2e-buyer");
    const auto script = data / "money.txt";
    std::ofstream(script) << "wait 5\ncheat money 130\nwait 2\nquit\n";
    const TestSupport::Result rich = TestSupport::RunOrvane("--headless --scene GameScene --data-dir " + data.string() +
                                                            " --script " + script.string());
    ASSERT_EQ(rich.status, 0) << rich.out;

    // Fire rate and range cost 50 each at level 0 and 75 at level 1: two purchases, 30 left, and then the run.
    const TestSupport::Result r = TestSupport::RunOrvane("--headless --scene GameScene --bot greedy-buyer --levels 1 "
                                                         "--summary - --data-dir " + data.string());
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json bought = nlohmann::json::parse(R"({"FireRate":1,"Range":1,"HandLevel":0,"Income":0})");
    const nlohmann::json exit = ExitLine(r.out);
    EXPECT_EQ(exit["upgrades"], bought) << exit.dump();
    const nlohmann::json end = LevelEndLine(r.out);
    ASSERT_TRUE(end.contains("money_earned")) << r.out;
    EXPECT_EQ(end["result"], "won") << end.dump();
    EXPECT_EQ(end["upgrades"], bought) << "the run had the upgrades bought before it\n" << end.dump();
    // What it spent before the run is not part of what the run earned.
    EXPECT_GT(end["money_earned"].get<double>(), 0.0) << end.dump();
    EXPECT_DOUBLE_EQ(end["money"].get<double>(), 30.0 + end["money_earned"].get<double>()) << end.dump();
    EXPECT_DOUBLE_EQ(ReadSave(data / "CoreSaveFile.orvane").at("Score").get<double>(), end["money"].get<double>());
}

std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(TestSupport::ReadBytes(file));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, ',');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The shipped content cut down to a short campaign, so the run stays short: a first level nobody can finish
// (its bonus section lies beyond the road's end, so every run falls off), the first shipped level, and the
// first level of the random pool.
std::filesystem::path ShortContent() {
    const auto dir = TestSupport::MakeTempDir("e2e-balance-content");
    std::filesystem::copy(ORVANE_TEST_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    auto readJson = [](const std::filesystem::path& p) {
        return nlohmann::json::parse(TestSupport::ReadBytes(p), nullptr, true, true);
    };
    nlohmann::json level = readJson(dir / "templates/levels/Level1.json");
    level["name"] = "Unfinishable";
    for (auto& child : level["children"])
        if (child.value("name", "") == "LevelEnd") child["transform"]["position"] = {0, 0, 4000};
    TestSupport::WriteBytes(dir / "templates/levels/Unfinishable.json", level.dump(1));

    const auto manager = dir / "templates/managers/LevelManager.json";
    nlohmann::json lm = readJson(manager);
    auto& c = lm["components"][0];
    c["levelList"] = nlohmann::json::array({{{"template", "levels/Unfinishable"}}, c["levelList"][0]});
    c["randomLevelList"] = nlohmann::json::array({c["randomLevelList"][0]});
    c["tutorialLevelCount"] = 0;
    TestSupport::WriteBytes(manager, lm.dump(1));
    return dir;
}

std::string RunBalance(const std::filesystem::path& out, const std::filesystem::path& content, int& status) {
    const TestSupport::Result r = TestSupport::Shell(
        "ORVANE_BINARY=" + std::string(ORVANE_BINARY) + " BALANCE_CHART=" + std::string(ORVANE_BALANCE_CHART) +
        " timeout 120 " + ORVANE_SOURCE_DIR + "/scripts/balance " + out.string() + " --content " + content.string());
    status = r.status;
    return r.out;
}

TEST(BalanceScript, PlaysEveryLevelWithEveryBotIntoOneCsvRowEachAndDrawsTheChart) {
    const auto content = ShortContent();
    const auto out = TestSupport::MakeTempDir("e2e-balance-out");
    int status = -1;
    const std::string printed = RunBalance(out, content, status);
    ASSERT_EQ(status, 0) << printed;

    const auto rows = ReadCsv(out / "balance.csv");
    ASSERT_FALSE(rows.empty());
    const std::vector<std::string> header = {"bot", "level_number", "level_index", "random", "result",
                                             "time", "money", "columns", "arms", "hand_level"};
    EXPECT_EQ(rows[0], header);
    // Every bot tries the first level three times, goes on past it, wins the campaign's second level and then
    // the pool's level: "level_number/level_index/random/result" of each row, in the order played.
    std::map<std::string, std::vector<std::string>> played;
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), header.size()) << "row " << i;
        played[rows[i][0]].push_back(rows[i][1] + "/" + rows[i][2] + "/" + rows[i][3] + "/" + rows[i][4]);
        EXPECT_GE(std::stod(rows[i][6]), 0.0) << "money earned, row " << i;
    }
    const std::vector<std::string> expected = {"1/0/0/failed", "1/0/0/failed", "1/0/0/failed", "2/1/0/won", "3/0/1/won"};
    for (const char* bot : {"straight", "greedy", "greedy-buyer"}) {
        EXPECT_EQ(played[bot], expected) << bot << "\n" << printed;
        EXPECT_NE(printed.find(std::string(bot) + " cannot finish level 1 (campaign index 0)"), std::string::npos) << printed;
    }
    EXPECT_EQ(played.size(), 3u);

    const std::string png = TestSupport::ReadBytes(out / "balance.png");
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian(png, 16), 1200u);
    EXPECT_EQ(BigEndian(png, 20), 800u);
    for (const char* target : {"target 1: ", "target 2: ", "target 3: "}) {
        const size_t at = printed.find(target);
        ASSERT_NE(at, std::string::npos) << target << "\n" << printed;
        const std::string line = printed.substr(at, printed.find('\n', at) - at);
        EXPECT_TRUE(line.find(": HOLDS") != std::string::npos || line.find(": MISSED") != std::string::npos) << line;
    }
}

TEST(BalanceScript, AContentWithoutALevelManagerIsNamedAndNothingIsPlayed) {
    const auto content = TestSupport::MakeTempDir("e2e-balance-empty");
    std::filesystem::create_directories(content / "templates");
    const auto out = TestSupport::MakeTempDir("e2e-balance-none");
    int status = -1;
    const std::string printed = RunBalance(out, content, status);
    EXPECT_NE(status, 0);
    EXPECT_NE(printed.find("expected one level manager"), std::string::npos) << printed;
    EXPECT_FALSE(std::filesystem::exists(out / "balance.csv"));
}

// --start-level plays a level number as if the ones before were won: the shipped campaign has three levels and
// the random pool two, played in turn.
TEST(StartLevelOption, PlaysTheLevelThatWinsWouldReachAndGoesOnFromIt) {
    struct Case {
        int number;
        std::vector<std::string> levels;   // "level_number/level_index/random" of the two levels played
    };
    const Case cases[] = {
        {1, {"1/0/0", "2/1/0"}},
        {30, {"30/29/0", "31/0/1"}},   // the campaign's last, then the pool's first
        {38, {"38/7/1", "39/0/1"}},    // the pool goes round
    };
    for (const Case& c : cases) {
        const auto data = TestSupport::MakeTempDir("e2e-start-level");
        const auto script = data / "wins.txt";
        std::ofstream(script) << "wait 30\ncheat win\nwait 400\ncheat win\nwait 5\n";
        const TestSupport::Result r = TestSupport::RunOrvane("--headless --scene GameScene --bot straight --start-level " +
                                                             std::to_string(c.number) + " --summary - --data-dir " +
                                                             data.string() + " --script " + script.string());
        ASSERT_EQ(r.status, 0) << r.out;
        std::vector<std::string> levels;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(R"({"event":"level_end")", 0) == 0) {
                const auto j = nlohmann::json::parse(line);
                levels.push_back(std::to_string(j["level_number"].get<int>()) + "/" +
                                 std::to_string(j["level_index"].get<int>()) + "/" + (j["random"].get<bool>() ? "1" : "0"));
            }
        EXPECT_EQ(levels, c.levels) << "--start-level " << c.number << "\n" << r.out;
    }
    for (const char* bad : {"0", "-3", "two", "1.5", "1000001"}) {
        const TestSupport::Result r = TestSupport::RunOrvane(std::string("--headless --start-level ") + bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.out.find("--start-level"), std::string::npos) << bad << ": " << r.out;
    }
}

TEST(BalanceChart, ABadTableIsNamedByFileLineAndColumnAndNoPictureIsWritten) {
    const auto dir = TestSupport::MakeTempDir("e2e-chart");
    const std::string header = "bot,level_number,level_index,random,result,time,money,columns,arms,hand_level\n";
    struct Case {
        const char* what;
        std::string csv, message;
    };
    const Case cases[] = {
        {"a column missing", "bot,level_number,random,result,time\ngreedy,1,0,won,3\n", "no column 'money'"},
        {"a number that is none", header + "greedy,one,0,0,won,3,10,5,5,1\n", ":2: level_number: 'one' is not a number"},
        {"a short row", header + "greedy,1,0,0,won\n", ":2: 5 cells, the header has 10"},
        {"no rows", header, "no levels played"},
    };
    for (const Case& c : cases) {
        const auto csv = dir / "balance.csv", png = dir / "balance.png";
        TestSupport::WriteBytes(csv, c.csv);
        const TestSupport::Result r =
            TestSupport::Shell(std::string(ORVANE_BALANCE_CHART) + " " + csv.string() + " " + png.string());
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.out.find(csv.string()), std::string::npos) << c.what << ": " << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.what << ": " << r.out;
        EXPECT_FALSE(std::filesystem::exists(png)) << c.what;
    }
}

}  // namespace
