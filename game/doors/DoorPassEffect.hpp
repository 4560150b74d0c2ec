// What a level makes of a door's value when the figure passes the door: placed in the level beside the
// door (so it outlives it), it plays a sound, sends up one particle per point of the door's value where
// the door stood and, with a coin value, bursts coins worth the value into the money counter. The door's own
// events are its only way out of the door; this is one listener of them.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
class ParticleSystem;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}

namespace OrvaneGame::InGame::Interactable::DoorSystem {

class StarUpgradeDoor;
class UpgradeDoor;

class DoorPassEffect final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // upgradeDoor, starDoor, particle, sfxData, coinValuePerPoint, maxCoins
    // Exactly one door; a coin value and a coin count of 0 or more.
    void OnValidate(Engine::LoadContext& ctx);

    void Awake() override;

    // Particles sent for a value: one per point, at least one, at most what the system holds.
    int BurstFor(float value) const;
    int Passes() const { return _passes; }
    // Money the coins of a pass are worth: the positive part of the value, floored, times the coin value.
    int CoinMoneyFor(float value) const;

    Engine::Ref<UpgradeDoor> upgradeDoor;
    Engine::Ref<StarUpgradeDoor> starDoor;
    Engine::Ref<Engine::ParticleSystem> particle;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> sfxData;
    int coinValuePerPoint = 0;   // money per point of the door's value; 0: no coins
    int maxCoins = 10;           // coins in one burst at most

private:
    void Show(const Engine::Vector3& where, float value);

    int _passes = 0;
    Engine::Connection _pass;
};

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
