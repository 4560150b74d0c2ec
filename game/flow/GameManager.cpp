#include "game/flow/GameManager.hpp"

#include "engine/Registration.hpp"
#include "framework/core/ManagerConstructor.hpp"

namespace OrvaneGame::Managers {

ORVANE_REGISTER_COMPONENT(GameManager)

namespace {
// The framework's bootstrap reaches the game manager through this, so the framework never names game types.
const bool kRaiserInstalled = [] {
    OrvaneCore::Managers::ManagerConstructor::SetGameInitializedRaiser([] {
        auto gm = OrvaneCore::Managers::Singleton::Get<GameManager>();
        if (!gm) return false;
        gm->OnGameInitialized.Raise();
        return true;
    });
    return true;
}();
}  // namespace

void GameManager::Construct() { MakeSingleton<GameManager>(); }

void GameManager::OnDisable() { OnGameInitialized.RemoveAllListeners(); }

}  // namespace OrvaneGame::Managers
