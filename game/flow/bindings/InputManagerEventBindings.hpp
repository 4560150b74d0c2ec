// Binds the input manager's touch events at start-up. The handlers are hooks kept for games that react to
// touches directly; this game reacts through its controllers, so they do nothing.
#pragma once
#include "framework/core/BaseEventBindings.hpp"
#include "framework/input/TouchEventArgs.hpp"

namespace OrvaneGame::Bindings {

class InputManagerEventBindings : public OrvaneCore::Managers::BaseEventBindings {
public:
    void BindEvents() override;

    void StartTouch(const OrvaneCore::InputSystemHandler::TouchEventArgs&) {}
    void PerformingTouch(const OrvaneCore::InputSystemHandler::TouchEventArgs&) {}
    void EndTouch(const OrvaneCore::InputSystemHandler::TouchEventArgs&) {}
    void FirstTouch() {}
};

}  // namespace OrvaneGame::Bindings
