// Taps reach the interface: the primary pointer's presses, moves and releases go to the event system, at the
// start of the frame, before any game code reads the same touch.
#include "engine/services/Input.hpp"
#include "engine/ui/EventSystem.hpp"

namespace Engine::UI {
namespace {

const bool kBridged = [] {
    Input::OnFingerDown().Add([](const Touch& t) {
        if (t.primary) EventSystem::PointerDown(t.position);
    }).Release();
    Input::OnFingerMove().Add([](const Touch& t) {
        if (t.primary) EventSystem::PointerMove(t.position);
    }).Release();
    Input::OnFingerUp().Add([](const Touch& t) {
        if (!t.primary) return;
        if (t.phase == TouchPhase::Canceled) EventSystem::Cancel();
        else EventSystem::PointerUp(t.position);
    }).Release();
    return true;
}();

}  // namespace
}  // namespace Engine::UI
