// Hooks on the score manager's increase and decrease events, kept for games that react to score changes;
// this game's handlers do nothing.
#pragma once
#include "framework/core/BaseEventBindings.hpp"

namespace OrvaneGame::Bindings {

class ScoreManagerEventBindings : public OrvaneCore::Managers::BaseEventBindings {
public:
    void BindEvents() override;
};

}  // namespace OrvaneGame::Bindings
