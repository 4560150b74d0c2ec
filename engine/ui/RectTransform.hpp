// The 2-D layout of an interface widget: anchors in its parent's rectangle, a pivot, a position and a size
// in reference pixels. It sits beside the object's ordinary Transform, whose scale it honours (so scale
// tweens work on widgets); the Transform's position and rotation play no part in the layout.
// Anchors and pivot are fractions of the parent's rectangle measured from its top-left corner, y down:
// (0, 0) is the top-left corner, (1, 1) the bottom-right. A positive anchoredPosition.y moves down.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Rect.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace Engine::UI {

class Canvas;
class RectTransform;

// Where one object of an interface tree lies: its own rectangle in its layout space, and the per-axis
// scale and offset from that space onto the root canvas (widgets scale but never rotate).
struct LayoutFrame {
    Rect rect;
    Vector2 scale{1.0f};
    Vector2 offset{0.0f};

    // A rectangle of this layout space in canvas pixels; a negative scale mirrors it but it stays a
    // rectangle with positive size.
    Rect ToCanvas(const Rect& r) const;
    Rect CanvasRect() const { return ToCanvas(rect); }

    // The frame of `obj`, a child of the object whose frame this is. An object without a RectTransform
    // fills its parent's rectangle.
    LayoutFrame Child(const GameObject& obj) const;
    // The same when the child's RectTransform (or its absence, nullptr) is already known.
    LayoutFrame Child(const GameObject& obj, const RectTransform* childRect) const;
    // The frame of a root canvas object of the given size.
    static LayoutFrame Root(const Vector2& canvasSize);
};

class RectTransform final : public Component {
public:
    static void Fields(FieldVisitor& v);   // anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta
    void OnValidate(LoadContext& ctx);

    // The rectangle the anchors, pivot, position and size give inside `parent` (scale not applied).
    Rect LocalRect(const Rect& parent) const;
    // Where the widget lies in its root canvas, in reference pixels, and on the screen, in pixels.
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    // The outermost canvas above the widget, or nullptr: a widget outside every canvas is laid out
    // against a default 1080x1920 canvas on the current screen.
    Canvas* RootCanvas() const;

    // Fill the parent's rectangle exactly.
    void Stretch();

    // Added, removed, shown or hidden: hit tests of this frame see the new layout at once.
    void OnEnable() override;
    void OnDisable() override;

    // The layout of any object of an interface tree (with or without a RectTransform of its own).
    static LayoutFrame FrameOf(const GameObject& obj);
    static Rect ScreenRectOf(const GameObject& obj);

    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 anchoredPosition{0.0f};   // pivot relative to the anchor point (or the anchors' box)
    Vector2 sizeDelta{100.0f};        // size, beyond the anchors' box when the anchors are apart
};

}  // namespace Engine::UI
