// What the interface shows this frame, as the renderer reads it: every visible graphic of every active
// canvas, back to front, with its screen rectangle and its final colour. Later siblings are drawn over
// earlier ones and children over their parents; canvases with a higher sort order over lower ones.
#pragma once
#include <array>
#include <cstdint>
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

// What a draw list's hit-test places and flags were made from: every object on the way to a graphic a tap
// can hit (still there and shown, with the same parent, place among its siblings, number of children, scale
// and layout), the blocksRaycasts of every canvas group it applied, those above a canvas included, and the
// raycastTarget of every shown graphic that taps go through. A hit test that keeps one list while nothing
// changes asks it each frame instead of walking the interface again. What taps cannot reach is not watched:
// colours, fills and texts, and where see-through widgets (flying coins, a progress fill) and the objects
// holding only them lie; of those only the tree is compared, and only after objects changed parents, since
// a widget moved in under one changes it. Widgets shown, hidden, created or destroyed are told by
// InterfaceChanged() instead: the watch is asked only while that was not called, as it reads the layouts
// and groups through their addresses.
class LayoutWatch {
public:
    static constexpr size_t kRoot = static_cast<size_t>(-1);

    // True when every watched value is as it was, so every item a tap can hit lies where the list says.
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
        bool hittable = true;                  // a tap can hit a graphic on it or below it
    };
    struct Flag {
        const bool* field;
        bool value;
    };
    std::vector<Node> _nodes;    // on the way to a graphic a tap can hit
    std::vector<Node> _others;   // the rest: only their place in the tree is compared
    std::vector<Flag> _flags;
    mutable uint64_t _parents = 0;   // Scene::ParentChanges() when the tree of _others was last known as walked
    bool _usable = true;
};

// Pointers stay valid until the end of the frame (destroyed objects are released then).
std::vector<DrawItem> BuildDrawList();
void BuildDrawList(std::vector<DrawItem>& out);   // reuses `out`'s storage
// The same, noting in `watch` what the list was made from (nullptr: nothing is noted).
void BuildDrawList(std::vector<DrawItem>& out, LayoutWatch* watch);

}  // namespace Engine::UI
