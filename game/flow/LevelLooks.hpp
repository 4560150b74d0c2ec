// Gives each level the look of its group: whenever a new level object appears, the scene's surroundings
// show the palette chosen by the level number the player sees. Lives in the game scene beside the
// surroundings, so level files never name their colours.
#pragma once
#include "engine/core/Component.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneGame::Managers {

class LevelMono;

class LevelLooks final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // none

    // Polled rather than bound to the level manager's load event, so it also catches the level that was
    // loaded before this component started, and costs one look-up a frame.
    void Update() override;

private:
    const LevelMono* _shownLevel = nullptr;
    int _shownNumber = -1;
};

}  // namespace OrvaneGame::Managers
