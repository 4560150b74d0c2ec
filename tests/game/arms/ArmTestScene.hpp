// Helpers for the arm suites: a content folder with plain arm and hand templates of every level, a hand
// catalog built in code, a level (for the slap flags), and a wheel of arms on its own object, stepped at a
// fixed frame time.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "game/arms/Arm.hpp"
#include "game/arms/ArmCatalog.hpp"
#include "game/arms/Hand.hpp"
#include "game/arms/HandCatalog.hpp"
#include "game/arms/PlayerArmManager.hpp"
#include "game/arms/PlayerRotator.hpp"
#include "game/player/Level.hpp"
#include "game/player/detectors/RangeDetector.hpp"
#include "support/TestContent.hpp"

namespace ArmTest {

using Game::Scripts::InGame::ArmSystem::Arm;
using Game::Scripts::InGame::ArmSystem::ArmCatalog;
using Game::Scripts::InGame::ArmSystem::ArmLevelData;
using Game::Scripts::InGame::HandSystem::Hand;
using Game::Scripts::InGame::HandSystem::HandCatalog;
using Game::Scripts::InGame::HandSystem::HandData;
using Game::Scripts::InGame::Utility::PlayerArmManager;
using Game::Scripts::InGame::Utility::PlayerRotator;
using Game::Scripts::InGame::Utility::RangeDetector;

inline constexpr int kLevels = 20;

class ArmScene {
public:
    ArmScene() {
        OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll();
        OrvaneCore::Managers::Singleton::ResetAll();
        for (int l = 1; l <= kLevels; ++l) {
            const std::string n = std::to_string(l);
            content.Write("templates/hands/Hand" + n + ".json",
                          R"({"name": "Hand)" + n + R"(", "components": [{"type": "Hand", "level": )" + n + "}]}");
            content.Write("templates/arms/Arm" + n + ".json",
                          R"({"name": "Arm)" + n + R"(", "components": [{"type": "Arm", "level": )" + n +
                              R"(, "handRoot": {"path": "HandRoot", "component": "Transform"}}],
                                  "children": [{"name": "HandRoot", "transform": {"position": [0, 0, 1]}}]})");
            handCatalog->handDataDict.Add(l, HandData{5.0f * l, {"hands/Hand" + n}});
            armCatalog->armLevelDataDict.Add(l, ArmLevelData{{"arms/Arm" + n}});
        }
        content.Write("templates/arms/Separator.json",
                      R"({"name": "Separator", "components": [{"type": "MeshRenderer", "primitive": "Box"}]})");
        level = &scene().CreateGameObject("Level").AddComponent<OrvaneGame::InGame::Level>();
    }
    ~ArmScene() { OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll(); }

    Engine::Scene& scene() { return rt.GetScene(); }
    void Step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) rt.Step(dt);
    }
    void StepSeconds(float seconds, float dt = kDt) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }

    // A hand of `lvl` made in code, at the scene's root.
    Hand& MakeHand(int lvl = 1) {
        auto& obj = scene().CreateGameObject("Hand" + std::to_string(lvl));
        obj.SetActive(false);
        auto& hand = obj.AddComponent<Hand>();
        hand.level = lvl;
        obj.SetActive(true);
        return hand;
    }

    // An arm made in code under `parent` that grows its hand from the test catalog when it is created.
    Arm& MakeArm(Engine::Transform* parent, int lvl = 1, bool withCatalog = true) {
        auto& obj = scene().CreateGameObject("Arm", parent);
        obj.SetActive(false);
        auto& root = scene().CreateGameObject("HandRoot", &obj.transform());
        root.transform().SetLocalPosition(Engine::Vector3(0.0f, 0.0f, 1.0f));
        auto& arm = obj.AddComponent<Arm>();
        arm.level = lvl;
        arm.handRoot.Reset(&root.transform());
        if (withCatalog) arm.handCatalog = handCatalog;
        obj.SetActive(true);
        return arm;
    }

    // A wheel on its own object at the origin: the ring, its wheel (arm holder), rotator, ray source and
    // range detector. Its fields are set before it wakes; `init` builds the arms.
    PlayerArmManager& MakeRing(int arms = 5, float duration = 2.0f, bool init = true) {
        auto& obj = scene().CreateGameObject("Ring");
        obj.SetActive(false);
        auto& wheel = scene().CreateGameObject("Wheel", &obj.transform());
        auto& ray = scene().CreateGameObject("RaySource", &obj.transform());
        ray.transform().SetLocalPosition(Engine::Vector3(0.0f, 0.0f, 0.5f));
        auto& rotator = obj.AddComponent<PlayerRotator>();
        rotator.targetTransform.Reset(&wheel.transform());
        auto& detector = ray.AddComponent<RangeDetector>();
        auto& ring = obj.AddComponent<PlayerArmManager>();
        ring.armCount = arms;
        ring.armDistance = 2.0f;
        ring.armHolder.Reset(&wheel.transform());
        ring.separatorTemplate.name = "arms/Separator";
        ring.playerRotator.Reset(&rotator);
        ring.fullRotateDuration = duration;
        ring.raySource.Reset(&ray.transform());
        ring.rangeDetector.Reset(&detector);
        ring.armCatalog = armCatalog;
        ring.handCatalog = handCatalog;
        if (init) ring.Init();
        obj.SetActive(true);
        return ring;
    }

    // Every arm of the wheel holds a hand of its level, given at once.
    void GiveHands(PlayerArmManager& ring) {
        for (const auto& ref : ring.currentArms) {
            Arm* arm = ref.Get();
            arm->handCatalog = handCatalog;
            arm->AddHand(MakeHand(arm->Level()), true);
        }
    }

    static constexpr float kDt = 1.0f / 64.0f;

    TestSupport::TempContent content{"arms"};
    Engine::Runtime rt;
    std::shared_ptr<HandCatalog> handCatalog = std::make_shared<HandCatalog>();
    std::shared_ptr<ArmCatalog> armCatalog = std::make_shared<ArmCatalog>();
    OrvaneGame::InGame::Level* level = nullptr;
};

}  // namespace ArmTest
