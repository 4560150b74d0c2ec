/*
 * Registers the score binding asset and subscribes empty handlers to the score manager's two
 * change events.
 */
#include "game/flow/bindings/ScoreManagerEventBindings.hpp"

#include "engine/content/Registration.hpp"
#include "framework/core/Singleton.hpp"
#include "game/flow/ScoreManager.hpp"

namespace OrvaneGame::Bindings {

ORVANE_REGISTER_ASSET(ScoreManagerEventBindings)

void ScoreManagerEventBindings::BindEvents() {
    // Earlier bindings are dropped first, so they go even when the score manager is absent.
    ClearBindings();
    auto score = OrvaneCore::Managers::Singleton::Get<Managers::ScoreManager>();
    if (!score) return;
    Keep(score->OnScoreIncreased.Add([] {}));
    Keep(score->OnScoreDecreased.Add([] {}));
}

}  // namespace OrvaneGame::Bindings
