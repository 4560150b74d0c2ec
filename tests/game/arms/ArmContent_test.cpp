// The shipped arms as the player sees them: twenty arms that look stronger level by level, each scrubbed
// by its slap clip so that the hand lands on the ground near the figure for short reach and far ahead for
// long reach, and the player's wheel built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "framework/input/HorizontalSwerveInputController.hpp"
#include "framework/core/Singleton.hpp"
#include "game/arms/Arm.hpp"
#include "game/arms/ArmCatalog.hpp"
#include "game/arms/Hand.hpp"
#include "game/arms/PlayerArmManager.hpp"
#include "game/arms/PlayerMaterialCatalog.hpp"
#include "game/arms/PlayerRotator.hpp"
#include "game/player/PlayerManager.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

using Engine::Vector3;
using Game::Scripts::InGame::ArmSystem::Arm;
using Game::Scripts::InGame::ArmSystem::ArmCatalog;
using Game::Scripts::InGame::HandSystem::Hand;
using Game::Scripts::InGame::Utility::PlayerArmManager;

namespace {

class ShippedArms : public ::testing::Test {
protected:
    void SetUp() override {
        OrvaneCore::Managers::Singleton::ResetAll();
        runtime.GetScene().LoadSceneNow("GameScene");
        player = &runtime.GetScene().Instantiate("player/Player");
        ring = player->GetComponentInChildren<PlayerArmManager>();
        ASSERT_NE(ring, nullptr);
    }
    void TearDown() override { OrvaneCore::Managers::Singleton::ResetAll(); }

    TestSupport::TempDataFolder folder;
    TestSupport::ShippedContent content;
    Engine::Runtime runtime;
    Engine::GameObject* player = nullptr;
    PlayerArmManager* ring = nullptr;
};

TEST_F(ShippedArms, EveryLevelHasItsArmHoldingAHandOfItsLevelAndHigherLevelsLookStronger) {
    auto catalog = Engine::Content::LoadAsset<ArmCatalog>("arms/ArmCatalog");
    float lastThickness = 0.0f;
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        const auto* data = catalog->GetArm(level);
        ASSERT_NE(data, nullptr);
        Engine::GameObject& obj = runtime.GetScene().Instantiate(data->armTemplate.name);
        Arm* arm = obj.GetComponent<Arm>();
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(arm->Level(), level);
        ASSERT_NE(arm->CurrentHand(), nullptr);
        EXPECT_EQ(arm->CurrentHand()->Level(), level);
        auto* mesh = obj.GetComponentInChildren<Engine::MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(mesh->transform().LocalScale().x, lastThickness);
        lastThickness = mesh->transform().LocalScale().x;
        Engine::Scene::Destroy(&obj);
    }
}

TEST_F(ShippedArms, ThePlayerCarriesAWheelOfFiveArmsAndAReachOfTwentyThreeAndAThreeQuarterUnits) {
    EXPECT_EQ(ring->currentArms.size(), 5u);
    EXPECT_EQ(ring->CurrentSeparators().size(), 5u);
    EXPECT_FLOAT_EQ(ring->raySource->LocalScale().z, PlayerArmManager::RaySourceLength);
    for (const auto& arm : ring->currentArms) EXPECT_NE(arm->CurrentHand(), nullptr);
}

TEST_F(ShippedArms, AtTheEndOfTheHitPhaseTheHandIsOnTheGroundAsFarAheadAsTheRange) {
    Arm& arm = *ring->currentArms[0].Get();
    Engine::Animator* animator = arm.mAnimator.Get();
    ASSERT_NE(animator, nullptr);
    // The wheel turned so that the first arm faces 0.72 of the way forward: the end of its hit phase.
    ring->playerRotator->Rotate(std::acos(0.72f) * Engine::Math::Rad2Deg);
    const float front = ring->raySource->Position().z;
    const struct {
        float range;
    } cases[] = {{2.1f}, {12.9f}, {23.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        arm.CheckMovementCases(c.range);
        ASSERT_NEAR(arm.MotionTime(), 0.5f, 0.01f);
        animator->Evaluate(0.0f);
        const Vector3 hand = arm.handRoot->Position();
        EXPECT_NEAR(hand.y, 0.15f, 0.1f);
        EXPECT_NEAR(hand.z - front, c.range, 0.15f * c.range + 0.3f);
    }
}

TEST_F(ShippedArms, LeaningItsHardestIntoATurnTheFigureStillStrikesWithEveryArm) {
    // Steering yaws the figure (its swerve controller's lean) and the arm holder (4.5 degrees) together. An
    // arm strikes only from where it faces almost straight ahead, so the two leans must leave every hand its
    // striking phase in every turn of the wheel.
    Engine::Transform* figure = player->transform().Find("Figure");
    ASSERT_NE(figure, nullptr);
    auto* swerve = figure->gameObject().GetComponent<OrvaneCore::InputSystemHandler::HorizontalSwerveInputController>();
    ASSERT_NE(swerve, nullptr);
    Engine::Transform* holder = figure->Find("ArmHolderGround");
    ASSERT_NE(holder, nullptr);
    ring->SetDisableMovement(false);
    std::vector<bool> struck(ring->currentArms.size(), false);
    for (float side : {1.0f, -1.0f}) {
        std::fill(struck.begin(), struck.end(), false);
        for (int frame = 0; frame < 200; ++frame) {   // more than one 3 s turn at 60 fps
            figure->SetLocalRotation(Engine::Math::Euler(0.0f, side * swerve->RotateAngle(), 0.0f));
            holder->SetLocalRotation(Engine::Math::Euler(0.0f, side * 4.5f, 0.0f));
            runtime.Step(1.0f / 60.0f);
            for (size_t i = 0; i < ring->currentArms.size(); ++i)
                if (Hand* hand = ring->currentArms[i]->CurrentHand(); hand && hand->CanInteract()) struck[i] = true;
        }
        for (size_t i = 0; i < struck.size(); ++i) EXPECT_TRUE(struck[i]) << "arm " << i << " leaning " << side;
    }
}

}  // namespace
