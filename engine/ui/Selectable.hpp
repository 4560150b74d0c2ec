// Base of the widgets a finger works (buttons, sliders): whether they respond, the graphic that shows
// their state, and the pointer calls the event system makes on them.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
}  // namespace Engine

namespace Engine::UI {

class Graphic;
class EventSystem;

class Selectable : public Component {
public:
    static void Fields(FieldVisitor& v);   // interactable, targetGraphic, normalColor, pressedColor, disabledColor

    // Responds to taps: interactable itself, active and enabled, and no enabled canvas group above it says
    // otherwise.
    bool IsInteractable() const;
    // Held down by the pointer right now.
    bool IsPressed() const { return _pressed; }

    // The graphic tinted by the state: the authored one, or the first graphic on the same object when none
    // was authored. Nullptr once an authored target was destroyed.
    Graphic* TargetGraphic() const;
    // Multiplies the target graphic's colour: normal, pressed or disabled.
    Color CurrentTint() const;
    // The same, when the canvas groups above are already known to allow (or forbid) interaction.
    Color TintWithGroups(bool groupsInteractable) const;

    // Pointer calls from the event system, in screen pixels. `releasedOver`: the pointer went up over this
    // same widget.
    virtual void OnPointerDown(const Vector2& screenPoint);
    virtual void OnDrag(const Vector2& screenPoint);
    virtual void OnPointerUp(const Vector2& screenPoint, bool releasedOver);

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

protected:
    Selectable() = default;

private:
    friend class EventSystem;
    bool _pressed = false;
};

}  // namespace Engine::UI
