/*
 * Turns the figure's z position into a fill share between two points measured once per pair of
 * level and player. When either changes, LateUpdate stores where the road starts and ends; later
 * frames only relate the current position to that stretch. The game state decides whether the bar
 * object is shown, and the image is written only in frames where the run counts as running.
 */
#include "game/levelend/RunProgressBar.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "game/levelend/LevelEndStarter.hpp"
#include "game/player/Level.hpp"
#include "game/player/PlayerManager.hpp"

namespace OrvaneGame::LevelEnd {

ORVANE_REGISTER_COMPONENT(RunProgressBar)

using OrvaneCore::Managers::GameState;

void RunProgressBar::Fields(Engine::FieldVisitor& v) {
    v.Field("bar", &RunProgressBar::bar);
    v.Field("fill", &RunProgressBar::fill);
}

void RunProgressBar::OnValidate(Engine::LoadContext& ctx) {
    if (!bar.Get()) ctx.Error("bar is not set: the progress bar needs the object it shows and hides");
    else if (bar.Get() == &gameObject()) ctx.Error("bar must be a child: hiding the bar's own object would stop it");
    if (!fill.Get()) ctx.Error("fill is not set: the progress bar needs the image it fills");
}

void RunProgressBar::LateUpdate() {
    InGame::Level* level = InGame::Level::Current();
    Player::PlayerManager* player = Player::PlayerManager::Instance();
    // A new level (or a new figure): measure its road once, from where the figure stands before the run.
    if (level != _level.Get() || player != _player.Get()) {
        _level = level;
        _player = player;
        _progress = 0.0f;
        _hasEnd = false;
        // With one of the two absent, _hasEnd stays false and the bar stays hidden. Its later
        // arrival differs from the stored pair and starts the measuring again.
        if (level && player) {
            _startZ = player->transform().Position().z;
            if (const auto* end = level->gameObject().GetComponentInChildren<LevelEndStarter>(true)) {
                _endZ = end->transform().Position().z;
                // An end at or behind the start counts as no end, which keeps the division below
                // away from a zero or negative length.
                _hasEnd = _endZ > _startZ;
            }
        }
    }
    const auto* handler = OrvaneCore::Managers::GameStateHandler::Instance();
    const GameState state = handler ? handler->CurrentState() : GameState::Init;
    const bool running = _hasEnd && player && (state == GameState::InGame || state == GameState::Paused);
    if (running) {
        // From start 5 to end 105, a figure at z 30 gives 25 / 100 = 0.25.
        const float t = (player->transform().Position().z - _startZ) / (_endZ - _startZ);
        _progress = Engine::Math::Clamp01(t);
        if (Engine::UI::Image* image = fill.Get()) image->fillAmount = _progress;
    }
    if (Engine::GameObject* b = bar.Get(); b && b->ActiveSelf() != running) b->SetActive(running);
}

}  // namespace OrvaneGame::LevelEnd
