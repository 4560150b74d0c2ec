// What the interface shows this frame, as the renderer reads it: every visible graphic of every active
// canvas, back to front, with its screen rectangle and its final colour. Later siblings are drawn over
// earlier ones and children over their parents; canvases with a higher sort order over lower ones.
#pragma once
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Rect.hpp"

namespace Engine::UI {

class Canvas;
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

// Pointers stay valid until the end of the frame (destroyed objects are released then).
std::vector<DrawItem> BuildDrawList();
void BuildDrawList(std::vector<DrawItem>& out);   // reuses `out`'s storage

}  // namespace Engine::UI
