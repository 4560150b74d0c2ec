/*
 * While enabled, listens to its hand detector and turns off ground digging on each hand that
 * enters; nothing here turns it back on.
 */
#include "game/arms/HandSlapDeflector.hpp"

#include "engine/content/Registration.hpp"
#include "game/arms/Hand.hpp"
#include "game/player/detectors/HandDetector.hpp"

namespace Game::Scripts::InGame::HandSystem {

ORVANE_REGISTER_COMPONENT(HandSlapDeflector)

void HandSlapDeflector::Fields(Engine::FieldVisitor& v) { v.Field("handDetector", &HandSlapDeflector::handDetector); }

void HandSlapDeflector::OnEnable() {
    if (Utility::HandDetector* d = handDetector.Get())
        _handEnter = d->TriggerEnter.Add([this](Hand& hand) { TriggerEnterWithHand(hand); });
}

// The handler captures a raw this, so it must be cut here.
void HandSlapDeflector::OnDisable() { _handEnter.Disconnect(); }

void HandSlapDeflector::TriggerEnterWithHand(Hand& hand) { hand.SetDisableSlapGround(true); }

}  // namespace Game::Scripts::InGame::HandSystem
