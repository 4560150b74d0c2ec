// The bonus section's content: what a broken section, wall table, wall or finish reports at load, and what a
// section whose settings leave it no walls does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/services/Log.hpp"
#include "framework/analytics/DefaultValueKeys.hpp"
#include "game/levelend/LevelEndStarter.hpp"
#include "game/levelend/LevelEndTypeDefault.hpp"
#include "game/levelend/LevelEndWallBase.hpp"
#include "support/TestContent.hpp"
#include "tests/game/levelend/LevelEndTestScene.hpp"

using OrvaneGame::LevelEnd::LevelEndStarter;
using OrvaneGame::LevelEnd::LevelEndTypeDefault;
using OrvaneGame::LevelEnd::LevelEndWallBase;

namespace {

// Loads small hand-written templates to check the errors broken content gives, and runs the real
// level-end template with settings that leave it no walls. The fixture writes a complete, loadable
// section into temporary content, and the first test then replaces one of its files per case and
// loads the template that shows the fault. The helpers hand back JSON text, so a case can swap a
// single field and keep everything around it valid. The settings test stands apart from the
// fixture: it changes process-wide defaults, steps a scene and puts them back.
class LevelEndContentTest : public ::testing::Test {
protected:
    // A sound section: one wall table, walls of one column template, a road piece and a finish with a podium.
    static void WriteSoundSection(TestSupport::TempContent& content) {
        content.Write("assets/Walls.json", R"({"type": "BonusWallValues", "dataList": [{"hardness": 5, "reward": 10}]})");
        content.Write("templates/Column.json", R"({"components": [{"type": "LevelEndBreakableColumn"}]})");
        content.Write("templates/Road.json", R"({"components": [{"type": "LevelEndRoad"}]})");
        content.Write("templates/Wall.json", WallWith(""));
        // The path names the child declared in the same template, so the finish loads by itself.
        // The section does not refer to this template, which is why a broken finish has to be
        // loaded directly.
        content.Write("templates/Finish.json", R"({"components": [{"type": "LevelEndFinish",
            "alternativeObjectList": [{"path": "Podium", "component": "LevelEndPodium"}]}],
            "children": [{"name": "Podium", "components": [{"type": "LevelEndPodium"}]}]})");
        content.Write("templates/Section.json", SectionWith(R"([{"asset": "Walls"}])"));
    }
    // The fields are pasted straight after the last blueprint's closing brace, so the text must be
    // empty or begin with a comma, as in `, "width": 0`.
    static std::string WallWith(const std::string& fields) {
        return R"({"components": [{"type": "LevelEndWallDefault", "bonusCubeBlueprint": {"template": "Column"},
            "weakCubeBlueprint": {"template": "Column"})" + fields + "}]}";
    }
    // The tables text becomes the whole value of the list, so it must be a complete JSON array,
    // brackets included.
    static std::string SectionWith(const std::string& tables) {
        return R"({"components": [{"type": "LevelEndTypeDefault", "levelEndWallBlueprint": {"template": "Wall"},
            "roadBlueprint": {"template": "Road"}, "bonusWallValuesList": )" + tables + "}]}";
    }
    // The first error loading the template gives, or "" when it loads.
    std::string ErrorOf(const std::string& name) {
        // Each call gets its own runtime, which ends with the call, so the two loads of a case do
        // not share a scene.
        Engine::Runtime rt;
        try {
            // Only a content error becomes a result; another kind of exception leaves the helper
            // and fails the test.
            rt.GetScene().Instantiate(name);
        } catch (const Engine::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LevelEndContentTest, ASectionThatCouldNotBeBuiltIsAContentErrorNamingTheFileAndField) {
    const struct {
        const char* what;
        std::string file;
        std::string text;
        // Searched for within the message, so it may leave out the file name or any text around
        // it.
        const char* expected;
    } cases[] = {
        {"no wall table", "templates/Section.json", SectionWith("[]"),
         "templates/Section.json: /components/0/bonusWallValuesList: no wall table is set"},
        {"an empty entry in the list", "templates/Section.json", SectionWith(R"([{"asset": "Walls"}, null])"),
         "/components/0/bonusWallValuesList/1: an empty wall table"},
        {"a wall table without walls", "assets/Walls.json", R"({"type": "BonusWallValues", "dataList": []})",
         "assets/Walls.json: /dataList: the wall table is empty"},
        {"a wall paying negative money", "assets/Walls.json", R"({"type": "BonusWallValues", "dataList": [{"hardness": 5, "reward": -1}]})",
         "assets/Walls.json: /dataList/0: reward must not be negative"},
        {"a finish without podiums", "templates/Finish.json", R"({"components": [{"type": "LevelEndFinish"}]})",
         "templates/Finish.json: /components/0/alternativeObjectList: the finish has no podium"},
        {"a wall of no columns", "templates/Wall.json", WallWith(R"(, "width": 0)"),
         "templates/Wall.json: /components/0/width: width must be at least 1"},
        {"a wall on no road", "templates/Wall.json", WallWith(R"(, "roadWidth": 0)"),
         "templates/Wall.json: /components/0/roadWidth: roadWidth must be at least 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh content for each case, so the file broken by one case is not there for the next.
        TestSupport::TempContent content{"levelend-content"};
        WriteSoundSection(content);
        // Loading the sound section first shows that the error found below comes from the one file
        // replaced after it.
        EXPECT_EQ(ErrorOf("Section"), "") << "the sound section loads";
        content.Write(c.file, c.text);
        // A wall table is an asset, not a template, so its fault shows through the section that
        // uses it. Otherwise the template's own name is cut from the path: "templates/" is 10
        // characters and ".json" is 5, so "templates/Wall.json", 19 long, gives the 4 characters
        // "Wall".
        const std::string loaded = c.file.starts_with("assets/") ? "Section" : c.file.substr(10, c.file.size() - 15);
        const std::string error = ErrorOf(loaded);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// The section's settings come from the defaults table, which code can change: with no walls (or no spacing
// between them) the section logs why and builds nothing, instead of dividing by zero.
TEST(LevelEndSettings, ASectionLeftWithoutWallsIsNotBuiltAndSaysWhy) {
    using OrvaneCore::Analytics::DefaultValueKeys;
    // Each case spoils one setting and keeps the other usable: no walls, a negative count, then 25
    // walls with no spacing.
    const struct {
        int walls;
        float distance;
    } cases[] = {{0, 10.0f}, {-3, 10.0f}, {25, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.walls << " walls " << c.distance << " apart");
        LevelEndTest::LevelEndScene s;
        TestSupport::ShippedContent shipped;
        LevelEndTest::RemoteSwitches remote;
        // These defaults are static and outlive the test, so the old values are kept to be put
        // back.
        const int walls = DefaultValueKeys::AlternativeBonusStartMaxWallCount;
        const float distance = DefaultValueKeys::AlternativeBonusDistanceBetweenObjects;
        DefaultValueKeys::AlternativeBonusStartMaxWallCount = c.walls;
        DefaultValueKeys::AlternativeBonusDistanceBetweenObjects = c.distance;
        Engine::LogCapture log;
        auto& starter = s.scene().Instantiate("levelend/LevelEnd");
        // The section is built while stepping, so the changed defaults must be in place before
        // this and stay until it is done.
        s.Step(2);
        // Restored before the first assertion, because a failing ASSERT returns from the test at
        // once and would leave the changed values to later tests.
        DefaultValueKeys::AlternativeBonusStartMaxWallCount = walls;
        DefaultValueKeys::AlternativeBonusDistanceBetweenObjects = distance;
        const LevelEndTypeDefault* section = starter.GetComponent<LevelEndStarter>()->Section();
        ASSERT_NE(section, nullptr);
        EXPECT_FALSE(section->gameObject().ActiveSelf()) << "nothing of it stands on the road";
        EXPECT_TRUE(s.scene().FindObjectsOfType<LevelEndWallBase>().empty());
        // One error over both steps, so the reason is not logged again each frame. The size is
        // asserted because the next line reads the first entry.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("it is not built"), std::string::npos) << log.Errors()[0];
    }
}

}  // namespace
