// The hand level in the real binary's summary: pick-ups raise it during a level and the next level load
// falls back to the saved level, while a level bought with the hand-level upgrade is in the core save file
// and outlives the program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Shell.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

namespace {

// The summary's lines, parsed.
std::vector<nlohmann::json> Lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("{")) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

nlohmann::json ReadSave(const std::filesystem::path& file) {
    std::string text = TestSupport::ReadBytes(file);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return nlohmann::json::parse(text);
}

TEST(HandLevelEndToEnd, PickUpsRaiseTheHandLevelDuringALevelAndTheNextLoadFallsBackToTheSavedOne) {
    const auto data = TestSupport::MakeTempDir("e2e-handlevel");
    // The third level: holes there are worth more.
    std::ofstream(data / "CoreSaveFile.orvane")
        << R"({"LevelNumber":2,"LevelIndex":2,"IsRandom":false,"HighDistance":0,"LevelEndCompleteCount":0,"Score":0.0,)"
           R"("HandStartLevelIndex":1,"HandStartLevelXp":0.0})";
    const TestSupport::Result run = TestSupport::RunOrvane("--headless --scene GameScene --bot straight --levels 1 --summary - --data-dir " + data.string());
    ASSERT_EQ(run.status, 0) << run.out;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0].at("level_index"), 2);
    EXPECT_GE(lines[0].at("hand_level").get<int>(), 2) << run.out;
    EXPECT_EQ(lines[1].at("hand_level"), lines[0].at("hand_level"));
    EXPECT_EQ(lines[1].at("hand_xp"), lines[0].at("hand_xp"));
    // Nothing of it was saved...
    EXPECT_EQ(ReadSave(data / "CoreSaveFile.orvane").at("HandStartLevelIndex"), 1);
    // ...so the next level starts again from the saved level.
    const TestSupport::Result next = TestSupport::RunOrvane("--headless --scene GameScene --frames 20 --summary - --data-dir " + data.string());
    const auto after = Lines(next.out);
    ASSERT_FALSE(after.empty()) << next.out;
    EXPECT_EQ(after.back().at("hand_level"), 1) << next.out;
    EXPECT_EQ(after.back().at("hand_xp"), 0.0) << next.out;
}

TEST(HandLevelEndToEnd, ALevelBoughtWithTheUpgradeIsOnDiskAndOutlivesTheProgram) {
    const auto data = TestSupport::MakeTempDir("e2e-handupgrade");
    const auto script = data / "buy.txt";
    // Upgrade levels 1 to 4 add 1.2, 2.4, 3.6 and 4.8: 12 in all, past the 8 that level 1 takes.
    std::ofstream(script) << "wait 5\ncheat money 2000\nwait 2\n"
                             "tap-ui HandLevel\nwait 3\ntap-ui HandLevel\nwait 3\ntap-ui HandLevel\nwait 3\ntap-ui HandLevel\nwait 3\n";
    const TestSupport::Result bought = TestSupport::RunOrvane("--headless --scene GameScene --summary - --data-dir " + data.string() +
                                                              " --script " + script.string());
    ASSERT_EQ(bought.status, 0) << bought.out;
    const auto lines = Lines(bought.out);
    ASSERT_FALSE(lines.empty()) << bought.out;
    EXPECT_EQ(lines.back().at("upgrades").at("HandLevel"), 4) << bought.out;
    EXPECT_EQ(lines.back().at("hand_level"), 2) << bought.out;
    EXPECT_NEAR(lines.back().at("hand_xp").get<double>(), 4.0, 1e-3) << bought.out;
    const nlohmann::json core = ReadSave(data / "CoreSaveFile.orvane");
    EXPECT_EQ(core.at("HandStartLevelIndex"), 2);
    EXPECT_NEAR(core.at("HandStartLevelXp").get<double>(), 4.0, 1e-3);

    const TestSupport::Result again = TestSupport::RunOrvane("--headless --scene GameScene --frames 20 --summary - --data-dir " + data.string());
    const auto later = Lines(again.out);
    ASSERT_FALSE(later.empty()) << again.out;
    EXPECT_EQ(later.back().at("hand_level"), 2) << again.out;
    EXPECT_NEAR(later.back().at("hand_xp").get<double>(), 4.0, 1e-3) << again.out;
}

}  // namespace
