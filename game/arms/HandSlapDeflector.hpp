// A surface that hands must not dig into: a hand that touches it never digs a hole again (its slaps on the
// ground still sound).
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
}
namespace Game::Scripts::InGame::Utility {
class HandDetector;
}

namespace Game::Scripts::InGame::HandSystem {

class Hand;

class HandSlapDeflector final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // handDetector

    void TriggerEnterWithHand(Hand& hand);

    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<Utility::HandDetector> handDetector;

private:
    Engine::Connection _handEnter;
};

}  // namespace Game::Scripts::InGame::HandSystem
