#include "game/doors/HandLevelXpManager.hpp"

#include <algorithm>

#include "engine/content/Registration.hpp"

namespace Game::Scripts::InGame::HandLevelSystem {

ORVANE_REGISTER_COMPONENT(HandLevelXpManager)

void HandLevelXpManager::Fields(Engine::FieldVisitor&) {}

void HandLevelXpManager::Construct() { MakeSingleton<HandLevelXpManager>(); }

void HandLevelXpManager::AddXp(float xp, bool) { _currentIncreaseXp += xp; }

void HandLevelXpManager::RemoveXp(float xp) { _currentIncreaseXp = std::max(0.0f, _currentIncreaseXp - xp); }

void HandLevelXpManager::ResetLevelXp() {}

}  // namespace Game::Scripts::InGame::HandLevelSystem
