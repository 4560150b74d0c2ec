/*
 * Plays a money piece's particle and sound once, when the first hand enters its detector.
 */
#include "game/doors/Money.hpp"

#include "engine/content/Registration.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/player/detectors/HandDetector.hpp"

namespace OrvaneGame::InGame {

ORVANE_REGISTER_COMPONENT(Money)

void Money::Fields(Engine::FieldVisitor& v) {
    v.Field("handDetector", &Money::handDetector);
    v.Field("moneyParticle", &Money::moneyParticle);
    v.Field("moneySfx", &Money::moneySfx);
}

void Money::OnEnable() {
    if (auto* d = handDetector.Get())
        _handConnection = d->TriggerEnter.Add([this](Game::Scripts::InGame::HandSystem::Hand& h) { TriggerEnterWithHand(h); });
}

// The listener holds a plain this pointer, so the connection has to end when the piece is
// disabled.
void Money::OnDisable() { _handConnection.Disconnect(); }

void Money::TriggerEnterWithHand(Game::Scripts::InGame::HandSystem::Hand&) {
    // Nothing here clears the flag, so a piece that is disabled and enabled again stays triggered
    // and silent.
    if (_triggeredWithHand) return;
    _triggeredWithHand = true;
    if (Engine::ParticleSystem* p = moneyParticle.Get()) p->Play();
    if (moneySfx) moneySfx->PlaySfx();
}

}  // namespace OrvaneGame::InGame
