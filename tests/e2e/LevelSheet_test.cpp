// The designers' level sheet, made by the binary from a copy of the shipped content cut down to a few
// levels (whatever the shipped lists hold, the first two of the campaign and of the random pool).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/Shell.hpp"
#include "support/TestContent.hpp"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped content whose level manager lists only the first levels of each of its lists.
fs::path FewLevels(size_t campaign, size_t pool, std::vector<std::string>& names) {
    const fs::path dir = TestSupport::MakeTempDir("e2e-sheet-content");
    fs::copy(ORVANE_TEST_CONTENT_DIR, dir, fs::copy_options::recursive);
    const fs::path file = dir / "templates" / "managers" / "LevelManager.json";
    nlohmann::json j = nlohmann::json::parse(std::ifstream(file), nullptr, true, /*ignore_comments=*/true);   // generated files open with a comment
    auto& manager = j["components"][0];
    auto cut = [&](const char* list, size_t keep) {
        auto& l = manager[list];
        if (l.size() > keep) l.erase(l.begin() + static_cast<std::ptrdiff_t>(keep), l.end());
        for (const auto& entry : l) names.push_back(entry["template"].get<std::string>());
    };
    cut("levelList", campaign);
    cut("randomLevelList", pool);
    manager["tutorialLevelCount"] = std::min<int>(manager.value("tutorialLevelCount", 0), static_cast<int>(campaign));
    manager["previousLevelCount"] = 0;
    std::ofstream(file) << j.dump(2);
    return dir;
}

struct Picture {
    int width = 0, height = 0;
    size_t colours = 0;        // distinct colours, a few thousand pixels sampled
    double notBackground = 0;  // share of sampled pixels unlike the top-left corner's
};

Picture Look(const fs::path& file) {
    Picture p;
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    p.width = s->w;
    p.height = s->h;
    auto at = [s](int x, int y) { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFFu; };
    const Uint32 background = at(0, 0);
    std::set<Uint32> seen;
    size_t other = 0, total = 0;
    for (int y = 0; y < s->h; y += 7)
        for (int x = 0; x < s->w; x += 7) {
            seen.insert(at(x, y));
            other += at(x, y) != background;
            ++total;
        }
    p.colours = seen.size();
    p.notBackground = total ? static_cast<double>(other) / static_cast<double>(total) : 0.0;
    SDL_FreeSurface(s);
    return p;
}

TEST(LevelSheet, EveryLevelGetsAMapAndTheContactSheetShowsEachLevelsStartAndBonusSection) {
    std::vector<std::string> names;
    // Two of the random pool: a random level is loaded through the run's record, so the second one shows only
    // when the sheet chose it there.
    const fs::path content = FewLevels(2, 2, names);
    ASSERT_EQ(names.size(), 4u);
    const fs::path out = TestSupport::MakeTempDir("e2e-sheet-out") / "sheets";
    TestSupport::Result r =
        TestSupport::Shell("timeout 600 " + std::string(ORVANE_BINARY) + " level-sheet " + out.string() + " --content " + content.string());
    ASSERT_EQ(r.status, 0) << r.out;

    std::vector<fs::path> maps;
    for (const auto& e : fs::directory_iterator(out / "levels")) maps.push_back(e.path());
    std::sort(maps.begin(), maps.end());
    ASSERT_EQ(maps.size(), names.size()) << r.out;
    // campaign-01-Level1.png, campaign-02-…, random-01-…: the lists' order, named after the templates.
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string leaf = names[i].substr(names[i].find_last_of('/') + 1);
        const std::string expected = (i < 2 ? "campaign-0" + std::to_string(i + 1) : "random-0" + std::to_string(i - 1)) + "-" + leaf + ".png";
        EXPECT_EQ(maps[i].filename().string(), expected);
        const Picture p = Look(maps[i]);
        // A page is a title, 100 units of road at 20 pixels each, and a margin high.
        EXPECT_EQ(p.height, 44 + 2000 + 24) << maps[i];
        EXPECT_GE(p.width, 500) << maps[i];
        EXPECT_GT(p.notBackground, 0.2) << maps[i];
        EXPECT_GT(p.colours, 20u) << "the objects in their colours, the names, the marks: " << maps[i];
        EXPECT_NE(r.out.find(names[i] + ": "), std::string::npos) << r.out;
    }
    // The bot reached the bonus section of every one of these levels.
    EXPECT_EQ(r.out.find("failed before"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("did not reach"), std::string::npos) << r.out;

    const Picture sheet = Look(out / "contact-sheet.png");
    // Three tiles in a row, each two screenshots a third of 540 × 960 across.
    EXPECT_GE(sheet.width, 3 * 2 * 180);
    EXPECT_GE(sheet.height, 320);
    EXPECT_GT(sheet.notBackground, 0.5);
    EXPECT_GT(sheet.colours, 100u);
    EXPECT_FALSE(fs::exists(out / ".level-sheet-data")) << "the runs' saves are cleared away";

    // A folder that cannot be made is a failure with the reason.
    TestSupport::Result bad = TestSupport::Shell(std::string(ORVANE_BINARY) + " level-sheet /proc/no-such-folder");
    EXPECT_EQ(bad.status, 1) << bad.out;
    EXPECT_NE(bad.out.find("cannot make"), std::string::npos) << bad.out;
}

}  // namespace
