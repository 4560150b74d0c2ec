/*
 * Exercises the tween engine on plain values: eases, delays, loops, time scaling, callbacks,
 * killing, handles, capacity and lookup by target or id. The fixture owns a runtime and two
 * floats; ToX and ToY make tweens that read and write them through lambdas, and Frames steps the
 * runtime so the engine advances them. Tests then compare the floats, the callback counts and the
 * state of the handles. Expected numbers follow from 60 frames to the second, and end values are
 * mostly compared exactly, since a finished tween must land on its end and not just near it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tweens.hpp"
#include "support/TestContent.hpp"

using namespace Engine;

namespace {

// A runtime stepped at 1/60 s and a float the tweens drive.
class TweensTest : public ::testing::Test {
protected:
    // Must come before tw, since Tweens::Get throws when no runtime is running and members are
    // initialised in the order they are declared.
    Runtime rt;
    Tweens& tw = Tweens::Get();
    float x = 0.0f;
    float y = 0.0f;

    // The lambdas capture the fixture, so the engine reads and writes the live x; ease, delay,
    // loops and callbacks are chained on the returned handle.
    Tween ToX(float end, float duration) {
        return tw.To([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }
    Tween ToY(float end, float duration) {
        return tw.To([this] { return y; }, [this](float v) { y = v; }, end, duration);
    }
    void Frames(int n) { TestSupport::StepFrames(rt, n); }
};

// ------------------------------------------------------------------ eases, delay, loops, relative

struct EaseAtTime {
    const char* name;
    bool useDefault;  // leave the engine's default ease (OutQuad)
    Ease ease;
    // Must be below 60: the test expects the tween to be active here and steps the rest of the
    // second afterwards.
    int frames;
    float expected;
};

class TweensEaseAtTime : public TweensTest, public ::testing::WithParamInterface<EaseAtTime> {};

TEST_P(TweensEaseAtTime, ValueAtAChosenFrameFollowsTheEase) {
    const EaseAtTime& c = GetParam();
    Tween t = ToX(10.0f, 1.0f);
    if (!c.useDefault) t.SetEase(c.ease);
    Frames(c.frames);
    EXPECT_NEAR(x, c.expected, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    Frames(60 - c.frames);
    EXPECT_EQ(x, 10.0f) << "lands exactly on the end value";
    EXPECT_FALSE(t.IsActive());
}

// The expected values are the ease formulas times 10. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, so
// 7.5; InOutSine at 0.25 is (1 - cos 45 degrees) / 2 = 0.14645; OutBounce at 12 of 60 frames is
// 7.5625 * 0.2 * 0.2 = 0.3025. OutBack passes 10 on the way and must still settle on it.
INSTANTIATE_TEST_SUITE_P(
    TweenTable, TweensEaseAtTime,
    ::testing::Values(EaseAtTime{"DefaultIsOutQuad", true, Ease::Linear, 30, 7.5f},
                      EaseAtTime{"Linear", false, Ease::Linear, 15, 2.5f},
                      EaseAtTime{"InOutSine", false, Ease::InOutSine, 15, 1.4644661f},
                      EaseAtTime{"OutBackOvershoots", false, Ease::OutBack, 30, 10.876975f},
                      EaseAtTime{"OutBounce", false, Ease::OutBounce, 30, 7.65625f},
                      EaseAtTime{"OutBounceFirstDrop", false, Ease::OutBounce, 12, 3.025f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweensTest, FlashEasesEndWhereTheirCurveEndsNotOnTheEndValue) {
    // Two half-steps: out to the end value and back to the start.
    Tween t = ToX(10.0f, 1.0f).SetEase(Ease::Flash, 2.0f);
    Frames(30);
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    Frames(30);
    EXPECT_NEAR(x, 0.0f, 1e-5f);
    EXPECT_FALSE(t.IsActive());
    // With the default 1.70158 steps OutFlash turns back before the end and stops about halfway.
    ToY(10.0f, 1.0f).SetEase(Ease::OutFlash);
    // At the end 0.70158 of the second, backward step has played, so 0.29842 of the way out is
    // left. Eased as 0.29842 * (2 - 0.29842) that is about 0.5078, hence 5.078 of 10.
    Frames(60);
    EXPECT_NEAR(y, 5.077854f, 1e-4f);
}

TEST_F(TweensTest, StartValueIsReadWhenTheTweenStartsNotWhenItIsMade) {
    ToX(10.0f, 1.0f).SetEase(Ease::Linear);
    x = 4.0f;  // changed after creation, before the first tween step
    Frames(30);
    EXPECT_NEAR(x, 7.0f, 1e-4f);
}

TEST_F(TweensTest, DelayHoldsTheStartThenPlaysTheFullDuration) {
    int starts = 0;
    Tween t = ToX(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Frames(29);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(starts, 0);
    // Elapsed leaves the delay out, yet a waiting tween already counts as playing.
    EXPECT_EQ(t.Elapsed(), 0.0f);
    EXPECT_TRUE(t.IsPlaying());
    Frames(16);  // 0.75 s: 0.25 s into the movement
    EXPECT_NEAR(x, 2.5f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-4f);
    EXPECT_EQ(starts, 1);
    Frames(44);
    EXPECT_TRUE(t.IsActive());
    Frames(1);  // 1.5 s = delay + duration
    EXPECT_EQ(x, 10.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(starts, 1);
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    std::vector<std::pair<int, float>> checkpoints;  // (frames to step, value after them)
    float final;                                      // value once all loops have played
};

class TweensLoops : public TweensTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweensLoops, EachLoopTypeReplaysTheMovementItsOwnWay) {
    const LoopCase& c = GetParam();
    int steps = 0, completes = 0, kills = 0;
    Tween t = ToX(10.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    int played = 0;
    for (const auto& [frames, value] : c.checkpoints) {
        Frames(frames);
        played += frames;
        EXPECT_NEAR(x, value, 1e-3f) << "after " << played << " frames";
    }
    // One loop is 30 frames. The checkpoints of a row must end inside the second loop, or this
    // count would not be 1.
    EXPECT_EQ(t.CompletedLoops(), 1);
    // Steps exactly what is left, for Yoyo 60 - 36 = 24 frames, so a loop lost or added shows in
    // the final value or the counts.
    Frames(30 * c.loops - played);
    EXPECT_NEAR(x, c.final, 1e-5f);
    EXPECT_FALSE(t.IsActive());
    // OnStepComplete fires for each loop, the last one included, while OnComplete and OnKill fire
    // once for the whole tween.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
}

// At frame 45 Restart is halfway along the same path again (5), while Incremental has moved the
// path up by 10 (15). At frame 36 Yoyo is 6 frames into the way back: 10 - 10 * 6 / 30 = 8. An
// even number of Yoyo loops ends at the start value, an odd number at the end value.
INSTANTIATE_TEST_SUITE_P(
    TweenTable, TweensLoops,
    ::testing::Values(LoopCase{"Restart", LoopType::Restart, 3, {{15, 5.0f}, {30, 5.0f}}, 10.0f},
                      LoopCase{"Yoyo", LoopType::Yoyo, 2, {{15, 5.0f}, {21, 8.0f}}, 0.0f},
                      LoopCase{"YoyoOdd", LoopType::Yoyo, 3, {{15, 5.0f}, {21, 8.0f}}, 10.0f},
                      LoopCase{"Incremental", LoopType::Incremental, 2, {{15, 5.0f}, {30, 15.0f}}, 20.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweensTest, EndlessLoopsRunUntilKilledAndCompletingFinishesTheCurrentLoop) {
    int completes = 0;
    Tween t = ToX(10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completes; });
    EXPECT_TRUE(std::isinf(t.Duration()));
    Frames(600 + 15);  // 10.25 s
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(x, 5.0f, 1e-3f);
    // 10.25 s hold 20 loops of half a second, plus a quarter second that puts the value halfway.
    EXPECT_EQ(t.CompletedLoops(), 20);
    t.Complete();
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweensTest, RelativeEndIsAddedToTheStartValue) {
    x = 3.0f;
    ToX(4.0f, 1.0f).SetRelative();
    Frames(60);
    EXPECT_EQ(x, 7.0f);
}

TEST_F(TweensTest, FromJumpsToTheGivenValueAtOnceAndTweensBack) {
    x = 3.0f;
    // From swaps the ends: the 10 passed in becomes the start and the current 3 the end, which
    // gives 6.5 halfway.
    ToX(10.0f, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_EQ(x, 10.0f) << "applied when From is called";
    Frames(30);
    EXPECT_NEAR(x, 6.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(x, 3.0f);

    y = 3.0f;
    // True makes the given value relative: y starts at 3 + 2 = 5 and returns to 3.
    ToY(2.0f, 1.0f).From(true);
    EXPECT_EQ(y, 5.0f);
    Frames(60);
    EXPECT_EQ(y, 3.0f);

    float v = 0.0f;
    tw.Value(0.0f, 8.0f, 1.0f, [&](float f) { v = f; }).From();
    EXPECT_EQ(v, 8.0f);
    Frames(60);
    EXPECT_EQ(v, 0.0f);
}

// ------------------------------------------------------------------ degenerate durations

struct InstantCase {
    const char* name;
    float duration;
    Ease ease;
};

class TweensInstant : public TweensTest, public ::testing::WithParamInterface<InstantCase> {};

TEST_P(TweensInstant, NoDurationCompletesOnTheFirstStepAtTheEndValue) {
    const InstantCase& c = GetParam();
    int starts = 0, updates = 0, completes = 0;
    Tween t = ToX(10.0f, c.duration)
                  .SetEase(c.ease)
                  .OnStart([&] { ++starts; })
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; });
    EXPECT_EQ(x, 0.0f);
    // A single frame has to run the whole life of the tween: start, one update at the end value,
    // complete.
    Frames(1);
    EXPECT_EQ(x, 10.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 1);

    // The same after a delay, and under a frozen clock.
    float v = 0.0f;
    // The delay still counts in full: 0.25 s is 15 frames, so 14 show nothing and the fifteenth
    // shows the end value.
    Tween d = tw.Value(0.0f, 4.0f, c.duration, [&](float f) { v = f; }).SetEase(c.ease).SetDelay(0.25f);
    Frames(14);
    EXPECT_EQ(v, 0.0f);
    Frames(1);
    EXPECT_EQ(v, 4.0f);
    EXPECT_FALSE(d.IsActive());
    // With the scale at 0 no game time passes, but a tween that needs none must still finish on
    // its first step.
    Time::SetTimeScale(0.0f);
    ToY(2.0f, c.duration).SetEase(c.ease);
    Frames(1);
    EXPECT_EQ(y, 2.0f);
    Time::SetTimeScale(1.0f);
}

// Dividing time by a zero duration would give NaN or infinity, so the rows pair such durations
// with different curves to see that no bad number reaches the value.
INSTANTIATE_TEST_SUITE_P(
    TweenTable, TweensInstant,
    ::testing::Values(InstantCase{"Zero", 0.0f, Ease::OutQuad}, InstantCase{"ZeroInExpo", 0.0f, Ease::InExpo},
                      InstantCase{"ZeroOutElastic", 0.0f, Ease::OutElastic},
                      InstantCase{"ZeroFlash", 0.0f, Ease::OutFlash}, InstantCase{"Negative", -1.0f, Ease::InOutBack},
                      InstantCase{"NaN", std::numeric_limits<float>::quiet_NaN(), Ease::InOutBounce}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ time

TEST_F(TweensTest, UnscaledTweensAdvanceWhileTheGameClockStandsStill) {
    Time::SetTimeScale(0.0f);
    ToX(10.0f, 1.0f).SetEase(Ease::Linear);
    ToY(10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    int scaledCalls = 0, realCalls = 0;
    tw.DelayedCall(0.25f, [&] { ++scaledCalls; });
    tw.DelayedCall(0.25f, [&] { ++realCalls; }, true);
    Frames(14);
    EXPECT_EQ(realCalls, 0);
    Frames(1);
    EXPECT_EQ(realCalls, 1);
    Frames(15);
    EXPECT_EQ(x, 0.0f);
    EXPECT_NEAR(y, 5.0f, 1e-4f);
    EXPECT_EQ(scaledCalls, 0);

    Time::SetTimeScale(0.5f);
    Frames(30);  // 0.25 s of game time
    // Half speed for 30 frames is 0.25 s: a quarter of x's second and just enough for the scaled
    // call. By now y has had its full 60 frames of real time.
    EXPECT_NEAR(x, 2.5f, 1e-4f);
    EXPECT_NEAR(y, 10.0f, 1e-4f);
    EXPECT_EQ(scaledCalls, 1);
    Time::SetTimeScale(1.0f);
}

TEST_F(TweensTest, DelayedCallRunsOnStartFirstAndItsActionAfterTheDelay) {
    std::vector<std::string> journal;
    // The wait acts as the call's duration and not as a start delay, so OnStart fires in frame 1
    // and the action at 0.5 s, in frame 30.
    Tween d = tw.DelayedCall(0.5f, [&] { journal.push_back("done@" + std::to_string(Time::FrameCount())); })
                  .OnStart([&] { journal.push_back("start@" + std::to_string(Time::FrameCount())); });
    Frames(40);
    EXPECT_EQ(journal, (std::vector<std::string>{"start@1", "done@30"}));
    EXPECT_FALSE(d.IsActive());
}

TEST_F(TweensTest, ValuesDependOnlyOnTheFrameTimesFed) {
    // Uneven steps, with a zero and one of 0.4 s. That one is longer than any single part of the
    // sequence below, so it has to cross from one part into another.
    const std::vector<float> frameTimes = {0.016f, 0.033f, 0.02f, 0.1f, 0.0f, 0.05f, 0.4f, 0.017f};
    auto run = [&frameTimes] {
        // Declared before the runtime, so they outlive it and the setters it holds.
        float a = 0.0f, b = 0.0f;
        Runtime local;
        Tweens& engine = Tweens::Get();
        engine.To([&] { return a; }, [&](float v) { a = v; }, 3.0f, 0.3f).SetLoops(-1, LoopType::Yoyo);
        Sequence s = engine.CreateSequence();
        s.Append(engine.Value(1.0f, 2.0f, 0.2f, [&](float v) { b = v; }).SetEase(Ease::OutBounce))
            .AppendInterval(0.1f)
            .Append(engine.Value(2.0f, -1.0f, 0.25f, [&](float v) { b = v; }))
            .SetLoops(3, LoopType::Yoyo);
        std::vector<float> seen;
        // A round feeds 0.636 s, so four feed about 2.5 s: enough for the sequence, 3 loops of
        // 0.55 s, to finish while the endless tween keeps going.
        for (int round = 0; round < 4; ++round)
            for (float dt : frameTimes) {
                local.Step(dt);
                seen.push_back(a);
                seen.push_back(b);
            }
        return seen;
    };
    // Exact equality on purpose: the same steps must give the same floats, not merely close ones.
    EXPECT_EQ(run(), run());
}

// ------------------------------------------------------------------ values of other types

TEST_F(TweensTest, VectorsColoursAndRotationsInterpolate) {
    Vector2 v2{0.0f};
    Color c = Color::Black();
    Vector3 v3{0.0f};
    Quaternion q{1, 0, 0, 0};
    tw.To([&] { return v2; }, [&](const Vector2& v) { v2 = v; }, Vector2(4, -2), 1.0f).SetEase(Ease::Linear);
    tw.To([&] { return c; }, [&](const Color& v) { c = v; }, Color(1, 0.5f, 0, 0), 1.0f).SetEase(Ease::Linear);
    tw.Value(Vector3(1, 1, 1), Vector3(3, 5, 7), 1.0f, [&](const Vector3& v) { v3 = v; }).SetEase(Ease::Linear);
    tw.To([&] { return q; }, [&](const Quaternion& v) { q = v; }, Math::Euler(0, 90, 0), 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(v2.x, 2.0f, 1e-4f);
    EXPECT_NEAR(v2.y, -1.0f, 1e-4f);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.g, 0.25f, 1e-4f);
    // Each component moves on its own: alpha falls from 1 to 0.5 while red rises to 0.5, and the z
    // of v3 reaches 4 on its way from 1 to 7.
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_NEAR(v3.z, 4.0f, 1e-4f);
    EXPECT_NEAR(Math::Angle(q, Math::Euler(0, 45, 0)), 0.0f, 0.05f);
    Frames(30);
    EXPECT_EQ(v2, Vector2(4, -2));
    EXPECT_EQ(c, Color(1, 0.5f, 0, 0));
    EXPECT_NEAR(Math::Angle(q, Math::Euler(0, 90, 0)), 0.0f, 0.05f);
}

TEST_F(TweensTest, AnEaseCurveAndASpeedShapeTheTween) {
    // A function used as the ease gets the progress from 0 to 1: 0.5 cubed is 0.125, so x is 1.25.
    ToX(10.0f, 1.0f).SetEase([](float t) { return t * t * t; });
    Frames(30);
    EXPECT_NEAR(x, 1.25f, 1e-4f);

    y = 2.0f;
    Tween s = ToY(12.0f, 5.0f).SetSpeedBased().SetEase(Ease::Linear);  // 10 units at 5 per second
    Frames(60);
    EXPECT_NEAR(y, 7.0f, 1e-3f);
    // The length comes from the distance, (12 - 2) / 5 = 2 s. The distance needs the start value,
    // so this is checked after the tween has begun.
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Frames(60);
    EXPECT_EQ(y, 12.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweensTest, PausedTweensHoldStillAndResume) {
    Tween t = ToX(10.0f, 1.0f).SetEase(Ease::Linear);
    Frames(15);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Frames(30);
    EXPECT_NEAR(x, 2.5f, 1e-4f);
    t.Play();
    Frames(15);
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    // 15 frames before the pause and 15 after; the 30 in between do not count.
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);

    // Made paused, it waits for Play.
    Tween p = ToY(10.0f, 1.0f).Pause();
    Frames(10);
    EXPECT_EQ(y, 0.0f);
    p.Play();
    Frames(60);
    EXPECT_EQ(y, 10.0f);
}

// ------------------------------------------------------------------ killing

struct KillCase {
    const char* name;
    bool complete;
    float value;
    int completes;
};

class TweensKill : public TweensTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweensKill, KillLeavesTheValueAndCompleteAppliesTheEnd) {
    const KillCase& c = GetParam();
    int completes = 0, kills = 0, updates = 0;
    Tween t = ToX(10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    Frames(30);
    t.Kill(c.complete);
    EXPECT_NEAR(x, c.value, 1e-4f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(kills, 1);
    const int updatesAtKill = updates;
    x = 42.0f;
    Frames(60);
    EXPECT_EQ(x, 42.0f) << "a killed tween never writes again";
    EXPECT_EQ(updates, updatesAtKill);
    // The handle is dead, so asking it to complete must neither write nor fire callbacks again.
    t.Kill(true);  // inert now
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(kills, 1);
}

INSTANTIATE_TEST_SUITE_P(TweenTable, TweensKill,
                         ::testing::Values(KillCase{"Kill", false, 5.0f, 0}, KillCase{"KillComplete", true, 10.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweensTest, CompletingATweenStillInItsDelayStartsItAndAppliesTheEnd) {
    x = 1.0f;
    int starts = 0;
    // Still waiting, so its start value has not been read. Complete has to skip the rest of the
    // delay, start the tween with 1 as its start and apply 1 + 4 = 5.
    Tween t = ToX(4.0f, 1.0f).SetRelative().SetDelay(3.0f).OnStart([&] { ++starts; });
    Frames(5);
    t.Complete();
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweensTest, KillAllEndsEveryTweenAndSequence) {
    int kills = 0;
    ToX(10.0f, 1.0f).OnKill([&] { ++kills; });
    ToY(10.0f, 1.0f).OnKill([&] { ++kills; });
    tw.DelayedCall(1.0f, [] {}).OnKill([&] { ++kills; });
    float v = 0.0f;
    Sequence s = tw.CreateSequence().Append(tw.Value(0.0f, 1.0f, 1.0f, [&](float f) { v = f; }).OnKill([&] { ++kills; }));
    s.OnKill([&] { ++kills; });
    Frames(10);
    // The two counts of 4 cover different things. Active tweens are x, y, the delayed call and the
    // one nested in the sequence; KillAll returns x, y, the delayed call and the sequence itself,
    // leaving out the nested one.
    EXPECT_EQ(tw.ActiveTweenCount(), 4);
    EXPECT_EQ(tw.ActiveSequenceCount(), 1);
    EXPECT_EQ(tw.KillAll(), 4);
    EXPECT_EQ(kills, 5) << "the nested tween dies with its sequence";
    EXPECT_EQ(tw.ActiveTweenCount(), 0);
    EXPECT_EQ(tw.ActiveSequenceCount(), 0);
    EXPECT_FALSE(s.IsActive());

    ToX(-1.0f, 1.0f);
    ToY(-1.0f, 1.0f);
    Frames(3);
    EXPECT_EQ(tw.KillAll(true), 2);
    EXPECT_EQ(x, -1.0f);
    EXPECT_EQ(y, -1.0f);
}

TEST_F(TweensTest, ATweenMayKillItselfFromItsOwnCallbacks) {
    int kills = 0, updates = 0;
    // The callback captures the handle by reference, so the variable has to exist before the tween
    // is made and be filled before the first frame.
    Tween self;
    self = ToX(10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (++updates == 10) self.Kill();
    });
    self.OnKill([&] { ++kills; });
    Frames(30);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(kills, 1);
    EXPECT_NEAR(x, 10.0f / 6.0f, 1e-4f);

    // Completing from inside OnUpdate applies the end once, with one OnComplete and one OnKill.
    int completes = 0;
    kills = 0;
    Tween other;
    other = ToY(10.0f, 1.0f)
                .OnUpdate([&] { other.Kill(true); })
                .OnComplete([&] {
                    ++completes;
                    // Called from inside the completion itself, so it must do nothing; otherwise
                    // OnComplete would run again.
                    other.Complete();
                })
                .OnKill([&] { ++kills; });
    Frames(2);
    EXPECT_EQ(y, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(other.IsActive());
}

TEST_F(TweensTest, ACallbackMayKillOtherTweensAndTheyNeverRunAgain) {
    Tween later = ToY(10.0f, 2.0f).SetEase(Ease::Linear);
    // Made after `later`, so it steps after it within a frame.
    ToX(1.0f, 0.5f).OnComplete([&] { later.Kill(); });

    float z = 0.0f;
    Tween victim = tw.Value(0.0f, 10.0f, 2.0f, [&](float v) { z = v; }).SetEase(Ease::Linear);
    Tween killer = tw.Value(0.0f, 0.0f, 2.0f, [](float) {});
    killer.OnUpdate([&] {
        if (Time::FrameCount() == 30) victim.Kill();
    });
    // The killer steps after the victim; swap the order with a second pair to cover both.
    float w = 0.0f;
    // Filled only after its killer is made, so that the killer steps first. The callback sees the
    // handle by reference, and frame 30 comes long after it is set.
    Tween victim2;
    tw.Value(0.0f, 0.0f, 2.0f, [](float) {}).OnUpdate([&] {
        if (Time::FrameCount() == 30) victim2.Kill();
    });
    victim2 = tw.Value(0.0f, 10.0f, 2.0f, [&](float v) { w = v; }).SetEase(Ease::Linear);

    Frames(60);
    EXPECT_NEAR(y, 2.5f, 1e-4f) << "killed in frame 30 after stepping in it";
    EXPECT_NEAR(z, 2.5f, 1e-4f);
    EXPECT_NEAR(w, 29.0f / 12.0f, 1e-4f) << "killed in frame 30 before its own step in it";
    EXPECT_FALSE(later.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FALSE(victim2.IsActive());
    EXPECT_TRUE(killer.IsActive());
}

TEST_F(TweensTest, KillAllFromInsideACallbackEndsEverythingAndTheFrameGoesOn) {
    int kills = 0;
    // Five tweens on each side of the caller, so KillAll hits some that have already stepped in
    // frame 3 and some that have not.
    for (int i = 0; i < 5; ++i) ToY(10.0f, 1.0f).OnKill([&] { ++kills; });
    ToX(10.0f, 1.0f).OnUpdate([&] {
        if (Time::FrameCount() == 3) tw.KillAll();
    });
    for (int i = 0; i < 5; ++i) ToY(10.0f, 1.0f).OnKill([&] { ++kills; });
    Frames(10);
    EXPECT_EQ(kills, 10);
    EXPECT_EQ(tw.ActiveTweenCount(), 0);
    const float atKill = y;
    Frames(5);
    EXPECT_EQ(y, atKill);
}

TEST_F(TweensTest, ACallbackMayReplaceItselfWhileItRuns) {
    // The first callback's captures live on the heap; replacing it while it runs must not free them
    // before it returns (AddressSanitizer would catch the read below).
    std::string firstLabel(64, 'a');
    std::vector<std::string> seen;
    Tween t;
    t = ToX(10.0f, 1.0f).OnUpdate([&, firstLabel] {
        t.OnUpdate([&] { seen.push_back("second"); });
        seen.push_back(firstLabel.substr(0, 1));
    });
    Frames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "second", "second"}));
}

TEST_F(TweensTest, CallbacksMayStartNewTweensEvenPastThePoolSize) {
    std::vector<float> values(600, 0.0f);
    Tween follow;
    // Completes in frame 15, in the middle of the tween step, and adds 601 tweens there. Storage
    // that grows at that moment must not upset the running callback or the step.
    ToX(1.0f, 0.25f).OnComplete([&] {
        follow = ToY(10.0f, 1.0f).SetEase(Ease::Linear);
        for (size_t i = 0; i < values.size(); ++i)
            tw.Value(0.0f, 1.0f, 0.5f, [&values, i](float v) { values[i] = v; });
    });
    Frames(15);
    EXPECT_TRUE(follow.IsActive());
    EXPECT_EQ(y, 0.0f) << "a tween made during the tween step starts moving next frame";
    // Frames 16 to 45 give the new tweens half a second: y is halfway and the 0.5 s values are
    // done.
    Frames(30);
    EXPECT_NEAR(y, 5.0f, 1e-4f);
    for (float v : values) EXPECT_EQ(v, 1.0f);
}

TEST_F(TweensTest, AThrowingCallbackIsLoggedAndEndsOnlyItsOwnTween) {
    LogCapture log;
    int kills = 0;
    Tween bad = ToX(10.0f, 1.0f).OnUpdate([] {
        if (Time::FrameCount() == 5) throw std::runtime_error("boom in update");
    });
    bad.OnKill([&] { ++kills; });
    ToY(10.0f, 1.0f).SetEase(Ease::Linear);
    float s = 0.0f;
    Tween badSetter = tw.Value(0.0f, 1.0f, 1.0f, [&](float v) {
        // A throwing setter must end its tween just as a throwing callback does. Values up to 0.5
        // are stored, so s shows that nothing past the limit got through.
        if (v > 0.5f) throw std::logic_error("setter refused");
        s = v;
    });
    Tween badKill = tw.DelayedCall(0.1f, [] {}).OnKill([] { throw std::runtime_error("boom in kill"); });
    Frames(60);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(y, 10.0f) << "the others play on";
    EXPECT_FALSE(badSetter.IsActive());
    EXPECT_LE(s, 0.5f);
    EXPECT_FALSE(badKill.IsActive());
    EXPECT_TRUE(log.Contains("boom in update"));
    EXPECT_TRUE(log.Contains("setter refused"));
    EXPECT_TRUE(log.Contains("boom in kill"));
    // One error for each failure; badSetter would add more in later frames if its tween were kept
    // alive.
    EXPECT_EQ(log.Errors().size(), 3u);
}

// ------------------------------------------------------------------ handles

TEST_F(TweensTest, StaleHandlesStayInertAfterTheirSlotIsReused) {
    Tween old = ToX(10.0f, 1.0f);
    old.Kill();
    bool oldCompleted = false;
    Tween fresh = ToY(10.0f, 1.0f).SetEase(Ease::Linear);
    // The rest proves nothing unless both handles point at the same slot, hence ASSERT. The
    // generation is what tells them apart.
    ASSERT_EQ(old.Key().index, fresh.Key().index) << "the slot is reused";
    ASSERT_NE(old.Key().generation, fresh.Key().generation);

    EXPECT_FALSE(old.IsActive());
    old.Pause();
    // Had these calls reached fresh, its ease, loops or delay would change and the checks at 30
    // and 60 frames would fail.
    old.SetEase(Ease::InQuad).SetLoops(4).SetDelay(3.0f).OnComplete([&] { oldCompleted = true; });
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    Frames(30);
    EXPECT_NEAR(y, 5.0f, 1e-4f);
    Frames(30);
    EXPECT_EQ(y, 10.0f);
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_FALSE(oldCompleted);
    EXPECT_EQ(old.Elapsed(), 0.0f);
    EXPECT_EQ(old.Duration(), 0.0f);

    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    empty.Kill(true);
    empty.SetEase(Ease::Linear).OnComplete([] {});
}

TEST_F(TweensTest, HandlesOutliveTheirRuntime) {
    Tween orphan;
    {
        Runtime inner;
        Tweens& innerTweens = Tweens::Get();
        EXPECT_NE(&innerTweens, &tw);
        orphan = innerTweens.Value(0.0f, 1.0f, 1.0f, [](float) {});
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    // The engine behind the handle is gone, so these calls must notice that and do nothing.
    orphan.Kill(true);
    orphan.SetDelay(1.0f);
    EXPECT_EQ(&Tweens::Get(), &tw);
}

// Uses plain TEST because the TweensTest fixture would start a runtime itself; the assertion makes
// sure none is left over from elsewhere.
TEST(TweensService, GetNeedsARunningRuntime) {
    ASSERT_EQ(Runtime::Current(), nullptr);
    try {
        Tweens::Get();
        FAIL() << "expected std::logic_error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "The tween engine needs a running Runtime");
    }
}

// ------------------------------------------------------------------ capacity, targets and ids

TEST_F(TweensTest, CapacityIsAHintAndPassingItWarnsOnce) {
    tw.SetCapacity(1000, 500);
    EXPECT_EQ(tw.TweenCapacity(), 1000);
    EXPECT_EQ(tw.SequenceCapacity(), 500);

    LogCapture log;
    tw.SetCapacity(4, 1);
    std::vector<float> values(30, 0.0f);
    for (size_t i = 0; i < 4; ++i) tw.Value(0.0f, 1.0f, 0.5f, [&values, i](float v) { values[i] = v; });
    tw.CreateSequence();
    EXPECT_TRUE(log.Warnings().empty());
    for (size_t i = 4; i < values.size(); ++i) tw.Value(0.0f, 1.0f, 0.5f, [&values, i](float v) { values[i] = v; });
    tw.CreateSequence();
    tw.CreateSequence();
    // 26 tweens and 2 sequences went over the limit, but each kind warns only the first time.
    EXPECT_EQ(log.Warnings().size(), 2u) << "one for tweens, one for sequences";
    EXPECT_TRUE(log.Contains("capacity"));
    Frames(30);
    for (float v : values) EXPECT_EQ(v, 1.0f);
}

TEST_F(TweensTest, TargetsAndIdsFindTheirTweens) {
    GameObject& a = rt.GetScene().CreateGameObject("A");
    GameObject& b = rt.GetScene().CreateGameObject("B");
    // Ids may be strings or integers, and they are looked up apart from the target.
    ToX(10.0f, 1.0f).SetTarget(a).SetId("fade");
    ToY(10.0f, 1.0f).SetTarget(b).SetId(7);
    float v = 0.0f;
    tw.Value(0.0f, 3.0f, 1.0f, [&](float f) { v = f; }).SetTarget(b);
    Frames(5);
    EXPECT_TRUE(tw.IsTweening(a));
    EXPECT_TRUE(tw.IsTweening("fade"));
    EXPECT_TRUE(tw.IsTweening(7));
    EXPECT_FALSE(tw.IsTweening("other"));
    EXPECT_FALSE(tw.IsTweening(8));

    EXPECT_EQ(tw.Kill("fade"), 1);
    EXPECT_FALSE(tw.IsTweening(a));
    EXPECT_EQ(tw.Kill(7, true), 1);
    EXPECT_EQ(y, 10.0f);
    // Only the Value tween is left on b, since killing id 7 already took the other.
    EXPECT_EQ(tw.Kill(b), 1);
    EXPECT_FALSE(tw.IsTweening(b));
    EXPECT_EQ(tw.Kill(a), 0);
    EXPECT_EQ(tw.ActiveTweenCount(), 0);
}

TEST_F(TweensTest, ALinkedTweenDiesWithItsObjectWithoutAnotherWrite) {
    GameObject& owner = rt.GetScene().CreateGameObject("Owner");
    int writes = 0, kills = 0, completes = 0;
    Tween t = tw.To([this] { return x; },
                    [&](float v) {
                        ++writes;
                        x = v;
                    },
                    10.0f, 1.0f)
                  .SetLink(owner)
                  .OnKill([&] { ++kills; })
                  .OnComplete([&] { ++completes; });
    Frames(10);
    EXPECT_EQ(writes, 10);
    EXPECT_TRUE(tw.IsTweening(owner)) << "the link is the target when none was set";
    Scene::Destroy(&owner);
    Frames(10);
    EXPECT_EQ(writes, 10);
    EXPECT_EQ(kills, 1);
    // Dying with the object counts as a kill, so OnComplete must not fire.
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweensTest, BadSettingsAreSoftenedNotFatal) {
    LogCapture log;
    // An empty getter leaves nothing to run: the handle comes back inactive and the log says what
    // was needed.
    Tween none = tw.To(std::function<float()>{}, [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(log.Contains("getter and a setter"));

    // A negative delay acts as none and zero loops as one, so the tween still ends after 60
    // frames.
    Tween t = ToX(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(-3.0f).SetLoops(0);
    t.SetEase(Ease::OutBack, std::numeric_limits<float>::quiet_NaN());
    Frames(60);
    EXPECT_EQ(x, 10.0f);
    EXPECT_FALSE(t.IsActive());

    Tween late = ToY(10.0f, 1.0f);
    Frames(1);
    // The tween has taken its first step, so the new delay is refused with a log message and the
    // move still ends at frame 60.
    late.SetDelay(2.0f).SetRelative();
    EXPECT_TRUE(log.Contains("delay of a tween that has started"));
    Frames(59);
    EXPECT_EQ(y, 10.0f);
}

}  // namespace
