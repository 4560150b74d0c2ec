#include "engine/ui/Button.hpp"

#include "engine/content/Registration.hpp"

namespace Engine::UI {

void Button::Fields(FieldVisitor& v) { Selectable::Fields(v); }

bool Button::Click() {
    if (!IsInteractable()) return false;
    // A listener may destroy this button; the list raises from its own snapshot and nothing here runs after.
    onClick.Raise();
    return true;
}

void Button::OnPointerUp(const Vector2&, bool releasedOver) {
    if (releasedOver) Click();
}

}  // namespace Engine::UI

ORVANE_REGISTER_COMPONENT(Engine::UI::Button)
