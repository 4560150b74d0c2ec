/*
 * Registers the input binding asset and routes the input manager's four touch events to this
 * object's own handlers, which have empty bodies.
 */
#include "game/flow/bindings/InputManagerEventBindings.hpp"

#include "engine/content/Registration.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/input/InputManager.hpp"

namespace OrvaneGame::Bindings {

using OrvaneCore::InputSystemHandler::TouchEventArgs;

ORVANE_REGISTER_ASSET(InputManagerEventBindings)

void InputManagerEventBindings::BindEvents() {
    // Clearing comes before the lookup, so earlier bindings are dropped even when the input
    // manager is absent.
    ClearBindings();
    auto input = OrvaneCore::Managers::Singleton::Get<OrvaneCore::Managers::InputManager>();
    if (!input) return;
    Keep(input->OnStartTouch.Add([this](const TouchEventArgs& a) { StartTouch(a); }));
    Keep(input->OnPerformingTouch.Add([this](const TouchEventArgs& a) { PerformingTouch(a); }));
    Keep(input->OnEndTouch.Add([this](const TouchEventArgs& a) { EndTouch(a); }));
    Keep(input->OnFirstTouch.Add([this] { FirstTouch(); }));
}

}  // namespace OrvaneGame::Bindings
