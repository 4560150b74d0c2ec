// What the one frame loop needs from where the game is shown: a window (events, real time, a picture every
// frame) or nothing at all (a fixed frame time, pictures only when a screenshot is due).
#pragma once

namespace Engine {
class Runtime;
}
namespace Render {
class FrameRenderer;
}

namespace App {

class Frontend {
public:
    virtual ~Frontend() = default;

    virtual bool IsWindow() const = 0;
    // Passes window events on to the game; false once the player closed the window.
    virtual bool PumpEvents(Engine::Runtime& runtime) = 0;
    // Seconds the coming frame advances (waiting first when a window runs ahead of its frame rate).
    virtual float FrameTime() = 0;
    // Where to draw this frame, or nullptr when it need not be drawn. `pictureWanted`: a screenshot will be
    // taken of it, so a headless front-end must draw it too.
    virtual Render::FrameRenderer* BeginDraw(bool pictureWanted) = 0;
    // Shows what was drawn (a window presents it).
    virtual void EndDraw() = 0;
    // The developer's overlay is switched on.
    virtual bool OverlayOn() const { return false; }
    // Reads window events while a message is shown after the game stopped: true once the player closed
    // the window, or, when `byInput`, tapped, clicked or pressed a key. Without a window there is nobody to
    // dismiss it.
    virtual bool Dismissed(bool /*byInput*/) { return true; }
};

}  // namespace App
