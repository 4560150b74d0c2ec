// Helpers for the hand suites: the shipped content (hole catalog, slap effect, slap sounds) with the audio
// manager on a null device, a level, and hands built from the real components.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/Layers.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "framework/presentation/audio/AudioManager.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/Hand.hpp"
#include "game/arms/HandEffect.hpp"
#include "game/arms/HoleCatalog.hpp"
#include "game/arms/VoxHole.hpp"
#include "game/player/Level.hpp"
#include "support/TestContent.hpp"
#include "tests/game/PlayerTestScene.hpp"

namespace HandTest {

using Game::Scripts::InGame::HandSystem::Hand;
using Game::Scripts::InGame::HandSystem::HandEffect;
using Game::Scripts::InGame::Player::HoleCatalog;
using Game::Scripts::InGame::Player::VoxHole;
using OrvaneCore::AudioSystem::SfxData;
using OrvaneGame::InGame::Level;

struct AudioDeviceGuard {
    ~AudioDeviceGuard() { Engine::Audio::Shutdown(); }
};

// First base of a fixture: the content root is the game's before the runtime makes its physics world
// (which takes the project's layer table), and the audio device outlives the runtime's audio sources.
struct WithShippedContent {
    TestSupport::ShippedContent shipped;
    AudioDeviceGuard guard;
    Engine::NullAudioDevice& device = Engine::Audio::UseNullDevice();
};

class HandScene : public WithShippedContent, public RunnerTest::RunnerScene {
public:
    HandScene() {
        audio = scene().Instantiate("managers/AudioManager").GetComponent<OrvaneCore::Managers::AudioManager>();
        audio->Construct();
    }

    Level& MakeLevel(float handHitValue = 1.0f) {
        auto& obj = scene().CreateGameObject("Level");
        obj.SetActive(false);
        Level& l = obj.AddComponent<Level>();
        l.handHitValue = handHitValue;
        obj.SetActive(true);
        return l;
    }

    // A hand as the shipped ones are made: kinematic body and trigger sphere on the root, on the hand layer,
    // with the shipped hole catalog, slap effect and slap sounds.
    Hand& MakeHand(int level = 1, const Engine::Vector3& at = Engine::Vector3(0.0f, 1.0f, 0.0f),
                   Engine::Transform* parent = nullptr) {
        auto& obj = scene().CreateGameObject("Hand", parent);
        obj.SetLayer(*Engine::Layers::NameToLayer("Hand"));
        obj.transform().SetPosition(at);
        obj.SetActive(false);
        auto& body = obj.AddComponent<Engine::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        auto& sphere = obj.AddComponent<Engine::SphereCollider>();
        sphere.radius = 0.4f;
        sphere.isTrigger = true;
        Hand& h = obj.AddComponent<Hand>();
        h.level = level;
        h.rb.Reset(&body);
        h.holeCatalog = Engine::Content::LoadAsset<HoleCatalog>("hands/HoleCatalog");
        h.handEffect.name = "hands/HandEffect";
        h.handSfxList = {Slap(1), Slap(2), Slap(3)};
        obj.SetActive(true);
        return h;
    }

    static std::shared_ptr<SfxData> Slap(int i) {
        return Engine::Content::LoadAsset<SfxData>("sfx/HandSlap" + std::to_string(i));
    }

    // The slap sounds played since the last call.
    int TakeSlapSounds() {
        int n = 0;
        for (const auto& r : device.Records())
            if (r.clip.rfind("slap", 0) == 0) ++n;
        device.ClearRecords();
        return n;
    }

    template <class T>
    std::vector<T*> Live() {
        return scene().FindObjectsOfType<T>();
    }

    OrvaneCore::Managers::AudioManager* audio = nullptr;
};

}  // namespace HandTest
