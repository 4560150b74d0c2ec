// Finger input: the window front-end (SDL touch; the mouse as finger 0), bots and scripts queue finger
// events; at the start of each frame the queue is applied in order and announced. A finger that is held
// without moving during a frame is announced once per frame as stationary. The primary pointer (finger 0,
// or the first finger down) answers pressed / held / released questions for the frame.
#pragma once
#include <vector>

#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};       // screen pixels, origin top-left, y down
    Vector2 deltaPosition{0.0f};  // since the finger's previous event
    TouchPhase phase = TouchPhase::Began;
    double time = 0.0;            // unscaled seconds
    int activeCount = 0;          // fingers down after this event
    bool primary = false;         // the finger the pointer follows (the first one down)
};

class Input {
public:
    // ---- feeding ----
    static void FingerDown(int fingerId, Vector2 position);
    static void FingerMove(int fingerId, Vector2 position);
    static void FingerUp(int fingerId, Vector2 position);
    static void CancelAll();   // focus loss: every held finger ends as canceled
    // While the game has no focus it hears no fingers: downs, moves and lifts fed meanwhile are dropped
    // (a cancel still goes through). Reset ends it.
    static void SetPaused(bool paused);
    static bool Paused();

    // ---- the frame ----
    // Applies the queued events and raises the events below; the runtime's Input phase calls it.
    static void ProcessFrame();
    static void Reset();       // forget every finger and queued event (tests, scene tools)

    // ---- questions ----
    static int TouchCount();
    static std::vector<Touch> Touches();    // fingers down now, in the order they went down
    static Vector2 PointerPosition();
    static bool PointerPressedThisFrame();
    static bool PointerHeld();
    static bool PointerReleasedThisFrame();

    // ---- announcements, in queue order ----
    static EventList<const Touch&>& OnFingerDown();
    static EventList<const Touch&>& OnFingerMove();
    static EventList<const Touch&>& OnFingerStationary();
    static EventList<const Touch&>& OnFingerUp();   // also for canceled fingers (phase Canceled)
};

}  // namespace Engine
