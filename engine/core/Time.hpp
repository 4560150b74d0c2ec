// Frame time as the game sees it. The runtime advances it once per frame; headless runs use a fixed frame
// time so that every run with the same seed and input is identical.
#pragma once

namespace Engine {

class Time {
public:
    static float DeltaTime();            // scaled, clamped to MaximumDeltaTime(); the fixed step inside FixedUpdate
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);   // negative values are treated as 0
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float MaximumDeltaTime();
    static double CurrentTime();         // scaled seconds since the runtime started
    static double UnscaledTime();
    static double FixedTime();
    static int FrameCount();
    static bool InFixedTimeStep();

    // Runtime use only.
    static void Reset();
    static void BeginFrame(float unscaledDelta);
    // A frame of a paused runtime: no time passes (both deltas are 0) and the frame count holds.
    static void HoldFrame();
    static void SetInFixedStep(bool inFixed);
    static void AdvanceFixed();
};

}  // namespace Engine
