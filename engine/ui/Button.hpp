// A tappable widget: a press and a release on the same button raises its click list once.
#pragma once
#include "engine/core/Events.hpp"
#include "engine/ui/Selectable.hpp"

namespace Engine {
class FieldVisitor;
}  // namespace Engine

namespace Engine::UI {

class Button final : public Selectable {
public:
    static void Fields(FieldVisitor& v);   // interactable, targetGraphic, normalColor, pressedColor, disabledColor

    // Raises onClick when the button is interactable; returns whether it did. The input path calls it on a
    // completed tap; code may call it to press the button the way a player would.
    bool Click();

    void OnPointerUp(const Vector2& screenPoint, bool releasedOver) override;

    EventList<> onClick;
};

}  // namespace Engine::UI
