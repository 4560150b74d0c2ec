#include "engine/ui/EventSystem.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Raycast.hpp"
#include "engine/ui/Selectable.hpp"

namespace Engine::UI {
namespace {

Ref<Selectable>& PressedRef() {
    static Ref<Selectable> pressed;
    return pressed;
}

// The selectable a hit belongs to: the first active, enabled one on the hit object or above it.
Selectable* HandlerOf(GameObject& hit) {
    for (Transform* t = &hit.transform(); t; t = t->Parent())
        for (const auto& c : t->gameObject().Components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsActiveAndEnabled()) return s;
    return nullptr;
}

}  // namespace

Selectable* EventSystem::TakePressed() {
    Selectable* s = PressedRef().Get();
    if (s) s->_pressed = false;
    PressedRef().Reset();
    return s;
}

Selectable* EventSystem::SelectableAt(const Vector2& p) {
    RaycastResult hit = RaycastFirst(p);
    if (!hit.gameObject) return nullptr;
    Selectable* s = HandlerOf(*hit.gameObject);
    return s && s->IsInteractable() ? s : nullptr;
}

bool EventSystem::PointerDown(const Vector2& p) {
    TakePressed();   // a press whose release never came
    RaycastResult hit = RaycastFirst(p);
    if (!hit.gameObject) return false;
    Selectable* s = HandlerOf(*hit.gameObject);
    if (s && s->IsInteractable()) {
        PressedRef().Reset(s);
        s->_pressed = true;
        s->OnPointerDown(p);
    }
    return true;
}

bool EventSystem::PointerMove(const Vector2& p) {
    Selectable* s = PressedRef().Get();
    if (s && s->IsInteractable()) s->OnDrag(p);
    return IsPointerOverUI(p);
}

bool EventSystem::PointerUp(const Vector2& p) {
    RaycastResult hit = RaycastFirst(p);
    Selectable* over = hit.gameObject ? HandlerOf(*hit.gameObject) : nullptr;
    // Cleared before the widget hears of it: a click listener may press again, or tear the interface down.
    Selectable* s = TakePressed();
    if (s) s->OnPointerUp(p, s == over);
    return hit.gameObject != nullptr;
}

void EventSystem::Cancel() { TakePressed(); }

Selectable* EventSystem::Pressed() { return PressedRef().Get(); }

}  // namespace Engine::UI
