// Root of an interface tree: lays its widgets out in reference pixels of a portrait 1080x1920 screen and
// maps them onto the real screen. Screen coordinates everywhere in the interface are pixels with the origin
// at the top-left corner and y growing downwards (the window system's convention); canvas coordinates are
// reference pixels with the same orientation, measured from the canvas's own top-left corner.
#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Rect.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace Engine::UI {

// How a canvas sits on the screen. The width always matches: a screen taller than the reference aspect
// gets a taller canvas (stretched widgets grow to the screen's edges); a wider one keeps the reference
// height and is centred between two empty side bars, so a portrait layout never spills off the screen.
struct CanvasMetrics {
    float scaleFactor = 0.0f;   // screen pixels per reference pixel; 0 for an empty screen
    Vector2 size{0.0f};         // the canvas in reference pixels
    Rect screenRect;            // where the canvas lies on the screen, in pixels
    bool letterboxed = false;   // side bars are left empty

    Vector2 CanvasToScreen(const Vector2& p) const { return screenRect.Min() + p * scaleFactor; }
    Rect CanvasToScreen(const Rect& r) const;
    // A point off an empty screen maps to the canvas origin.
    Vector2 ScreenToCanvas(const Vector2& p) const;

    static CanvasMetrics Compute(Vector2 referenceResolution, int screenWidth, int screenHeight);
};

class Canvas final : public Component {
public:
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;

    static void Fields(FieldVisitor& v);   // referenceResolution, sortOrder
    void OnValidate(LoadContext& ctx);

    // From the current screen size (Engine::Screen), computed on each call so a resized window is picked up.
    CanvasMetrics Metrics() const;
    float ScaleFactor() const { return Metrics().scaleFactor; }
    Vector2 Size() const { return Metrics().size; }
    Rect ScreenRect() const { return Metrics().screenRect; }

    Vector2 ReferenceResolution() const;   // the authored one, or 1080x1920 when it is unusable

    // True for a canvas with no canvas above it. A canvas nested in another one is laid out as an ordinary
    // widget of the outer canvas and its sort order has no effect.
    bool IsRootCanvas() const;
    // The outermost canvas above `obj` (itself included), or nullptr.
    static Canvas* RootCanvasOf(const GameObject& obj);
    // The metrics of `canvas`; without one, those of a default 1080x1920 canvas on the current screen.
    static CanvasMetrics MetricsFor(const Canvas* canvas);

    // Root canvases that are active and enabled in the current scene, back to front: ascending sort order,
    // then creation order.
    static std::vector<Canvas*> ActiveRootCanvases();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Vector2 referenceResolution{ReferenceWidth, ReferenceHeight};
    int sortOrder = 0;   // higher canvases are drawn over lower ones and hit first
};

}  // namespace Engine::UI
