/*
 * Decides whether a widget responds and which colour its graphic is multiplied by, from its own
 * switch, its active state and the canvas groups above it.
 */
#include "engine/ui/Selectable.hpp"

#include "engine/content/Fields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"

namespace Engine::UI {

void Selectable::Fields(FieldVisitor& v) {
    v.Field("interactable", &Selectable::interactable);
    v.Field("targetGraphic", &Selectable::targetGraphic);
    v.Field("normalColor", &Selectable::normalColor);
    v.Field("pressedColor", &Selectable::pressedColor);
    v.Field("disabledColor", &Selectable::disabledColor);
}

// IsAlive is tested before the group lookup, which needs the game object.
bool Selectable::IsInteractable() const {
    return interactable && IsAlive() && IsActiveAndEnabled() && CanvasGroup::StateOf(gameObject()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (!targetGraphic.IsEmpty()) return targetGraphic.Get();
    return IsAlive() ? gameObject().GetComponent<Graphic>() : nullptr;
}

Color Selectable::CurrentTint() const {
    return TintWithGroups(IsAlive() && CanvasGroup::StateOf(gameObject()).interactable);
}

// Disabled wins over pressed, so a widget switched off while held shows disabledColor.
Color Selectable::TintWithGroups(bool groupsInteractable) const {
    if (!(interactable && groupsInteractable && IsActiveAndEnabled())) return disabledColor;
    return _pressed ? pressedColor : normalColor;
}

// Empty defaults let a widget override just the calls it needs; Slider leaves the release one
// alone.
void Selectable::OnPointerDown(const Vector2&) {}
void Selectable::OnDrag(const Vector2&) {}
void Selectable::OnPointerUp(const Vector2&, bool) {}

}  // namespace Engine::UI
