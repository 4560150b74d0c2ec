/*
 * Turns presses, drags and calls from code into a value within a range, and moves the fill and
 * handle to match. After loading, value is written only by Set, which tidies and stores it,
 * refreshes the anchors and then raises the event. A screen point becomes a fraction and then a
 * value; UpdateVisuals goes the other way, from value to fraction to anchors.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Engine::UI {

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("minValue", &Slider::minValue);
    v.Field("maxValue", &Slider::maxValue);
    v.Field("value", &Slider::value);
    v.Field("wholeNumbers", &Slider::wholeNumbers);
    v.Field("direction", &Slider::direction);
    v.Field("fillRect", &Slider::fillRect);
    v.Field("handleRect", &Slider::handleRect);
}

// Finiteness is tested first because a NaN bound would pass the comparison below. A value outside
// the range is no error, as Awake clamps it.
void Slider::OnValidate(LoadContext& ctx) {
    if (!std::isfinite(minValue) || !std::isfinite(maxValue) || !std::isfinite(value))
        ctx.Error("minValue, maxValue and value must be finite numbers");
    else if (maxValue < minValue)
        ctx.Error("maxValue must not be below minValue");
}

void Slider::Awake() {
    // Authored values may sit outside the range; show the tidy value without telling anyone.
    Set(value, false);
}

float Slider::Tidy(float v) const {
    // A range authored the wrong way round still clamps to the numbers between its ends.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return v;
    v = std::clamp(v, lo, hi);
    // With a range of 0.4 to 2.6 the whole limits are 1 and 2, so 2.6 rounds to 3 and comes back
    // to 2. The inner max keeps the limits in the order std::clamp requires when no whole number
    // lies in the range.
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::max(std::ceil(lo), std::floor(hi)));
    return v;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) {
        Log::Warning("Slider '" + (IsAlive() ? gameObject().Name() : std::string("?")) + "': value is not a number");
        return;
    }
    const float tidy = Tidy(v);
    const bool changed = tidy != value;
    value = tidy;
    // Runs even for an unchanged value, since SetRange may have moved its place in the range, and
    // before the event, so listeners find the anchors up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
    // The difference of two finite ends can overflow to infinity, which also gives 0. A reversed
    // range works: from 10 to 0, a value of 2.5 gives 0.75.
    if (!(maxValue != minValue) || !std::isfinite(maxValue - minValue)) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    if (std::isnan(fraction)) {
        Set(fraction, true);   // refused with the usual warning
        return;
    }
    Set(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f), true);
}

void Slider::SetRange(float minimum, float maximum) {
    minValue = minimum;
    maxValue = maximum;
    Set(value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    Set(value, true);
}

void Slider::SetDirection(SliderDirection d) {
    direction = d;
    UpdateVisuals();
}

void Slider::SetValueFromScreenPoint(const Vector2& p) {
    const Rect r = RectTransform::ScreenRectOf(gameObject());
    float along = 0.0f;
    switch (direction) {
        case SliderDirection::LeftToRight: along = r.width > 0 ? (p.x - r.x) / r.width : 0.0f; break;
        case SliderDirection::RightToLeft: along = r.width > 0 ? (r.XMax() - p.x) / r.width : 0.0f; break;
        case SliderDirection::TopToBottom: along = r.height > 0 ? (p.y - r.y) / r.height : 0.0f; break;
        case SliderDirection::BottomToTop: along = r.height > 0 ? (r.YMax() - p.y) / r.height : 0.0f; break;
    }
    if (!std::isfinite(along)) return;
    SetNormalizedValue(along);
}

void Slider::OnPointerDown(const Vector2& p) { SetValueFromScreenPoint(p); }
void Slider::OnDrag(const Vector2& p) { SetValueFromScreenPoint(p); }

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
    const int axis = horizontal ? 0 : 1;
    // At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. Anchors on the other axis are
    // left alone.
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin[axis] = reversed ? 1.0f - n : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : n;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - n : n;
    }
}

}  // namespace Engine::UI

ORVANE_REGISTER_COMPONENT(Engine::UI::Slider)
