// What the interface shows this frame, as the renderer reads it: every visible graphic of every active
// canvas, back to front, with its screen rectangle and its final colour. Later siblings are drawn over
// earlier ones and children over their parents; canvases with a higher sort order over lower ones.
#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Rect.hpp"

namespace Engine {
class Transform;
}  // namespace Engine

namespace Engine::UI {

class Canvas;
class RectTransform;
class Graphic;
class Image;
class Text;

struct DrawItem {
    Graphic* graphic = nullptr;
    Image* image = nullptr;         // set when the graphic is an image
    Text* text = nullptr;           // set when the graphic is a text
    Canvas* canvas = nullptr;       // its root canvas
    Rect screenRect;                // pixels, origin top-left, y down
    Rect canvasScreenRect;          // the canvas's own rectangle on the screen (side bars lie outside it)
    float scaleFactor = 1.0f;       // screen pixels per reference pixel (font sizes, corner radii)
    // The graphic's colour times the tint of the button or slider it shows, with the alpha multiplied by
    // every enabled canvas group above it.
    Color color;
    GroupState group;               // what the canvas groups above it add up to
};

// What a draw list's places and hit-test flags were made from: every object it walked (still there, with
// the same parent, place among its siblings, number of children, scale and layout) and the blocksRaycasts
// of every canvas group it applied, those above a canvas included. A hit test that keeps one list while
// nothing changes asks it each frame instead of walking the interface again (colours, fills and texts,
// which hit tests do not read, are not watched). Widgets shown, hidden, created or destroyed are told by
// InterfaceChanged() instead: the watch is asked only while that was not called, as it reads the layouts
// and groups through their addresses.
class LayoutWatch {
public:
    static constexpr size_t kRoot = static_cast<size_t>(-1);

    // True when every watched value is as it was, so every item lies where the list says.
    bool Unchanged() const;
    void Clear();

private:
    friend class DrawListWalker;
    friend void BuildDrawList(std::vector<DrawItem>& out, LayoutWatch* watch);
    struct Node {
        Ref<const Transform> transform;
        const Transform* parent;
        size_t index;                          // among the parent's children; kRoot for a canvas
        size_t children;
        Vector3 scale;
        const RectTransform* rect;             // nullptr for an object without one
        std::array<Vector2, 5> layout;         // anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta
    };
    struct Flag {
        const bool* field;
        bool value;
    };
    std::vector<Node> _nodes;
    std::vector<Flag> _flags;
    bool _usable = true;
};

// Pointers stay valid until the end of the frame (destroyed objects are released then).
std::vector<DrawItem> BuildDrawList();
void BuildDrawList(std::vector<DrawItem>& out);   // reuses `out`'s storage
// The same, noting in `watch` what the list was made from (nullptr: nothing is noted).
void BuildDrawList(std::vector<DrawItem>& out, LayoutWatch* watch);

}  // namespace Engine::UI
