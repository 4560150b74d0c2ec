// The shipped campaign as a designer could break it: the plan and the level files it makes agree, the lists
// are long enough, every road runs 25 to 60 seconds at the figure's base speed, and every obstacle, target,
// door and collectable the content offers is met somewhere in the campaign or the random pool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.hpp"
#include "engine/content/ContentJson.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/levelend/BonusWallValues.hpp"
#include "game/levelend/LevelEndStarter.hpp"
#include "game/levelend/LevelEndTypeDefault.hpp"
#include "game/player/PlayerUnitSettings.hpp"
#include "game/player/interactables/SpeedOverrideZoneInteractable.hpp"
#include "game/player/interactables/SpeedZoneInteractable.hpp"
#include "support/Shell.hpp"
#include "support/TestContent.hpp"

namespace {

namespace fs = std::filesystem;

nlohmann::json ReadContent(const std::string& relative) {
    std::ifstream in(fs::path(ORVANE_TEST_CONTENT_DIR) / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    std::vector<std::string> errors;
    EXPECT_TRUE(Engine::ParseContentJson(text.str(), relative, doc, errors)) << relative;
    return doc;
}

// Every template and asset a content file names, anywhere in it.
void Referenced(const nlohmann::json& node, std::vector<std::string>& templates, std::vector<std::string>& assets) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "template" && it->is_string()) templates.push_back(it->get<std::string>());
            else if (it.key() == "asset" && it->is_string()) assets.push_back(it->get<std::string>());
            else Referenced(*it, templates, assets);
        }
    } else if (node.is_array()) {
        for (const auto& item : node) Referenced(item, templates, assets);
    }
}

class LevelCampaignTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt = std::make_unique<Engine::Runtime>();
        auto& obj = rt->GetScene().Instantiate("managers/LevelManager");
        lm = obj.GetComponent<OrvaneGame::Managers::LevelManager>();
        ASSERT_NE(lm, nullptr);
    }
    std::vector<std::string> AllLevels() const {
        std::vector<std::string> names;
        for (const auto* list : {&lm->LevelList(), &lm->RandomLevelList()})
            for (const auto& ref : *list) names.push_back(ref.name);
        return names;
    }

    TestSupport::ShippedContent shipped;
    std::unique_ptr<Engine::Runtime> rt;
    OrvaneGame::Managers::LevelManager* lm = nullptr;
};

// The level files are made from the plan; one edited by hand (or a plan edited without writing them) drifts.
TEST_F(LevelCampaignTest, TheCommittedLevelFilesAreWhatThePlanMakes) {
    const fs::path root = fs::path(ORVANE_TEST_CONTENT_DIR).parent_path();
    const TestSupport::Result check = TestSupport::Shell("python3 " + (root / "tools/levelgen.py").string() + " --check");
    EXPECT_EQ(check.status, 0) << check.out;
}

TEST_F(LevelCampaignTest, TheCampaignHasThirtyLevelsAfterItsTutorialsAndThePoolEight) {
    EXPECT_GE(lm->LevelList().size(), 30u);
    EXPECT_GE(lm->RandomLevelList().size(), 8u);
    EXPECT_GE(lm->tutorialLevelCount, 1);
    EXPECT_LT(static_cast<size_t>(lm->tutorialLevelCount), lm->LevelList().size());
    std::set<std::string> unique;
    for (const auto& name : AllLevels()) EXPECT_TRUE(unique.insert(name).second) << name << " is listed twice";
}

// Road time at base speed: the road up to the bonus section, slower through the slow stretches (their
// length at their speed) and less the head start each speed pad gives (its extra speed for its time).
TEST_F(LevelCampaignTest, EveryRoadTakesTwentyFiveToSixtySecondsAtBaseSpeed) {
    using namespace OrvaneGame::InGame::Interactable;
    auto settings = Engine::Content::LoadAsset<OrvaneGame::InGame::UnitPhysicalSystem::PlayerUnitSettings>("player/PlayerUnitSettings");
    const float speed = settings->UnitMoveSpeed();
    ASSERT_GT(speed, 0.0f);
    for (const auto& name : AllLevels()) {
        SCOPED_TRACE(name);
        Engine::GameObject& level = rt->GetScene().Instantiate(name);
        const auto* end = level.GetComponentInChildren<OrvaneGame::LevelEnd::LevelEndManager>();
        ASSERT_NE(end, nullptr) << "every road ends in the bonus section";
        float seconds = end->transform().Position().z / speed;
        for (auto* slow : level.GetComponentsInChildren<SpeedOverrideZoneInteractable>()) {
            const auto* box = slow->gameObject().GetComponent<Engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            ASSERT_GT(slow->speedValue, 0.0f);
            seconds += box->size->z / slow->speedValue - box->size->z / speed;
        }
        for (auto* pad : level.GetComponentsInChildren<SpeedZoneInteractable>()) seconds -= pad->power * pad->duration / speed;
        EXPECT_GE(seconds, 25.0f);
        EXPECT_LE(seconds, 60.0f);
        Engine::Scene::Destroy(&level);
    }
}

// Whatever the content offers to meet on the road is met: every template of the road, targets, doors and
// collectables folders is placed in some level or is part of one placed (a door's button, a group's coins),
// or is what the holes spill.
TEST_F(LevelCampaignTest, EveryObstacleTargetDoorAndCollectableIsMetSomewhere) {
    std::set<std::string> met;
    std::vector<std::string> pending;
    for (const auto& name : AllLevels()) pending.push_back(name);
    std::vector<std::string> assets;
    std::set<std::string> seenAssets;
    while (!pending.empty() || !assets.empty()) {
        if (!pending.empty()) {
            const std::string name = pending.back();
            pending.pop_back();
            if (!met.insert(name).second) continue;
            Referenced(ReadContent("templates/" + name + ".json"), pending, assets);
        } else {
            const std::string asset = assets.back();
            assets.pop_back();
            if (!seenAssets.insert(asset).second) continue;
            Referenced(ReadContent("assets/" + asset + ".json"), pending, assets);
        }
    }
    int offered = 0;
    for (const auto& name : Engine::Content::TemplateNames()) {
        for (const char* folder : {"road/", "targets/", "doors/", "collectables/"}) {
            if (!name.starts_with(folder)) continue;
            ++offered;
            EXPECT_TRUE(met.contains(name)) << name << " is met in no level";
        }
    }
    EXPECT_GT(offered, 20);
}

// The bonus section pays for the run's strength only if its walls climb gently: a wall far harder than the
// one before stops every run there, weak or strong, and what the run gained on the road is never paid.
// Every table climbs (no wall easier or cheaper than the one before), by at most half again plus two a wall,
// and each table after the first asks for more than the one before it, and pays more.
TEST_F(LevelCampaignTest, TheBonusWallTablesClimbAWallAtATime) {
    auto& obj = rt->GetScene().Instantiate("levelend/LevelEndSection");
    const auto* section = obj.GetComponent<OrvaneGame::LevelEnd::LevelEndTypeDefault>();
    ASSERT_NE(section, nullptr);
    const auto& tables = section->bonusWallValuesList;
    ASSERT_GE(tables.size(), 2u);
    for (size_t t = 0; t < tables.size(); ++t) {
        SCOPED_TRACE("table " + std::to_string(t + 1));
        const auto& walls = tables[t]->dataList;
        ASSERT_GE(walls.size(), 10u);
        for (size_t i = 1; i < walls.size(); ++i) {
            SCOPED_TRACE("wall " + std::to_string(i + 1));
            EXPECT_GE(walls[i].hardness, walls[i - 1].hardness);
            EXPECT_LE(walls[i].hardness, walls[i - 1].hardness * 3 / 2 + 2);
            EXPECT_GE(walls[i].reward, walls[i - 1].reward);
        }
        if (t > 0) {
            EXPECT_GT(walls.back().hardness, tables[t - 1]->dataList.back().hardness);
            EXPECT_GT(walls.front().reward, tables[t - 1]->dataList.front().reward);
        }
    }
}

}  // namespace
