// The single owner of the hand level during play: experience from pick-ups (for this level only) and from
// the hand-level upgrade (kept), the slider on the interface, and the event the arm ring re-equips on.
#pragma once
#include "engine/core/Events.hpp"
#include "framework/core/ManagerBase.hpp"

namespace Engine {
class FieldVisitor;
}

namespace Game::Scripts::InGame::HandLevelSystem {

class HandLevelXpManager : public OrvaneCore::Managers::ManagerBase {
public:
    static void Fields(Engine::FieldVisitor& v);

    void Construct() override;

    void AddXp(float xp, bool fromLevel);
    // Takes experience away (floored at 0); the hand level never goes down.
    void RemoveXp(float xp);
    void ResetLevelXp();

    int CurrentHandLevel() const { return _currentHandLevelIndex; }
    float CurrentXp() const { return _currentIncreaseXp; }

    Engine::EventList<int> OnHandLevelChanged;

private:
    int _currentHandLevelIndex = 1;
    float _currentMaxXp = 0.0f;
    float _currentIncreaseXp = 0.0f;
};

}  // namespace Game::Scripts::InGame::HandLevelSystem
