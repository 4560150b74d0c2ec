// Helpers for the door suites: the shipped door templates built under a switched-off holder (so a test sets
// fields before the doors' creation step runs), hands that strike them slap by slap, and the sounds played.
#pragma once
#include <string>
#include <vector>

#include "game/doors/StarUpgradeDoor.hpp"
#include "game/doors/UpgradeDoor.hpp"
#include "tests/game/arms/HandScene.hpp"

namespace DoorTest {

using OrvaneGame::InGame::Interactable::DoorSystem::StarUpgradeDoor;
using OrvaneGame::InGame::Interactable::DoorSystem::UpgradeDoor;

class DoorScene : public HandTest::HandScene {
public:
    // The template's tree, not yet created: its components wait until Release.
    Engine::GameObject& Build(const std::string& templateName, const Engine::Vector3& at = Engine::Vector3(0.0f)) {
        _holder = &scene().CreateGameObject("Holder");
        _holder->SetActive(false);
        Engine::GameObject& obj = scene().Instantiate(templateName, &_holder->transform());
        obj.transform().SetPosition(at);
        return obj;
    }
    void Release() { _holder->SetActive(true); }

    // A hand far from every door, which reaches doors only through Strike.
    HandTest::Hand& FarHand() { return MakeHand(1, Engine::Vector3(0.0f, 1.0f, -40.0f)); }

    // One slap of `hand` reaching `door` straight from its detector (where the hand is does not matter).
    template <class Door>
    void Strike(Door& door, HandTest::Hand& hand) {
        hand.Hit();   // a new slap: without a level it only counts
        hand.SetCanInteract(true);
        door.HandTriggerEnter(hand);
    }

    // Clip names played since the last call.
    std::vector<std::string> TakeSounds() {
        std::vector<std::string> out;
        for (const auto& r : device.Records()) out.push_back(r.clip);
        device.ClearRecords();
        return out;
    }
    static int Count(const std::vector<std::string>& sounds, const std::string& clip) {
        int n = 0;
        for (const auto& s : sounds) n += s == clip;
        return n;
    }

private:
    Engine::GameObject* _holder = nullptr;
};

}  // namespace DoorTest
