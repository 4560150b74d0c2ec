// Turns the primary pointer into widget actions: a press and a release on the same interactable button
// click it once; a press on a slider sets it and dragging moves it. It does not care where the pointer
// comes from: the input module (window, bot or script) calls PointerDown / PointerMove / PointerUp with
// screen pixels (origin top-left, y down).
// Only the front-most widget under the point counts: a tap on a panel does not reach a button behind it,
// and a button that is not interactable swallows the tap without clicking.
#pragma once
#include "engine/core/Math.hpp"

namespace Engine::UI {

class Selectable;

class EventSystem {
public:
    // Each returns whether the point is over the interface, so the caller can keep the touch from the game.
    static bool PointerDown(const Vector2& screenPoint);
    static bool PointerMove(const Vector2& screenPoint);
    static bool PointerUp(const Vector2& screenPoint);
    // Forgets a press without clicking (focus lost, touch cancelled, level unloaded).
    static void Cancel();

    // The widget held down right now, or nullptr (also once it was destroyed).
    static Selectable* Pressed();
    // The selectable that would take a tap at the point: the nearest one at or above the front-most graphic
    // there, or nullptr (nothing there, or it does not respond).
    static Selectable* SelectableAt(const Vector2& screenPoint);

private:
    static Selectable* TakePressed();
};

inline bool PointerDown(const Vector2& screenPoint) { return EventSystem::PointerDown(screenPoint); }
inline bool PointerMove(const Vector2& screenPoint) { return EventSystem::PointerMove(screenPoint); }
inline bool PointerUp(const Vector2& screenPoint) { return EventSystem::PointerUp(screenPoint); }

}  // namespace Engine::UI
