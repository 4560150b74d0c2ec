#include "app/LevelEndReporter.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/services/Memory.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/arms/Arm.hpp"
#include "game/arms/PlayerArmManager.hpp"
#include "game/doors/HandLevelXpManager.hpp"
#include "game/levelend/LevelEndTypeBase.hpp"
#include "game/player/Level.hpp"
#include "game/upgrades/UpgradeData.hpp"
#include "game/upgrades/UpgradeManager.hpp"
#include "framework/core/Singleton.hpp"
#include "game/player/PlayerManager.hpp"

namespace App {

using OrvaneCore::Managers::Singleton;

void LevelEndReporter::Track() {
    auto gm = Singleton::Get<OrvaneGame::Managers::GameManager>();
    auto lm = Singleton::Get<OrvaneGame::Managers::LevelManager>();
    auto* states = OrvaneCore::Managers::GameStateHandler::Instance();
    if (gm.Get() == _gm.Get() && lm.Get() == _lm.Get() && states == _states.Get()) return;
    _connections.DisconnectAll();
    _gm = gm;
    _lm = lm;
    _states = states;
    if (!gm || !lm || !states) return;
    // What the player sees while a level is played is taken when it loads.
    auto remember = [this] {
        if (auto* g = _gm.Get()) _levelNumber = g->CoreSaveData().LevelNumber + 1;
        if (auto* l = _lm.Get()) {
            _levelIndex = l->CurrentLevelIndex();
            _random = l->IsRandom();
        }
        _runStart = -1.0;
        _moneyAtStart = Money();
    };
    remember();
    _connections.Add(lm->OnAfterLevelLoad.Add(remember));
    _connections.Add(states->OnGameStateChanged.Add([this](OrvaneCore::Managers::GameState s) {
        // The first tap is seen in the frame (or step) that follows it, so the run began where that one began.
        if (s == OrvaneCore::Managers::GameState::InGame && _runStart < 0.0) {
            _runStart = Engine::Time::CurrentTime() - Engine::Time::DeltaTime();
            // What was spent on the start screen is not part of what the run earns.
            _moneyAtStart = Money();
        }
    }));
    _connections.Add(gm->OnLevelWinStarted.Add([this] { _won = true; }));
    _connections.Add(gm->OnLevelFailStarted.Add([this] { _won = false; }));
    _connections.Add(gm->OnLevelComplete.Add([this] { Report(); }));
}

float LevelEndReporter::Money() {
    auto gm = Singleton::Get<OrvaneGame::Managers::GameManager>();
    return gm && gm->gameScore ? gm->gameScore->Value() : 0.0f;
}

void LevelEndReporter::AddRunFields(nlohmann::ordered_json& line) {
    size_t arms = 0;
    // The hand level of every arm in wheel order: hand doors raise some arms above the rest.
    nlohmann::ordered_json armLevels = nlohmann::ordered_json::array();
    if (auto* player = OrvaneGame::Player::PlayerManager::Instance())
        if (auto* ring = player->playerArmManager.Get())
            for (const auto& arm : ring->currentArms)
                if (arm) {
                    ++arms;
                    armLevels.push_back(arm->Level());
                }
    line["arms"] = arms;
    line["arm_levels"] = armLevels;
    auto* level = OrvaneGame::InGame::Level::Current();
    line["slaps"] = level ? level->HandHitCount() : 0;
    auto xp = Singleton::Get<Game::Scripts::InGame::HandLevelSystem::HandLevelXpManager>();
    line["hand_level"] = xp ? xp->CurrentHandLevel() : 0;
    // Thousandths are enough, and spare the reader a float's binary tail.
    line["hand_xp"] = xp ? std::round(static_cast<double>(xp->CurrentXp()) * 1000.0) / 1000.0 : 0.0;
}

void LevelEndReporter::AddUpgradeLevels(nlohmann::ordered_json& line) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::object();
    if (auto upgrades = OrvaneCore::Managers::Singleton::Get<OrvaneGame::InGame::UpgradeSystem::UpgradeManager>())
        for (const auto& authored : upgrades->upgradeList)
            if (authored)
                if (const auto* copy = upgrades->GetUpgradeData(authored->UpgradeName()))
                    levels[copy->UpgradeName()] = copy->UpgradeLevel();
    line["upgrades"] = std::move(levels);
}

void LevelEndReporter::AddMemoryFields(nlohmann::ordered_json& line) {
    const Engine::Memory::Usage usage = Engine::Memory::Current();
    auto kb = [](int64_t bytes) { return bytes < 0 ? int64_t{-1} : bytes / 1024; };
    line["resident_kb"] = kb(usage.residentBytes);
    line["heap_live_kb"] = kb(usage.liveHeapBytes);
    line["heap_held_kb"] = kb(usage.heldHeapBytes);
}

void LevelEndReporter::Report() {
    nlohmann::ordered_json line;
    line["event"] = "level_end";
    line["result"] = _won ? "won" : "failed";
    line["level_number"] = _levelNumber;
    line["level_index"] = _levelIndex;
    const float money = Money();
    line["money"] = money;
    // A level ended before any run (a cheat in the waiting state) took no time; milliseconds are enough.
    const double seconds = _runStart < 0.0 ? 0.0 : Engine::Time::CurrentTime() - _runStart;
    line["time"] = std::round(seconds * 1000.0) / 1000.0;
    // Where the figure was when the level ended.
    if (auto at = OrvaneGame::Player::PlayerManager::LiveFigurePosition()) {
        line["player_x"] = at->x;
        line["player_z"] = at->z;
    }
    AddRunFields(line);
    const auto* section = OrvaneGame::LevelEnd::LevelEndTypeBase::Current();
    line["columns"] = section ? section->BrokenColumns() : 0;
    line["bonus_money"] = section ? section->BonusMoney() : 0.0f;
    // Whether the level came from the random pool (then level_index is an index into the pool).
    line["random"] = _random;
    line["money_earned"] = money - _moneyAtStart;
    AddUpgradeLevels(line);
    AddMemoryFields(line);
    _summary.Line(line);
    ++_levelEnds;
}

}  // namespace App
