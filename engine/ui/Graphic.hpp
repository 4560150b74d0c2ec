// Base of the widgets that draw something (images, texts): a colour, and whether taps stop on it.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Rect.hpp"

namespace Engine {
class FieldVisitor;
}  // namespace Engine

namespace Engine::UI {

class Graphic : public Component {
public:
    static void Fields(FieldVisitor& v);   // color, raycastTarget

    // Where it lies on the screen, in pixels (origin top-left, y down).
    Rect ScreenRect() const;
    // The colour's alpha times the alpha of every enabled canvas group above it: what the renderer blends with.
    float EffectiveAlpha() const;
    Color EffectiveColor() const;

    // Shown, hidden, created or destroyed: hit tests of this frame see it at once.
    void OnEnable() override;
    void OnDisable() override;

    Color color = Color::White();
    bool raycastTarget = true;   // false: taps go through it to whatever lies behind

protected:
    Graphic() = default;
};

}  // namespace Engine::UI
