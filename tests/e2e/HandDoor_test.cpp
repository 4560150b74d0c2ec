// The shipped game's hand door: on the second random level the straight bot runs through it, and the level's
// end shows the door's hands on the weakest arms, above the rest of the wheel.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Shell.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

namespace {

TEST(HandDoorEndToEnd, TheDoorOnTheSecondRandomLevelGivesTwoArmsStrongerHands) {
    const auto data = TestSupport::MakeTempDir("e2e-handdoor");
    // Four levels won and the random pool reached: the next level is Random2, on its first round.
    std::ofstream(data / "CoreSaveFile.orvane") << R"({"LevelNumber":4,"LevelIndex":1,"IsRandom":true})";
    const TestSupport::Result run =
        TestSupport::RunOrvane("--headless --scene GameScene --bot straight --levels 1 --summary - --data-dir " + data.string());
    ASSERT_EQ(run.status, 0) << run.out;
    std::istringstream in(run.out);
    nlohmann::json end;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(R"({"event":"level_end")")) end = nlohmann::json::parse(line);
    ASSERT_FALSE(end.is_null()) << run.out;
    EXPECT_EQ(end.at("level_index"), 1);
    const auto levels = end.at("arm_levels").get<std::vector<int>>();
    ASSERT_EQ(levels.size(), end.at("arms").get<size_t>());
    const int top = *std::max_element(levels.begin(), levels.end());
    const int bottom = *std::min_element(levels.begin(), levels.end());
    // The door starts one level up on the first random round; the hand level the pick-ups bring lifts
    // every arm alike, so the door's two stay above the others.
    EXPECT_GE(top - bottom, 2) << run.out;
    EXPECT_EQ(std::count(levels.begin(), levels.end(), top), 2) << run.out;
}

}  // namespace
