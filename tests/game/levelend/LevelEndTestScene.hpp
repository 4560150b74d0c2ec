// Helpers for the level-end suites: a runner scene with the managers the bonus section talks to (game
// manager on a temporary data folder, score manager with its two money values, optionally the upgrade
// manager), thrown hands built in code, and a publisher that answers chosen remote switches.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/services/PublisherService.hpp"
#include "framework/core/FloatVariable.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "game/arms/Hand.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "support/TempDataFolder.hpp"
#include "tests/game/PlayerTestScene.hpp"

namespace LevelEndTest {

using Game::Scripts::InGame::HandSystem::Hand;

// Remote values: the switches a test sets, the caller's default for everything else.
class SwitchPublisher final : public Engine::IPublisherService {
public:
    std::map<std::string, bool, std::less<>> bools;
    std::string GetRemoteString(std::string_view, std::string_view d) override { return std::string(d); }
    float GetRemoteFloat(std::string_view, float d) override { return d; }
    int GetRemoteInt(std::string_view, int d) override { return d; }
    bool GetRemoteBool(std::string_view key, bool d) override {
        auto it = bools.find(key);
        return it == bools.end() ? d : it->second;
    }
    std::int64_t GetRemoteLong(std::string_view, std::int64_t d) override { return d; }
    void LevelStarted(int) override {}
    void LevelCompleted(int) override {}
    void LevelFailed(int) override {}
};

// Installs a fresh publisher (so the remote caches start empty) for the helper's lifetime.
struct RemoteSwitches {
    RemoteSwitches() { Engine::PublisherService::SetActive(publisher); }
    ~RemoteSwitches() { Engine::PublisherService::SetActive(nullptr); }
    RemoteSwitches(const RemoteSwitches&) = delete;
    RemoteSwitches& operator=(const RemoteSwitches&) = delete;
    std::shared_ptr<SwitchPublisher> publisher = std::make_shared<SwitchPublisher>();
};

// The data folder outlives the scene: the game manager writes its files when the scene goes.
struct DataFolderFirst {
    TestSupport::TempDataFolder folder;
};

class LevelEndScene : public DataFolderFirst, public RunnerTest::RunnerScene {
public:
    LevelEndScene() {
        gm = &scene().CreateGameObject("GameManager").AddComponent<OrvaneGame::Managers::GameManager>();
        gm->Construct();
        score = &scene().CreateGameObject("ScoreManager").AddComponent<OrvaneGame::Managers::ScoreManager>();
        score->gameScore = std::make_shared<OrvaneCore::EventSystemHandler::FloatVariable>();
        score->levelScore = std::make_shared<OrvaneCore::EventSystemHandler::FloatVariable>();
        score->Construct();
        score->StartInitialization();
        wins = gm->OnLevelWinStarted.Add([this] { ++winCount; });
        fails = gm->OnLevelFailStarted.Add([this] { ++failCount; });
    }

    float Money() const { return score->levelScore->Value(); }

    // A hand with its own body and one collider (a second one on a child when asked), thrown or still held,
    // registered as the hand detectors look hands up.
    Hand& MakeHand(const Engine::Vector3& at, float damage, bool thrown = true, bool twoColliders = false) {
        auto& obj = scene().CreateGameObject("Hand");
        obj.transform().SetPosition(at);
        auto& body = obj.AddComponent<Engine::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        obj.AddComponent<Engine::BoxCollider>().size = Engine::Vector3(0.3f);
        if (twoColliders) {
            auto& part = scene().CreateGameObject("Finger", &obj.transform());
            part.transform().SetLocalPosition(Engine::Vector3(0.0f, 0.2f, 0.0f));
            part.AddComponent<Engine::BoxCollider>().size = Engine::Vector3(0.2f);
        }
        Hand& hand = obj.AddComponent<Hand>();
        hand.SetDamage(damage);
        if (thrown) hand.ThrowWithRange(100.0f);
        OrvaneCore::Helpers::OrvaneObjectHelper::AddObj<Hand>(hand);
        return hand;
    }

    OrvaneGame::Managers::GameManager* gm = nullptr;
    OrvaneGame::Managers::ScoreManager* score = nullptr;
    int winCount = 0;
    int failCount = 0;
    Engine::Connection wins;
    Engine::Connection fails;
};

}  // namespace LevelEndTest
