// A picture of the interface as content names it: one of the image shapes (rect, rounded, circle or a named
// icon) together with the colour it is drawn in, so a table of pictures (one per hand level, say) can tell
// its entries apart by colour as well as by shape. Load it as a designer field through SpriteField.hpp.
#pragma once
#include <string>

#include "engine/core/Math.hpp"

namespace Engine::UI {

class Image;

struct Sprite {
    std::string shape = "rect";
    Color color = Color::White();

    // Shows this picture on `image`: its shape and its colour (the image's fill stays as it was).
    void ApplyTo(Image& image) const;
};

}  // namespace Engine::UI
