// Broken content, as a designer could leave it, in a copy of the shipped content folder: `validate` names
// every error with its file and JSON path and keeps listing, and a run that meets one stops with the same
// message and status 1, headless or in a window.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/Shell.hpp"
#include "support/TestContent.hpp"

namespace {

using TestSupport::Result;
using TestSupport::RunOrvane;
using TestSupport::Shell;

namespace fs = std::filesystem;


std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One change to one content file: the value at a JSON pointer replaced by raw JSON text (which may be
// what the JSON library cannot hold, such as 1e400), or removed.
struct Mutation {
    const char* file;
    const char* pointer;
    std::optional<const char*> value;   // nullopt: remove the member
};

// A copy of the shipped content that mutations change (several may change one file).
class MutatedContent {
public:
    MutatedContent() : _dir(TestSupport::MakeTempDir("e2e-mutant")) {
        fs::copy(ORVANE_TEST_CONTENT_DIR, _dir, fs::copy_options::recursive);
    }
    void Apply(const Mutation& m) {
        Edited& e = _edited[m.file];
        if (e.doc.is_null()) e.doc = nlohmann::json::parse(ReadText(_dir / m.file), nullptr, true, true);
        const nlohmann::json::json_pointer at(m.pointer);
        if (m.value) {
            // Raw text goes in place of a marker once the document is written.
            const std::string marker = "@raw-" + std::to_string(e.raw.size()) + "@";
            e.doc[at] = marker;
            e.raw.emplace_back("\"" + marker + "\"", *m.value);
        } else {
            e.doc[at.parent_pointer()].erase(at.back());
        }
        std::string text = e.doc.dump(1);
        for (const auto& [marker, value] : e.raw)
            if (auto where = text.find(marker); where != std::string::npos) text.replace(where, marker.size(), value);
        std::ofstream(_dir / m.file, std::ios::trunc) << text;
    }
    std::string Dir() const { return _dir.string(); }

private:
    struct Edited {
        nlohmann::json doc;
        std::vector<std::pair<std::string, std::string>> raw;
    };
    fs::path _dir;
    std::map<std::string, Edited> _edited;
};

struct Case {
    Mutation change;
    const char* message;   // file, JSON path and what is wrong, as validate and the run print it
};

// Every kind of mistake, in content a run meets within its first seconds.
const Case kStartCases[] = {
    {{"templates/levels/Level1.json", "/children/0/transform/position/2", "1e400"},
     "templates/levels/Level1.json: /children/0/transform/position/2: the number 1e400 is beyond the range of numbers"},
    {{"assets/player/PlayerUnitSettings.json", "/unitMoveSpeed", "1e39"},
     "assets/player/PlayerUnitSettings.json: /unitMoveSpeed: the number 1e+39 is beyond the range of a float"},
    {{"templates/managers/CameraManager.json", "/components/0/cameraManagerBlueprint", std::nullopt},
     "templates/managers/CameraManager.json: /components/0/cameraManagerBlueprint: no camera manager template is set"},
    {{"templates/levels/Level1.json", "/children/1/components/0/playerParent", std::nullopt},
     "templates/levels/Level1.json: /children/1/components/0/playerParent: no player template is set"},
    {{"templates/managers/LevelManager.json", "/components/0/levelList", "3"},
     "templates/managers/LevelManager.json: /components/0/levelList: expected a list, got a number"},
    {{"assets/ManagerContainer.json", "/initializeInitialManagers/1/template", "\"managers/Gone\""},
     "assets/ManagerContainer.json: /initializeInitialManagers/1: broken reference: template 'managers/Gone' could not be read"},
    {{"assets/ManagerContainer.json", "/initializeInitialManagers/0", "{\"template\": \"managers/ScoreManager\"}"},
     "scenes/GameScene.json: /objects/1/components/0: Game Manager is not found"},
    {{"scenes/Loading.json", "/objects/2/components/0/targetSceneName", "\"Gone\""},
     "scenes/Loading.json: /objects/2/components/0/targetSceneName: no scene 'Gone'"},
    {{"audio/music.json", "/gain", "1e400"}, "audio/music.json: /gain: the number 1e400 is beyond the range of numbers"},
    {{"project.json", "/scenes/1", "7"}, "project.json: /scenes/1: expected a scene name, got a number"},
    {{"project.json", "/scenes", "[\"Logo\"]"},
     "scenes/Logo.json: /objects/1/components/0: the logo moves on to the next scene of the build order, and project.json lists none after 'Logo'"},
};

TEST(ContentErrors, ValidateNamesFileAndPathAndARunStopsWithTheSameMessageAndStatusOne) {
    for (const Case& c : kStartCases) {
        SCOPED_TRACE(std::string(c.change.file) + " " + c.change.pointer);
        MutatedContent content;
        content.Apply(c.change);
        Result check = RunOrvane("validate --content " + content.Dir());
        EXPECT_EQ(check.status, 1) << check.out;
        EXPECT_NE(check.out.find(c.message), std::string::npos) << check.out;
        Result run = RunOrvane("--headless --frames 300 --content " + content.Dir() + " --data-dir " + TestSupport::MakeTempDir("e2e-mutant-data").string());
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("orvane: bad content:\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

TEST(ContentErrors, ValidateKeepsListingPastEveryErrorItMeets) {
    // One mistake in each of several files (a second one in a file that no longer parses could not be seen).
    MutatedContent content;
    std::set<std::string> files;
    std::vector<const Case*> applied;
    for (const Case& c : kStartCases)
        if (files.insert(c.change.file).second && std::string(c.change.file) != "project.json") {
            content.Apply(c.change);
            applied.push_back(&c);
        }
    content.Apply({"project.json", "/scenes/3", "7"});
    Result check = RunOrvane("validate --content " + content.Dir());
    EXPECT_EQ(check.status, 1) << check.out;
    EXPECT_GE(applied.size(), 6u);
    for (const Case* c : applied) EXPECT_NE(check.out.find(c->message), std::string::npos) << c->message << "\n" << check.out;
    EXPECT_NE(check.out.find("project.json: /scenes/3: expected a scene name, got a number"), std::string::npos) << check.out;
}

// A start reads only the level it plays, so a later level broken inside is found when it loads, after a
// win: the run ends with status 1 and a message naming the level list's entry and the level's own file,
// the won level's save is kept, and `validate` finds it before any run.
TEST(ContentErrors, ALevelFoundBrokenOnlyWhenItLoadsAfterAWinEndsTheRun) {
    const char* entry = "templates/managers/LevelManager.json: /components/0/levelList/1: ";
    const Case cases[] = {
        {{"templates/levels/Level2.json", "/children/0/transform/position/0", "\"left\""},
         "templates/levels/Level2.json: /children/0/transform/position: expected [x, y, z], got a list of 3 values"},
        {{"templates/levels/Level2.json", "/children/0/name", "[1,"}, "templates/levels/Level2.json: invalid JSON"},
        {{"templates/levels/Level2.json", "/components", "[]"},
         "template 'levels/Level2' has no OrvaneGame::Managers::LevelMono on its root object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change.pointer);
        MutatedContent content;
        content.Apply(c.change);
        Result check = RunOrvane("validate --content " + content.Dir());
        EXPECT_EQ(check.status, 1) << check.out;
        EXPECT_NE(check.out.find(c.message), std::string::npos) << check.out;
        const fs::path dir = TestSupport::MakeTempDir("e2e-mutant-level2");
        std::ofstream(dir / "script.txt") << "wait 10\ntap 270 600\nwait 5\ncheat win\nwait 5\ntap-ui nextLevelButton\nwait 200\n";
        Result run = RunOrvane("--headless --scene GameScene --frames 400 --summary - --content " + content.Dir() + " --data-dir " +
                               (dir / "data").string() + " --script " + (dir / "script.txt").string());
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("orvane: bad content:\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(entry), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        // The first level was played and won before that; its save is kept.
        EXPECT_NE(run.out.find(R"({"event":"level_end","result":"won","level_number":1)"), std::string::npos) << run.out;
        EXPECT_NE(ReadText(dir / "data" / "CoreSaveFile.orvane").find("\"LevelIndex\":1"), std::string::npos);
    }
}

// A start builds only the hands and arms of the level it plays, so a stronger one broken inside is found
// when the player's hands first reach its level: the run ends with status 1 and a message naming the
// catalog's entry and the template's own fault, and `validate` finds it before any run.
TEST(ContentErrors, AHandOrArmFoundBrokenOnlyWhenItsLevelIsReachedEndsTheRun) {
    const struct {
        Mutation change;
        const char* entry;       // the catalog's entry, as the run names it
        const char* validated;   // what `validate` reports
    } cases[] = {
        {{"templates/hands/Hand2.json", "/components/2", R"({"type": "HandEffect"})"},
         "assets/hands/HandCatalog.json: /handDataDict/values/1/handTemplate: ",
         "assets/hands/HandCatalog.json: /handDataDict/values/1/handTemplate: template 'hands/Hand2' has no "
         "Game::Scripts::InGame::HandSystem::Hand on its root object"},
        {{"templates/arms/Arm2.json", "/components/0/level", "\"two\""},
         "assets/arms/ArmCatalog.json: /armLevelDataDict/values/1/armTemplate: broken reference: template 'arms/Arm2' could not be built",
         "templates/arms/Arm2.json: /components/0/level: expected a number, got a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change.file);
        MutatedContent content;
        content.Apply(c.change);
        Result check = RunOrvane("validate --content " + content.Dir());
        EXPECT_EQ(check.status, 1) << check.out;
        EXPECT_NE(check.out.find(c.validated), std::string::npos) << check.out;
        const fs::path dir = TestSupport::MakeTempDir("e2e-mutant-hand2");
        Result run = RunOrvane("--headless --scene GameScene --bot greedy --levels 1 --summary - --content " + content.Dir() +
                               " --data-dir " + (dir / "data").string());
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("orvane: bad content:\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.entry), std::string::npos) << run.out;
    }
}

// A listed level whose file is missing is found at once: the game does not start on a list it cannot play.
TEST(ContentErrors, AListedLevelWhoseFileIsMissingStopsTheStart) {
    MutatedContent content;
    fs::remove(fs::path(content.Dir()) / "templates/levels/Level3.json");
    const std::string message = "templates/managers/LevelManager.json: /components/0/levelList/2: broken reference: template "
                                "'levels/Level3' could not be read";
    Result check = RunOrvane("validate --content " + content.Dir());
    EXPECT_EQ(check.status, 1) << check.out;
    EXPECT_NE(check.out.find(message), std::string::npos) << check.out;
    Result run = RunOrvane("--headless --frames 300 --content " + content.Dir() + " --data-dir " + TestSupport::MakeTempDir("e2e-mutant-data").string());
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("templates/levels/Level3.json: file not found"), std::string::npos) << run.out;
}

TEST(ContentErrors, AWindowShowsTheMessageUntilThePlayerDismissesItAndTheStatusIsOne) {
    if (Shell("command -v xvfb-run").status != 0 || Shell("command -v xdotool").status != 0)
        FAIL() << "xvfb-run and xdotool are needed (scripts/setup installs them)";
    Result probe = Shell("timeout 30 xvfb-run -a sh -c 'echo xvfb-is-up'");
    if (probe.out.find("xvfb-is-up") == std::string::npos) GTEST_SKIP() << "Xvfb cannot start here: " << probe.out;

    MutatedContent content;
    content.Apply(kStartCases[0].change);
    const fs::path dir = TestSupport::MakeTempDir("e2e-mutant-window");
    // The window stays after the error is printed; a click after a moment closes it. (The desktop libraries
    // behind SDL keep a few allocations until exit, so leak checks are left to headless runs.)
    const std::string inner = std::string("env -u SDL_VIDEODRIVER ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" ") +
                              ORVANE_BINARY + " --scene GameScene --content " + content.Dir() + " --data-dir " +
                              (dir / "data").string() + " --screenshot " + (dir / "fatal.png").string() + " & pid=$!; " +
                              "wid=$(xdotool search --sync --name \"Orvane Arm Runner\" | head -1); sleep 2; " +
                              "kill -0 $pid && echo still-showing; xdotool mousemove --window \"$wid\" 270 480 click 1; " +
                              "wait $pid; echo window-run=$?";
    Result r = Shell("timeout 60 xvfb-run -a -s '-screen 0 1024x1024x24' sh -c '" + inner + "'");
    EXPECT_NE(r.out.find("still-showing"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("window-run=1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(kStartCases[0].message), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("no window could be opened"), std::string::npos) << r.out;
    // The picture saved is the message screen.
    std::error_code ec;
    EXPECT_GT(fs::file_size(dir / "fatal.png", ec), 0u) << ec.message();
}

}  // namespace
