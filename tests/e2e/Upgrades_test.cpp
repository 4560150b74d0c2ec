// The upgrade menu of the real binary, driven by a script: a purchase survives the program being killed
// straight after it, with the money and the level in agreement when the game starts again; an offer's
// advert is watched and closed by name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Shell.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

namespace {

nlohmann::json ReadSave(const std::filesystem::path& file) {
    std::string text = TestSupport::ReadBytes(file);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return nlohmann::json::parse(text);
}

int SavedLevel(const nlohmann::json& upgrades, const std::string& name) {
    for (const auto& entry : upgrades.at("UpgradeList"))
        if (entry.at("UpgradeKey") == name) return entry.at("UpgradeLevel").get<int>();
    return -1;
}

TEST(UpgradesEndToEnd, APurchaseKilledStraightAfterKeepsMoneyAndLevelInAgreement) {
    const auto data = TestSupport::MakeTempDir("e2e-upgrades");
    const auto script = data / "buy.txt";
    // Income costs 75 at level 0; the run would then go on for hours, so only the kill ends it.
    std::ofstream(script) << "wait 5\ncheat money 1000\nwait 2\ntap-ui Income\nwait 100000000\n";
    const std::string upgradeFile = (data / "UpgradeSaveFile.orvane").string();
    // The moment the level is on disk the program is killed: nothing of a normal exit runs.
    const TestSupport::Result killed = TestSupport::Shell(
        std::string(ORVANE_BINARY) + " --headless --scene GameScene --data-dir " + data.string() + " --script " +
        script.string() + " & pid=$!; for i in $(seq 300); do grep -q '\"Income\",\"UpgradeLevel\":1' " + upgradeFile +
        " 2>/dev/null && break; sleep 0.05; done; kill -KILL $pid; wait $pid; echo \"status $?\"");
    ASSERT_NE(killed.out.find("status 137"), std::string::npos) << killed.out;

    // The next session starts on the same files; at its end it writes back the money it held.
    const TestSupport::Result again =
        TestSupport::RunOrvane("--headless --scene GameScene --frames 5 --data-dir " + data.string());
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(SavedLevel(ReadSave(upgradeFile), "Income"), 1);
    EXPECT_EQ(ReadSave(data / "CoreSaveFile.orvane").at("Score").get<double>(), 925.0);
}

TEST(UpgradesEndToEnd, AScriptWatchesAnOffersAdvertAndClosesItForTheLevel) {
    const auto data = TestSupport::MakeTempDir("e2e-advert");
    const auto script = data / "watch.txt";
    // The close button is pressable after two seconds: 130 frames at 60 a second.
    std::ofstream(script) << "wait 5\ntap-ui WatchFireRate\nwait 130\ntap-ui RewardedClose\nwait 2\nquit\n";
    const TestSupport::Result r = TestSupport::RunOrvane("--headless --scene GameScene --data-dir " + data.string() +
                                                         " --script " + script.string());
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json upgrades = ReadSave(data / "UpgradeSaveFile.orvane");
    EXPECT_EQ(SavedLevel(upgrades, "FireRate"), 1);
    EXPECT_NE(upgrades.at("UpgradeButtonSaveList").dump().find(R"({"Key":"FireRate","Value":1})"), std::string::npos)
        << upgrades.dump();
    const std::string events = TestSupport::ReadBytes(data / "publisher_events.jsonl");
    EXPECT_NE(events.find(R"("event":"rewarded_completed","placement":"FireRate")"), std::string::npos) << events;
}

TEST(UpgradesEndToEnd, MoneyWonInALevelBuysFireRateAndARestartFindsBothKept) {
    const auto data = TestSupport::MakeTempDir("e2e-won-buy");
    // A whole first level: the bonus section's columns pay the only money of the run.
    const TestSupport::Result won = TestSupport::RunOrvane("--headless --scene GameScene --bot straight --levels 1 "
                                                           "--summary - --data-dir " + data.string());
    ASSERT_EQ(won.status, 0) << won.out;
    const double money = ReadSave(data / "CoreSaveFile.orvane").at("Score").get<double>();
    ASSERT_GE(money, 50.0) << "a first level should pay at least the first fire-rate level\n" << won.out;

    const auto script = data / "buy.txt";
    std::ofstream(script) << "wait 5\ntap-ui FireRate\nwait 2\nquit\n";
    const TestSupport::Result bought = TestSupport::RunOrvane("--headless --scene GameScene --data-dir " + data.string() +
                                                              " --script " + script.string());
    ASSERT_EQ(bought.status, 0) << bought.out;

    const TestSupport::Result again = TestSupport::RunOrvane("--headless --scene GameScene --frames 5 --summary - "
                                                             "--data-dir " + data.string());
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_NE(again.out.find(R"("FireRate":1)"), std::string::npos) << again.out;
    EXPECT_EQ(SavedLevel(ReadSave(data / "UpgradeSaveFile.orvane"), "FireRate"), 1);
    EXPECT_EQ(ReadSave(data / "CoreSaveFile.orvane").at("Score").get<double>(), money - 50.0);   // the first level's price
}

}  // namespace
