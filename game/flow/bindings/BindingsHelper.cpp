#include "game/flow/bindings/BindingsHelper.hpp"

#include <stdexcept>

#include "game/flow/GameManager.hpp"

namespace OrvaneGame::Bindings {

OrvaneCore::SaveSystem::CoreSaveData& BindingsHelper::GetCoreSaveData() {
    auto gm = OrvaneCore::Managers::Singleton::Get<Managers::GameManager>();
    if (!gm) throw std::runtime_error("Game Manager is not found");
    // The game manager holds its records by value, so a live game manager always has one.
    return gm->CoreSaveData();
}

}  // namespace OrvaneGame::Bindings
