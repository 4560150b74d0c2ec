/*
 * Plays sequences frame by frame and checks when their tweens, gaps, callbacks and nested
 * sequences take effect. A test builds a timeline through the Tweens service, steps the runtime,
 * and then looks at the values the tweens wrote, at the state of the handles and at a journal of
 * callbacks stamped with frame numbers. A second is 60 frames, so 0.25 s is 15 frames. A sequence
 * has to be filled before its first step, as later additions are refused, which is why the tests
 * build first and step afterwards.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tweens.hpp"
#include "support/TestContent.hpp"

using namespace Engine;

namespace {

// `rt` is declared before `tw` because members are initialised in that order, so the runtime
// exists when Tweens::Get is called. Each test gets a new fixture, and the journals count their
// frames from 1.
class TweenSequenceTest : public ::testing::Test {
protected:
    Runtime rt;
    Tweens& tw = Tweens::Get();
    std::vector<std::string> journal;

    // A linear tween of `value` from `from` to `to`.
    Tween Line(float& value, float from, float to, float duration) {
        // The setter holds a reference, so `value` must outlive the tween's last step. The linear
        // ease makes expected values simple proportions of time.
        return tw.Value(from, to, duration, [&value](float v) { value = v; }).SetEase(Ease::Linear);
    }
    // Records `what` with the frame it happened in.
    TweenCallback Note(std::string what) {
        // The text is copied into the callback, while the frame number is read when the callback
        // runs and not when Note is called.
        return [this, what] { journal.push_back(what + "@" + std::to_string(Time::FrameCount())); };
    }
    void Frames(int n) { TestSupport::StepFrames(rt, n); }
};

TEST_F(TweenSequenceTest, PlacesTweensIntervalsAndCallbacksOnOneTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = tw.CreateSequence();
    s.Append(Line(a, 0, 10, 0.5f).OnStart(Note("A start")).OnComplete(Note("A done")))  // 0 .. 0.5
        .Append(Line(b, 0, 10, 0.5f).OnStart(Note("B start")).OnComplete(Note("B done")))  // 0.5 .. 1
        .Join(Line(c, 0, 5, 0.25f).OnComplete(Note("C done")))                            // 0.5 .. 0.75
        .AppendInterval(0.25f)                                                              // 1 .. 1.25
        .AppendCallback(Note("end callback"))                                               // 1.25
        .Insert(0.1f, Line(d, 0, 1, 0.1f).OnComplete(Note("D done")))                       // 0.1 .. 0.2
        .InsertCallback(0.3f, Note("at 0.3"))
        .OnComplete(Note("sequence done"));
    // Join starts with the tween appended last, not after it, and the inserted parts lie inside
    // the existing span, so only the appends and the interval add up: 0.5 + 0.5 + 0.25.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    // Tweens inside a sequence still count as active tweens; the sequence itself is counted
    // separately.
    EXPECT_EQ(tw.ActiveTweenCount(), 4);
    EXPECT_EQ(tw.ActiveSequenceCount(), 1);

    Frames(9);  // 0.15 s
    // At 0.15 s `a` has run 0.15 / 0.5 of its way to 10, and `d`, which starts at 0.1, is halfway
    // through its 0.1 s.
    EXPECT_NEAR(a, 3.0f, 1e-4f);
    EXPECT_NEAR(d, 0.5f, 1e-4f);
    EXPECT_EQ(b, 0.0f);
    Frames(36);  // 0.75 s
    EXPECT_EQ(a, 10.0f);
    EXPECT_NEAR(b, 5.0f, 1e-4f);
    EXPECT_EQ(c, 5.0f);
    EXPECT_EQ(d, 1.0f);
    // Brings the total to 74 frames, one short of the end, to show that the sequence does not
    // finish early.
    Frames(29);
    EXPECT_TRUE(s.IsActive());
    Frames(1);  // 1.25 s
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(b, 10.0f);
    // The order within a frame matters as well: at frame 30 the finished tween reports before the
    // next one starts, and at frame 75 the last callback runs before the sequence's own
    // completion.
    EXPECT_EQ(journal, (std::vector<std::string>{"A start@1", "D done@12", "at 0.3@18", "A done@30", "B start@30",
                                                 "C done@45", "B done@60", "end callback@75", "sequence done@75"}));
    EXPECT_EQ(tw.ActiveTweenCount(), 0);
    EXPECT_EQ(tw.ActiveSequenceCount(), 0);
}

TEST_F(TweenSequenceTest, NextTweenStartsFromWhereThePreviousLeftTheValue) {
    float v = 2.0f;
    auto get = [&] { return v; };
    auto set = [&](float f) { v = f; };
    // Both tweens are created while `v` is 2, yet the second must read its start only when its
    // turn comes. It then begins at 10 and its relative -4 leads to 6; a start taken at creation
    // would have led to -2.
    tw.CreateSequence()
        .Append(tw.To(get, set, 10.0f, 0.5f).SetEase(Ease::Linear))
        .Append(tw.To(get, set, -4.0f, 0.5f).SetRelative().SetEase(Ease::Linear));
    Frames(15);
    EXPECT_NEAR(v, 6.0f, 1e-4f);
    Frames(30);  // 0.75: halfway from 10 to 6
    EXPECT_NEAR(v, 8.0f, 1e-3f);
    Frames(15);
    EXPECT_EQ(v, 6.0f);
}

TEST_F(TweenSequenceTest, PrependShiftsEverythingAlreadyPlaced) {
    float a = 0, b = 0;
    Sequence s = tw.CreateSequence();
    // Each prepend goes to the very front, so the call made last plays first. `a` moves from 0 to
    // 0.25 with the interval, and to 0.5 once `b` is put before it.
    s.Append(Line(a, 0, 10, 0.5f)).PrependInterval(0.25f).Prepend(Line(b, 0, 1, 0.25f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);  // b: 0 .. 0.25, gap, a: 0.5 .. 1
    Frames(15);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(a, 0.0f);
    Frames(30);
    EXPECT_NEAR(a, 5.0f, 1e-4f);
    Frames(15);
    EXPECT_EQ(a, 10.0f);
    EXPECT_FALSE(s.IsActive());
}

// Expected values for one loop type, played over two passes of 1 s each. `name` becomes part of
// the test's name, so it may hold only letters and digits.
struct SeqLoopCase {
    const char* name;
    LoopType type;
    float aMid, bMid;      // at 1.25 s, a quarter into the second pass
    float aEnd, bEnd;      // after both passes
};

class TweenSequenceLoops : public TweenSequenceTest, public ::testing::WithParamInterface<SeqLoopCase> {};

TEST_P(TweenSequenceLoops, RestartRewindsTheTimelineAndYoyoPlaysItBack) {
    const SeqLoopCase& c = GetParam();
    float a = 0, b = 0;
    int marks = 0, steps = 0;
    Sequence s = tw.CreateSequence()
                     .Append(Line(a, 0, 10, 0.5f))
                     .Append(Line(b, 0, 10, 0.5f))
                     .InsertCallback(0.25f, [&] { ++marks; })
                     .SetLoops(2, c.type)
                     .OnStepComplete([&] { ++steps; });
    // At 1.25 s a restarted timeline stands at 0.25, with `a` at 5 and `b` rewound to 0. A yoyo
    // runs backwards from 1 and stands at 0.75, with `b` at 5 and `a` still at 10.
    Frames(75);
    EXPECT_NEAR(a, c.aMid, 1e-3f);
    EXPECT_NEAR(b, c.bMid, 1e-3f);
    EXPECT_EQ(steps, 1);
    Frames(45);
    EXPECT_FALSE(s.IsActive());
    EXPECT_NEAR(a, c.aEnd, 1e-5f);
    EXPECT_NEAR(b, c.bEnd, 1e-5f);
    EXPECT_EQ(steps, 2);
    // The mark at 0.25 is passed again at 1.25 s on a restart and at 1.75 s on the way back of a
    // yoyo, so playing backwards fires callbacks too.
    EXPECT_EQ(marks, 2) << "passed once in each pass";
}

INSTANTIATE_TEST_SUITE_P(TweenTable, TweenSequenceLoops,
                         ::testing::Values(SeqLoopCase{"Restart", LoopType::Restart, 5.0f, 0.0f, 10.0f, 10.0f},
                                           SeqLoopCase{"Yoyo", LoopType::Yoyo, 10.0f, 5.0f, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenSequenceTest, SequencesNestWithTheirOwnLoopsDelayAndEase) {
    float a = 0, b = 0, c = 0;
    Sequence inner = tw.CreateSequence().Append(Line(b, 0, 1, 0.25f)).SetLoops(2, LoopType::Yoyo);  // 0.5 s
    Sequence outer = tw.CreateSequence();
    outer.Append(Line(a, 0, 1, 0.5f)).Append(inner).Append(Line(c, 0, 1, 0.5f).SetDelay(0.25f));
    // A nested part counts with its loops and its delay: 0.5 for `a`, 2 * 0.25 for the inner
    // sequence, and 0.25 + 0.5 for `c`.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.75f);
    Frames(39);  // 0.65 s: inner at 0.15 of its first pass
    EXPECT_NEAR(b, 0.6f, 1e-3f);
    Frames(12);  // 0.85 s: inner playing back, 0.1 into the second pass
    EXPECT_NEAR(b, 0.6f, 1e-3f);
    Frames(15);  // 1.1 s: c still waits out its delay
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
    Frames(39);  // 1.75 s
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());

    // A sequence's delay comes before its timeline, and its ease warps the whole timeline.
    float d = 0;
    tw.CreateSequence().Append(Line(d, 0, 10, 1.0f)).SetDelay(0.5f).SetEase(Ease::InQuad);
    // One frame short of the 0.5 s delay, so nothing may have moved yet.
    Frames(29);
    EXPECT_EQ(d, 0.0f);
    Frames(31);  // half the timeline in time, a quarter in position
    EXPECT_NEAR(d, 2.5f, 1e-3f);
}

TEST_F(TweenSequenceTest, CompletingRunsTheRestOfTheTimelineAtOnce) {
    float a = 0, b = 0;
    int kills = 0;
    Sequence s = tw.CreateSequence()
                     .Append(Line(a, 0, 10, 0.5f).OnKill([&] { ++kills; }))
                     .InsertCallback(0.6f, Note("callback"))
                     .Append(Line(b, 0, 10, 0.5f).OnComplete(Note("B done")).OnKill([&] { ++kills; }))
                     .OnComplete(Note("sequence done"))
                     .OnKill([&] { ++kills; });
    Frames(10);
    // Only 10 frames have been played, so the callback and the whole of `b` still lie ahead. They
    // are run in timeline order within this call, which is why the journal shows frame 10
    // throughout.
    s.Complete();
    EXPECT_EQ(a, 10.0f);
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"callback@10", "B done@10", "sequence done@10"}));
    // OnKill also fires for parts that ended by completing: once for each tween and once for the
    // sequence.
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(tw.ActiveTweenCount(), 0);

    // Endless loops: completing finishes the pass in progress.
    float e = 0;
    Sequence endless = tw.CreateSequence().Append(Line(e, 0, 1, 0.5f)).SetLoops(-1, LoopType::Yoyo);
    Frames(40);  // second pass, playing back
    endless.Complete();
    EXPECT_EQ(e, 0.0f);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenSequenceTest, AKilledNestedTweenLeavesTheRestPlaying) {
    LogCapture log;
    float a = 0, b = 0;
    Tween first = Line(a, 0, 10, 0.5f);
    Sequence s = tw.CreateSequence().Append(first).Append(Line(b, 0, 10, 0.5f));
    Frames(15);
    // A nested tween takes its playing state from its sequence, so the pause is refused with a log
    // message and the tween plays on.
    first.Pause();
    EXPECT_TRUE(log.Contains("set by its sequence"));
    EXPECT_TRUE(first.IsPlaying());
    first.Kill();
    EXPECT_FALSE(first.IsActive());
    // The killed tween leaves `a` at 5, where it was after 0.25 s, but its place on the timeline
    // stays. `b` still starts at 0.5 s and is halfway at 0.75 s; the gap is not closed up.
    Frames(30);
    EXPECT_NEAR(a, 5.0f, 1e-4f);
    EXPECT_NEAR(b, 5.0f, 1e-4f);
    Frames(15);
    EXPECT_EQ(b, 10.0f);
    EXPECT_FALSE(s.IsActive());

    // Completing a nested tween applies its end and drops it; pausing the sequence holds every part.
    float c = 0, d = 0;
    Tween early = Line(c, 0, 10, 1.0f);
    Sequence t = tw.CreateSequence().Append(early).Join(Line(d, 0, 10, 1.0f));
    Frames(15);
    early.Complete();
    EXPECT_EQ(c, 10.0f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Frames(30);
    EXPECT_NEAR(d, 2.5f, 1e-4f);
    t.Play();
    Frames(45);
    EXPECT_EQ(c, 10.0f);
    EXPECT_EQ(d, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenSequenceTest, KillingFromInsideItsOwnTimelineIsSafe) {
    float a = 0, b = 0;
    int kills = 0;
    // Declared before it is assigned because the callback captures the variable by reference and
    // needs the finished handle when it runs.
    Sequence s;
    s = tw.CreateSequence()
            .Append(Line(a, 0, 10, 0.25f).OnComplete([&] { s.Kill(); }))
            .Append(Line(b, 0, 10, 0.25f).OnStart(Note("B start")).OnKill([&] { ++kills; }))
            .OnKill([&] { ++kills; });
    Sequence other = tw.CreateSequence().AppendCallback([&] { tw.KillAll(); }).AppendInterval(1.0f);
    other.SetDelay(0.5f);
    float c = 0;
    // The returned handle is dropped on purpose: the tween plays without it, and here it is the
    // bystander that KillAll has to stop.
    Line(c, 0, 10, 1.0f);
    Frames(20);
    EXPECT_FALSE(s.IsActive());
    // The kill comes at frame 15, after the final value of `a` was written and at the moment `b`
    // was due. `b` never starts, yet its OnKill is called, so the count is 2 with the sequence's
    // own.
    EXPECT_EQ(a, 10.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(kills, 2);
    Frames(15);  // past 0.5 s: the callback kills everything, itself included
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(tw.ActiveTweenCount(), 0);
    const float cAtKill = c;
    Frames(5);
    EXPECT_EQ(c, cAtKill);
}

TEST_F(TweenSequenceTest, AThrowingCallbackEndsItsSequenceOnly) {
    LogCapture log;
    float a = 0, b = 0;
    Sequence bad = tw.CreateSequence()
                       .AppendCallback([] { throw std::runtime_error("sequence callback broke"); })
                       .Append(Line(a, 0, 1, 0.5f));
    Line(b, 0, 1, 0.5f);
    // The exception must not leave the frame step. It is logged and ends `bad` before `a` moves,
    // while the separate tween `b` plays its full 0.5 s.
    Frames(30);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_TRUE(log.Contains("sequence callback broke"));
}

TEST_F(TweenSequenceTest, OnlyFreshLiveTweensJoinAndOnlyWhileTheSequenceCanChange) {
    LogCapture log;
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    Tween running = Line(a, 0, 1, 0.5f);
    // One step is enough to make the tween count as started, so the append below is refused.
    Frames(1);
    Sequence s = tw.CreateSequence();
    s.Append(running);
    EXPECT_TRUE(log.Contains("already started"));
    s.Append(s);
    EXPECT_TRUE(log.Contains("cannot contain itself"));
    s.Append(Tween());
    EXPECT_TRUE(log.Contains("only a live tween"));

    Tween shared = Line(b, 0, 1, 0.5f);
    s.Append(shared);
    tw.CreateSequence().Append(shared);
    EXPECT_TRUE(log.Contains("already belongs to a sequence"));

    // An endless part would leave the timeline without an end, so it is accepted but played once:
    // 0.5 for `shared` plus 0.25 gives 0.75.
    s.Append(Line(c, 0, 1, 0.25f).SetLoops(-1));
    EXPECT_TRUE(log.Contains("endless loops"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);

    Sequence outer = tw.CreateSequence().Append(s);
    // Once nested, a sequence is fixed. Were the interval accepted, the length that `outer` took
    // over would no longer fit.
    s.AppendInterval(5.0f);
    EXPECT_TRUE(log.Contains("placed in another can no longer change"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);

    // This step starts `outer`, so the three additions below are refused. `late` then plays by
    // itself from 5 to 6, and the callback that would set `e` never runs.
    Frames(1);
    Tween late = Line(d, 5, 6, 0.25f);
    outer.Append(late).AppendInterval(1.0f).AppendCallback([&] { e = 1; });
    EXPECT_TRUE(log.Contains("before it starts"));
    EXPECT_TRUE(running.IsActive()) << "a refused tween plays on by itself";
    Frames(59);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f) << "played once";
    EXPECT_EQ(d, 6.0f);
    EXPECT_EQ(e, 0.0f);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenSequenceTest, EmptyAndCallbackOnlySequencesFireInTimeOrder) {
    // A sequence with nothing in it still completes, on the first frame.
    tw.CreateSequence().OnComplete(Note("empty done"));
    tw.CreateSequence()
        .InsertCallback(0.5f, Note("half"))
        .InsertCallback(0.0f, Note("zero"))
        .InsertCallback(0.25f, Note("quarter"))
        .OnComplete(Note("timers done"));
    // The callbacks were inserted out of order but fire by time, at frames 1, 15 and 30. The ten
    // extra frames would reveal one that fired twice.
    Frames(40);
    EXPECT_EQ(journal, (std::vector<std::string>{"empty done@1", "zero@1", "quarter@15", "half@30", "timers done@30"}));
}

}  // namespace
