// Which widgets lie under a point of the screen, front first: the test that keeps a tap on a button from
// also reaching the game. Points are screen pixels, origin top-left, y down.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/Rect.hpp"

namespace Engine {
class GameObject;
}  // namespace Engine

namespace Engine::UI {

class Canvas;
class Graphic;

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr;   // root canvas
    Rect screenRect;
};

// Hit tests read the interface as it stood at the first query of the frame: the list of what is drawn is
// shared by every query after it, and built again within the frame when the interface changes in a way it
// can see: a widget, canvas group or canvas shown, hidden, enabled, disabled, created or destroyed; an
// object moved to another parent; a canvas's sort order or resolution; the screen size. Code that moves,
// resizes or retargets a widget (RectTransform, scale, blocksRaycasts) and hit-tests it again in the same
// frame calls InterfaceChanged() in between; the next frame sees such changes anyway, and keeps the list of
// the frame before when none of them happened.
void InterfaceChanged();
// How many times InterfaceChanged() was called: caches built from the interface compare it.
uint64_t InterfaceChanges();

// Every graphic under the point, front first (higher canvas sort order, then later in drawing order:
// children over parents, later siblings over earlier ones). Left out: inactive or destroyed objects,
// disabled graphics, graphics with raycastTarget off, and everything under an enabled canvas group that
// does not block raycasts. Pointers stay valid until the end of the frame.
std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint);
// The front-most of those, or an empty result (graphic == nullptr).
RaycastResult RaycastFirst(const Vector2& screenPoint);
bool IsPointerOverUI(const Vector2& screenPoint);

}  // namespace Engine::UI
