// The size of the screen (window or headless target) in pixels. Portrait 540x960 unless the front-end says
// otherwise.
#pragma once

namespace Engine {

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);   // sizes below 1 are ignored
};

}  // namespace Engine
