// A value between a minimum and a maximum that a finger sets by pressing or dragging along the widget.
// It keeps an optional fill rectangle and handle rectangle in step with the value, by their anchors.
#pragma once
#include "engine/content/EnumNames.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Selectable.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace Engine::UI {

class RectTransform;

// Where the minimum lies: LeftToRight has it at the left edge, TopToBottom at the top edge.
enum class SliderDirection { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

class Slider final : public Selectable {
public:
    // interactable, targetGraphic, normalColor, pressedColor, disabledColor, minValue, maxValue, value,
    // wholeNumbers, direction, fillRect, handleRect
    static void Fields(FieldVisitor& v);
    void OnValidate(LoadContext& ctx);
    void Awake() override;

    float Value() const { return value; }
    // Clamps (and rounds, for whole numbers) and raises onValueChanged when the value really changed.
    // A value that is not a number is refused with a warning.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range; 0 when the range is empty.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    // Changing the range or rounding re-clamps the value (and notifies if it moved).
    void SetRange(float minimum, float maximum);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool whole);
    SliderDirection Direction() const { return direction; }
    void SetDirection(SliderDirection d);

    // The value the point stands for along the slider's rectangle on the screen.
    void SetValueFromScreenPoint(const Vector2& screenPoint);

    void OnPointerDown(const Vector2& screenPoint) override;
    void OnDrag(const Vector2& screenPoint) override;

    EventList<float> onValueChanged;
    Ref<RectTransform> fillRect;     // anchored from the minimum's edge to the value
    Ref<RectTransform> handleRect;   // anchored at the value

private:
    void Set(float v, bool notify);
    float Tidy(float v) const;
    void UpdateVisuals();

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
};

}  // namespace Engine::UI

ORVANE_ENUM_NAMES(Engine::UI::SliderDirection, {Engine::UI::SliderDirection::LeftToRight, "LeftToRight"},
                  {Engine::UI::SliderDirection::RightToLeft, "RightToLeft"},
                  {Engine::UI::SliderDirection::TopToBottom, "TopToBottom"},
                  {Engine::UI::SliderDirection::BottomToTop, "BottomToTop"})
