// A money piece on the road. Its group gives it its value; it notes the first hand that reaches it, which
// makes it sparkle and chime.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
class ParticleSystem;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}
namespace Game::Scripts::InGame::HandSystem {
class Hand;
}
namespace Game::Scripts::InGame::Utility {
class HandDetector;
}

namespace OrvaneGame::InGame {

class Money final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // handDetector, moneyParticle, moneySfx

    void OnEnable() override;
    void OnDisable() override;

    void Init(int moneyValue) { _moneyValue = moneyValue; }
    // Only the first hand counts.
    void TriggerEnterWithHand(Game::Scripts::InGame::HandSystem::Hand& hand);

    int MoneyValue() const { return _moneyValue; }
    bool TriggeredWithHand() const { return _triggeredWithHand; }

    Engine::Ref<Game::Scripts::InGame::Utility::HandDetector> handDetector;
    Engine::Ref<Engine::ParticleSystem> moneyParticle;   // optional
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> moneySfx;   // optional

private:
    int _moneyValue = 0;
    bool _triggeredWithHand = false;
    Engine::Connection _handConnection;
};

}  // namespace OrvaneGame::InGame
