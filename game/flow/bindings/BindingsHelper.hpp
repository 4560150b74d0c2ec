// What every binding step shares: the core save record, through the game manager.
#pragma once
#include "framework/save/CoreSaveData.hpp"

namespace OrvaneGame::Bindings {

class BindingsHelper {
public:
    // Throws std::runtime_error("Game Manager is not found") when there is no game manager.
    static OrvaneCore::SaveSystem::CoreSaveData& GetCoreSaveData();
};

}  // namespace OrvaneGame::Bindings
