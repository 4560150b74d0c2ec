/*
 * Prepares the game around a level change by answering three events of the level manager. The
 * handler before a load drops the old level, restores the saved score and clears what belonged to
 * that level; the handler after it shows the in-game interface and asks the game manager for the
 * fade-out. A destroyed level sends the game state to Init. Target managers are looked up when an
 * event fires, so an absent one skips its own step.
 */
#include "game/flow/bindings/LevelManagerEventBindings.hpp"

#include "engine/content/Registration.hpp"
#include "engine/tween/Tweens.hpp"
#include "framework/analytics/PublisherEventManager.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/ReactiveMessageHelper.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "framework/input/InputManager.hpp"
#include "framework/presentation/audio/AudioManager.hpp"
#include "framework/presentation/ui/UIManager.hpp"
#include "game/doors/HandLevelXpManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "game/flow/bindings/BindingsHelper.hpp"
#include "game/player/Level.hpp"

namespace OrvaneGame::Bindings {

using OrvaneCore::Helpers::ToDisplayText;
using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneCore::Managers::Singleton;
namespace M = OrvaneCore::Managers;

ORVANE_REGISTER_ASSET(LevelManagerEventBindings)

void LevelManagerEventBindings::BindEvents() {
    ClearBindings();
    auto lm = Singleton::Get<Managers::LevelManager>();
    if (!lm) return;
    Keep(lm->OnBeforeLevelLoad.Add([this] { BeforeLevelLoad(); }));
    Keep(lm->OnAfterLevelLoad.Add([this] { AfterLevelLoad(); }));
    Keep(lm->OnDestroyedLevel.Add([this] { DestroyedLevel(); }));
}

void LevelManagerEventBindings::BeforeLevelLoad() {
    Singleton::Remove<InGame::Level>();
    if (auto publisher = Singleton::Get<M::PublisherEventManager>()) publisher->LevelLoading();
    if (auto xp = Singleton::Get<Game::Scripts::InGame::HandLevelSystem::HandLevelXpManager>()) xp->ResetLevelXp();
    // The level text is one higher than the saved number: a LevelNumber of 0 is shown as 1.
    if (auto ui = Singleton::Get<M::UIManager>())
        ui->SetLevelText(ToDisplayText(BindingsHelper::GetCoreSaveData().LevelNumber + 1));
    {
        // This text takes the live score as it stands here, before SetScore below puts the saved
        // one back.
        auto ui = Singleton::Get<M::UIManager>();
        auto score = Singleton::Get<Managers::ScoreManager>();
        if (ui && score && score->GameScore()) ui->SetGameScoreText(ToDisplayText(score->GameScore()->Value()));
    }
    if (auto score = Singleton::Get<Managers::ScoreManager>()) {
        score->SetScore(BindingsHelper::GetCoreSaveData().Score);
        score->ResetLevelScore();
    }
    ReactiveSystem::ReactiveMessageHelper::DisposeLevelSubscriptions();
    OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll();
    Engine::Tweens::Get().KillAll(false);
}

void LevelManagerEventBindings::AfterLevelLoad() {
    // The result is dropped: the call is made only for the lookup, after BeforeLevelLoad removed
    // the previous level's entry.
    Singleton::Get<InGame::Level>();
    if (auto audio = Singleton::Get<M::AudioManager>()) audio->ResetPitch();
    if (auto ui = Singleton::Get<M::UIManager>()) {
        ui->ShowInGameUI();
        // The drag hint teaches steering on the tutorial levels and keeps out of the way after them.
        auto lm = Singleton::Get<Managers::LevelManager>();
        // Without a level manager the status passed is false, so the tutorial hint is switched off
        // rather than left as it was.
        ui->SetTutorialStatus(lm && lm->IsTutorialLevel());
    }
    if (auto gm = Singleton::Get<Managers::GameManager>()) gm->LevelLoadFadeOut();
    if (auto input = Singleton::Get<M::InputManager>()) input->SetFirstTouchEnabled(false);
}

void LevelManagerEventBindings::DestroyedLevel() {
    if (auto* handler = GameStateHandler::Instance()) handler->ChangeGameState(GameState::Init);
}

}  // namespace OrvaneGame::Bindings
