// Helpers for the runner suites: a runtime stepped at an exactly representable frame time (1/64 s, so the
// default acceleration changes the speed by exactly 15/64 per frame), a game-state handler, and runners
// built from the real components: a bare unit, or a whole player with a physics body and a figure.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/PlayerUnitSettings.hpp"
#include "game/player/UnitBumpEffectSettings.hpp"
#include "game/player/UnitLocomotion.hpp"
#include "game/player/UnitManager.hpp"
#include "game/player/detectors/PlayerDetector.hpp"

namespace RunnerTest {

using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneGame::InGame::UnitPhysicalSystem::PlayerUnitSettings;
using OrvaneGame::InGame::UnitPhysicalSystem::UnitBumpEffectSettings;
using OrvaneGame::InGame::UnitPhysicalSystem::UnitLocomotion;
using OrvaneGame::InGame::UnitPhysicalSystem::UnitManager;
using OrvaneGame::Player::PlayerManager;

inline constexpr float kDt = 1.0f / 64.0f;

struct Unit {
    Engine::GameObject* object = nullptr;
    UnitManager* manager = nullptr;
    UnitLocomotion* loco = nullptr;
    Engine::Transform& root() const { return object->transform(); }
};

struct Player {
    Unit unit;
    PlayerManager* manager = nullptr;
    Engine::GameObject* figure = nullptr;
    Engine::GameObject& object() const { return *unit.object; }
};

class RunnerScene {
public:
    RunnerScene() {
        OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll();
        OrvaneCore::Managers::Singleton::ResetAll();
        auto& h = scene().CreateGameObject("GameStateHandler");
        handler = &h.AddComponent<GameStateHandler>();
    }
    ~RunnerScene() { OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll(); }

    Engine::Scene& scene() { return rt.GetScene(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Step(kDt);
    }
    void SetState(GameState s) { handler->ChangeGameState(s); }

    // A unit on its own object (its moving root), constructed and following the game state.
    Unit MakeUnit(const std::string& name = "Unit", Engine::Transform* parent = nullptr, bool initialize = true) {
        Unit u;
        u.object = &scene().CreateGameObject(name, parent);
        u.loco = &u.object->AddComponent<UnitLocomotion>();
        u.loco->moveTransform.Reset(&u.object->transform());
        u.loco->bumpSettings = std::make_shared<UnitBumpEffectSettings>();
        u.manager = &u.object->AddComponent<UnitManager>();
        u.manager->unitLocomotion.Reset(u.loco);
        u.manager->unitSettings = std::make_shared<PlayerUnitSettings>();
        u.manager->isPlayer = true;
        if (initialize) u.manager->Initialize();
        return u;
    }

    // A whole player: kinematic body and player root on the moving root, a capsule figure as its child.
    // The player's first frame (Start) initialises its unit.
    Player MakePlayer(const Engine::Vector3& at = Engine::Vector3(0.0f), Engine::Transform* parent = nullptr) {
        Player p;
        p.unit = MakeUnit("Player", parent, false);
        p.unit.root().SetPosition(at);
        auto& body = p.unit.object->AddComponent<Engine::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        p.figure = &scene().CreateGameObject("Figure", &p.unit.root());
        p.figure->transform().SetLocalPosition(Engine::Vector3(0.0f, 1.0f, 0.0f));
        auto& capsule = p.figure->AddComponent<Engine::CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 2.0f;
        p.manager = &p.unit.object->AddComponent<PlayerManager>();
        p.manager->unitManager.Reset(p.unit.manager);
        return p;
    }

    // A trigger box with a player detector, on its own object.
    Game::Scripts::InGame::Utility::PlayerDetector& MakeTriggerBox(Engine::GameObject& obj, const Engine::Vector3& size) {
        auto& box = obj.AddComponent<Engine::BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return obj.AddComponent<Game::Scripts::InGame::Utility::PlayerDetector>();
    }

    Engine::Runtime rt;
    GameStateHandler* handler = nullptr;
};

}  // namespace RunnerTest
