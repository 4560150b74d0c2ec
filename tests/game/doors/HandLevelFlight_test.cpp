// Experience pick-ups in the shipped game: a hole dug on the road spills them, they hop out, ride with the
// camera up to the hand-level bar and add their experience there once each; a level load falls back to the
// saved hand level and takes flying pick-ups away with the level, and they add nothing afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/camera/Camera.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/PublisherService.hpp"
#include "framework/core/Singleton.hpp"
#include "game/arms/VoxHole.hpp"
#include "game/doors/HandLevelCollectable.hpp"
#include "game/doors/HandLevelXpManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/player/Level.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

using Game::Scripts::InGame::HandLevelSystem::HandLevelCollectable;
using Game::Scripts::InGame::HandLevelSystem::HandLevelXpManager;
using Game::Scripts::InGame::Player::PlaneType;
using Game::Scripts::InGame::Player::VoxHole;
using OrvaneCore::Managers::Singleton;

namespace {

class HandLevelFlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PublisherService::SetActive(nullptr);
        rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        Step(2);
        xp = Singleton::Get<HandLevelXpManager>().Get();
        ASSERT_NE(xp, nullptr);
        ASSERT_NE(OrvaneGame::InGame::Level::Current(), nullptr);
    }
    void TearDown() override { rt.reset(); }
    void Step(int frames = 1) { TestSupport::StepFrames(*rt, frames); }

    // A small ground hole (three pick-ups) dug on the road ahead, worth `value`.
    VoxHole& Dig(float value) {
        auto* level = OrvaneGame::InGame::Level::Current();
        Engine::GameObject& made = rt->GetScene().Instantiate("hands/HoleSmall", &level->transform());
        made.transform().SetPosition(Engine::Vector3(0.0f, 0.0f, 6.0f));
        auto* hole = made.GetComponent<VoxHole>();
        hole->Init(PlaneType::Tile, value, false, 0.0f);
        return *hole;
    }
    std::vector<HandLevelCollectable*> Live() { return rt->GetScene().FindObjectsOfType<HandLevelCollectable>(); }

    TestSupport::ShippedContent shipped;
    TestSupport::TempDataFolder data;
    std::unique_ptr<Engine::Runtime> rt;
    HandLevelXpManager* xp = nullptr;
};

TEST_F(HandLevelFlightTest, PickUpsRideWithTheCameraToTheBarAndAddTheirExperienceOnceEach) {
    VoxHole& hole = Dig(3.0f);
    ASSERT_EQ(hole.collectableCount, 3);
    Engine::Transform& camera = Engine::Camera::Main()->transform();
    std::vector<float> seen{xp->CurrentXp()};
    bool rodeWithCamera = false;
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        for (HandLevelCollectable* c : Live()) rodeWithCamera |= c->Flying() && c->transform().Parent() == &camera;
        if (xp->CurrentXp() != seen.back()) seen.push_back(xp->CurrentXp());
    }
    EXPECT_TRUE(rodeWithCamera);
    // One step of 1 per pick-up, and nothing more however long it runs.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(Live().empty());
}

TEST_F(HandLevelFlightTest, ALevelLoadWhilePickUpsFlyTakesThemAwayAndTheyAddNothing) {
    Dig(3.0f);
    // Landed and on their way up: all three ride with the camera, which outlives the level.
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        const auto live = Live();
        if (live.size() == 3 && std::all_of(live.begin(), live.end(), [](auto* c) { return c->Flying(); })) break;
    }
    ASSERT_EQ(Live().size(), 3u);
    ASSERT_TRUE(Live().front()->Flying());
    ASSERT_EQ(xp->CurrentXp(), 0.0f);
    // Pick-ups earlier in the level had raised the hand level.
    xp->AddXp(8.5f, true);
    ASSERT_EQ(xp->CurrentHandLevel(), 2);
    auto lm = Singleton::Get<OrvaneGame::Managers::LevelManager>();
    lm->LoadLevel(lm->CurrentLevelIndex());
    Step(90);
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(xp->CurrentXp(), 0.0f);
    EXPECT_EQ(xp->CurrentHandLevel(), 1);
}

}  // namespace
