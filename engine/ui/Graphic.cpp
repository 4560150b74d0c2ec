/*
 * Combines a widget's own colour with the alpha of the canvas groups around it, and reports being
 * enabled or disabled so that the shared hit-test list is rebuilt.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/content/Fields.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Raycast.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Engine::UI {

void Graphic::Fields(FieldVisitor& v) {
    v.Field("color", &Graphic::color);
    v.Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::OnEnable() { InterfaceChanged(); }
void Graphic::OnDisable() { InterfaceChanged(); }

Rect Graphic::ScreenRect() const { return RectTransform::ScreenRectOf(gameObject()); }

float Graphic::EffectiveAlpha() const { return ClampAlpha(color.a) * CanvasGroup::StateOf(gameObject()).alpha; }

// Canvas groups change only the alpha here; red, green and blue stay as set.
Color Graphic::EffectiveColor() const {
    Color c = color;
    c.a = EffectiveAlpha();
    return c;
}

}  // namespace Engine::UI
