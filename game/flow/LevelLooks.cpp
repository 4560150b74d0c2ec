/*
 * Each frame the current level's address is compared with the last one seen, and when it differs
 * the saved level number plus one goes to the surroundings on the same object. A change of the
 * saved number alone does nothing until the level object changes too.
 */
#include "game/flow/LevelLooks.hpp"

#include "engine/content/Registration.hpp"
#include "engine/render/Surroundings.hpp"
#include "framework/core/Singleton.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"

namespace OrvaneGame::Managers {

using OrvaneCore::Managers::Singleton;

ORVANE_REGISTER_COMPONENT(LevelLooks)

void LevelLooks::Fields(Engine::FieldVisitor&) {}

void LevelLooks::Update() {
    auto levels = Singleton::Get<LevelManager>();
    if (!levels) return;
    const LevelMono* level = levels->CurrentLevel();
    // A restart loads a new object for the same number; only the number decides the look.
    if (level == _shownLevel) return;
    auto game = Singleton::Get<GameManager>();
    if (!game) return;
    // Recorded only once the game manager is found, so while there is none the same level is tried
    // again next frame.
    _shownLevel = level;
    const int number = game->CoreSaveData().LevelNumber + 1;
    if (number == _shownNumber) return;
    _shownNumber = number;
    if (auto* looks = gameObject().GetComponent<Engine::Surroundings>()) looks->ShowLevel(number);
}

}  // namespace OrvaneGame::Managers
