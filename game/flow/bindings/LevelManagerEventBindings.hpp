// Binds the level manager's events at start-up: what is cleared before a level loads (the old level, texts,
// score, level-scoped subscriptions, tracked objects, tweens), the state reset when the old level is gone,
// and what is shown once the new one exists.
#pragma once
#include "framework/core/BaseEventBindings.hpp"

namespace OrvaneGame::Bindings {

class LevelManagerEventBindings : public OrvaneCore::Managers::BaseEventBindings {
public:
    void BindEvents() override;
    void BeforeLevelLoad();
    void AfterLevelLoad();
    void DestroyedLevel();
};

}  // namespace OrvaneGame::Bindings
