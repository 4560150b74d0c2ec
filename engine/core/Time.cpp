/*
 * Keeps one set of game clocks that the accessors read. BeginFrame moves the scaled and unscaled
 * clocks by a frame's length, AdvanceFixed moves the fixed clock by one step, and the flag from
 * SetInFixedStep picks which clock DeltaTime and CurrentTime report.
 */
#include "engine/core/Time.hpp"

#include <algorithm>

namespace Engine {
namespace {
struct TimeState {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    float fixedDelta = 0.02f;
    float maxDelta = 1.0f / 3.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    int frameCount = 0;
    bool inFixed = false;
};
TimeState g;
}  // namespace

float Time::DeltaTime() { return g.inFixed ? g.fixedDelta : g.delta; }
float Time::UnscaledDeltaTime() { return g.unscaledDelta; }
float Time::TimeScale() { return g.scale; }
// Written as a test for greater than 0, so NaN becomes 0 too.
void Time::SetTimeScale(float scale) { g.scale = scale > 0.0f ? scale : 0.0f; }
float Time::FixedDeltaTime() { return g.fixedDelta; }
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) g.fixedDelta = seconds;
}
float Time::MaximumDeltaTime() { return g.maxDelta; }
double Time::CurrentTime() { return g.inFixed ? g.fixedTime : g.time; }
double Time::UnscaledTime() { return g.unscaledTime; }
double Time::FixedTime() { return g.fixedTime; }
int Time::FrameCount() { return g.frameCount; }
bool Time::InFixedTimeStep() { return g.inFixed; }

void Time::Reset() { g = TimeState{}; }

void Time::BeginFrame(float unscaledDelta) {
    g.unscaledDelta = std::max(0.0f, unscaledDelta);
    // Clamped before scaling: with the default limit a 0.5 s frame at scale 2 gives 1/3 * 2 =
    // 0.667 s, while unscaledTime gains the full 0.5 s.
    g.delta = std::min(g.unscaledDelta, g.maxDelta) * g.scale;
    g.time += g.delta;
    g.unscaledTime += g.unscaledDelta;
    ++g.frameCount;
}

void Time::HoldFrame() {
    g.unscaledDelta = 0.0f;
    g.delta = 0.0f;
}

void Time::SetInFixedStep(bool inFixed) { g.inFixed = inFixed; }
void Time::AdvanceFixed() { g.fixedTime += g.fixedDelta; }

}  // namespace Engine
