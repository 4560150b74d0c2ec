/*
 * Finds the current level through the singleton registry, counts and relays slaps, and turns a
 * first tap into the start of the run. Awake settles the hit value and the pools' parent before it
 * announces the level, so whoever reacts finds them ready.
 */
#include "game/player/Level.hpp"

#include "engine/services/Input.hpp"
#include "engine/content/Registration.hpp"
#include "engine/ui/Raycast.hpp"
#include "framework/analytics/PublisherEventManager.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"

namespace OrvaneGame::InGame {

using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;

ORVANE_REGISTER_COMPONENT(Level)

void Level::Fields(Engine::FieldVisitor& v) { v.Field("handHitValue", &Level::handHitValue); }

Level* Level::Current() {
    auto level = OrvaneCore::Managers::Singleton::Get<Level>();
    // Only an entry whose object was destroyed is removed; the second lookup can then find its
    // replacement. A plain absence is returned as null.
    if (!level && level.IsDead()) {
        OrvaneCore::Managers::Singleton::Remove<Level>();
        level = OrvaneCore::Managers::Singleton::Get<Level>();
    }
    return level.Get();
}

void Level::FireOnHandHit(const Engine::Vector3& hitPos, Hand& hand) {
    // Counted before the relay, so a listener that reads the count finds this slap included.
    ++_handHitCount;
    if (OnHandHit.HasListeners()) OnHandHit.Raise(hitPos, hand);
}

void Level::Awake() {
    if (handHitValue == 0.0f) handHitValue = 1.0f;
    _giveHitEffect = true;
    _pools.SetParent(&transform());
    if (auto publisher = OrvaneCore::Managers::Singleton::Get<OrvaneCore::Managers::PublisherEventManager>()) publisher->LevelStarted();
}

void Level::Update() {
    if (!Engine::Input::PointerPressedThisFrame()) return;
    auto* handler = GameStateHandler::Instance();
    // Taps in later states are ignored, so a tap during a run or a pause cannot start it again.
    if (!handler || handler->CurrentState() != GameState::Init) return;
    // A tap on a button is the button's, not the start of a run.
    if (!Engine::UI::RaycastAll(Engine::Input::PointerPosition()).empty()) return;
    handler->ChangeGameState(GameState::InGame);
}

}  // namespace OrvaneGame::InGame
