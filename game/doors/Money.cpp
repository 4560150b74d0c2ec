#include "game/doors/Money.hpp"

#include "engine/content/Registration.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/player/detectors/HandDetector.hpp"

namespace OrvaneGame::InGame {

ORVANE_REGISTER_COMPONENT(Money)

void Money::Fields(Engine::FieldVisitor& v) {
    v.Field("handDetector", &Money::handDetector);
    v.Field("moneyParticle", &Money::moneyParticle);
}

void Money::OnEnable() {
    if (auto* d = handDetector.Get())
        _handConnection = d->TriggerEnter.Add([this](Game::Scripts::InGame::HandSystem::Hand& h) { TriggerEnterWithHand(h); });
}

void Money::OnDisable() { _handConnection.Disconnect(); }

void Money::TriggerEnterWithHand(Game::Scripts::InGame::HandSystem::Hand&) {
    if (_triggeredWithHand) return;
    _triggeredWithHand = true;
}

}  // namespace OrvaneGame::InGame
