// Sequences: timelines of nested tweens, intervals and callbacks; how a timeline moves when its sequence
// steps, and how it is built before it first runs.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/services/Log.hpp"
#include "engine/tween/TweenEngine.hpp"

namespace Engine {
namespace TweenDetail {

// ---------------------------------------------------------------- stepping

bool TweenEngine::TimelineAt(uint32_t index, uint32_t gen, double local, double& out) {
    TweenNode& n = At(index);
    // An empty timeline has only position 0, so the ease is not consulted.
    if (n.duration <= 0.0) {
        out = 0.0;
        return true;
    }
    // Linear skips Progress, whose float result would cost precision on the way back to seconds.
    if (!n.hasCurve && n.ease == Ease::Linear) {
        out = local;
        return true;
    }
    // Eases the position within a pass into one on the timeline: progress 0.25 of a 4 s sequence
    // is second 1. An overshooting ease can land outside 0 to the duration.
    float progress = 0.0f;
    if (!Progress(index, gen, local, progress)) return false;
    out = n.duration * progress;
    return true;
}

bool TweenEngine::GotoTimeline(uint32_t index, uint32_t gen, double t, bool silent) {
    TweenNode& n = At(index);
    // Pass boundaries are crossed one by one before the final move, so each pass is played to its
    // edge. A false from any step ends the whole move at once, since the sequence may be gone by
    // then.
    const Place p = Locate(n, t);
    const double d = n.duration;
    const bool restarts = n.loopType != LoopType::Yoyo;

    // After a very large jump only the last boundary is crossed; the passes skipped here run none
    // of their callbacks.
    if (p.loop - n.lastLoop > MaxPassesPerStep) n.lastLoop = p.loop - 1;
    while (n.lastLoop < p.loop) {
        // Finish the pass we are in, then start the next one (from the top unless it plays back).
        const bool backPass = n.loopType == LoopType::Yoyo && (n.lastLoop % 2) == 1;
        double edge;
        if (!TimelineAt(index, gen, backPass ? 0.0 : d, edge)) return false;
        if (!MoveTimeline(index, gen, edge, silent)) return false;
        // Raised before FinishLoops, which is given the number of passes done so far.
        ++n.lastLoop;
        if (!FinishLoops(index, gen, n.lastLoop, false, silent)) return false;
        // A Yoyo pass starts where the last one ended, so only the other loop types put their
        // children back.
        if (restarts && !Rewind(index, gen)) return false;
    }
    while (n.lastLoop > p.loop) {
        // Moved back across a pass boundary (a parent sequence rewinding or playing backwards).
        const bool backPass = n.loopType == LoopType::Yoyo && (n.lastLoop % 2) == 1;
        double edge;
        if (!TimelineAt(index, gen, backPass ? d : 0.0, edge)) return false;
        // Moving back over a boundary is silent, whatever the caller asked for.
        if (!MoveTimeline(index, gen, edge, true)) return false;
        --n.lastLoop;
        // Without Yoyo the earlier pass ends at the far end of the timeline, so the position must
        // go there before it can move back into that pass.
        if (restarts) {
            if (!TimelineAt(index, gen, d, edge)) return false;
            if (!MoveTimeline(index, gen, edge, true)) return false;
        }
    }

    double target;
    if (!TimelineAt(index, gen, p.local, target)) return false;
    if (!MoveTimeline(index, gen, target, silent)) return false;
    // Runs after the children have moved, so the hook sees their values for this step.
    if (!silent && n.hasUpdateHook && !Call(index, gen, n.onUpdate, "OnUpdate")) return false;
    const int done = p.finished ? n.EffectiveLoops() : p.loop;
    return FinishLoops(index, gen, done, p.finished, silent);
}

bool TweenEngine::MoveTimeline(uint32_t index, uint32_t gen, double to, bool silent) {
    TweenNode& n = At(index);
    double from = n.timelinePos;
    bool fresh = n.freshPass;
    // A fresh pass has not yet handled its starting point, so even a move of no length must go
    // through, or callbacks at 0 would be missed.
    if (to == from && !fresh) return true;
    const bool forward = to >= from;
    for (;;) {
        // The move is cut at each child's start and end, so a long frame keeps the order of
        // events. With children at 0 to 1 and 1 to 3, going from 0.5 to 2.5 becomes 0.5 to 1, then
        // 1 to 2.5.
        const double stop = NextStop(n, from, to, forward);
        if (!Segment(index, gen, from, stop, forward, fresh, silent)) return false;
        if (stop == to) return true;
        from = stop;
        // Only the first piece counts its own starting point; otherwise a callback there could run
        // twice.
        fresh = false;
    }
}

double TweenEngine::NextStop(const TweenNode& n, double from, double to, bool forward) {
    double stop = to;
    for (const Child& c : n.children) {
        for (double t : {c.start, c.end}) {
            // The strict comparison with `from` keeps a stop from being returned twice, so the
            // loop in MoveTimeline gets on.
            if (forward ? (t > from && t < stop) : (t < from && t > stop)) stop = t;
        }
    }
    return stop;
}

bool TweenEngine::Segment(uint32_t index, uint32_t gen, double from, double to, bool forward, bool fresh,
                          bool silent) {
    TweenNode& n = At(index);
    // Stored before the children step, because their callbacks may end this sequence and n must
    // not be written after that.
    n.timelinePos = to;
    n.freshPass = false;
    const size_t count = n.children.size();
    for (size_t k = 0; k < count; ++k) {
        // Going back, later children step first, so where two write the same property the earlier
        // one has the last word.
        const size_t i = forward ? k : count - 1 - k;
        if (!StepChild(index, gen, i, from, to, forward, fresh, silent)) return false;
    }
    return true;
}

bool TweenEngine::StepChild(uint32_t index, uint32_t gen, size_t i, double from, double to, bool forward,
                            bool fresh, bool silent) {
    // The children list is frozen once a sequence starts, so this reference stays valid.
    const Child& c = At(index).children[i];
    if (c.index == NoIndex) {
        // A callback runs when the move arrives at it, not when it leaves. For one at 2, going 1
        // to 2 runs it and 2 to 3 does not; going back, 3 to 2 runs it and 2 to 1 does not. A
        // fresh pass also includes its starting point.
        const bool passed = forward ? ((c.start > from || (fresh && c.start >= from)) && c.start <= to)
                                    : (c.start < from && c.start >= to);
        if (passed && !silent) return Call(index, gen, c.callback, "sequence callback");
        return true;
    }
    // A child that died on its own leaves a gap in the timeline; the rest plays on.
    if (!Alive(c.index, c.generation)) return true;
    TweenNode& child = At(c.index);
    if (LinkDead(child)) {
        KillNode(c.index, false);
        return Alive(index, gen);
    }
    // A child not yet reached is left alone, so it does not start early. One that has started is
    // taken back to 0 instead.
    if (!child.started && to < c.start) return true;
    // Timeline position to the child's own time: for a child at 2 to 5, position 3.5 gives 1.5 and
    // position 6 gives 3. Once it rests there, the next check spares it further steps.
    const double target = std::clamp(to - c.start, 0.0, c.end - c.start);
    if (child.started && child.pos == target) return true;
    Goto(c.index, target, silent);
    // The child's callbacks may have killed the sequence, so the caller must hear of it.
    return Alive(index, gen);
}

bool TweenEngine::Rewind(uint32_t index, uint32_t gen) {
    TweenNode& n = At(index);
    // Last child first, so a property shared by several children ends on the value the earliest
    // one started from.
    for (size_t k = n.children.size(); k-- > 0;) {
        const Child& c = n.children[k];
        if (c.index == NoIndex || !Alive(c.index, c.generation)) continue;
        TweenNode& child = At(c.index);
        if (!child.started || LinkDead(child)) continue;
        Goto(c.index, 0.0, true);
        if (!Alive(index, gen)) return false;
    }
    n.timelinePos = 0.0;
    // Lets callbacks placed at 0 run again in the new pass.
    n.freshPass = true;
    return true;
}

// ---------------------------------------------------------------- building

void TweenEngine::Nest(const TweenKey& seqKey, const TweenKey& childKey, TweenOps::Place place, float atTime) {
    TweenNode* s = Live(seqKey);
    if (!s || !s->isSequence) return;
    if (s->started || s->nested) {
        Log::Warning(s->started
                         ? "Tween engine: a sequence can only be built before it starts; the tween stays on its own"
                         : "Tween engine: a sequence placed in another can no longer change; the tween stays on its own");
        return;
    }
    // The owner is compared first because a key's index means nothing in another engine.
    TweenNode* c = childKey.owner == serial ? Live(childKey) : nullptr;
    if (!c) {
        Log::Warning("Tween engine: only a live tween can be placed in a sequence");
        return;
    }
    if (c == s) {
        Log::Warning("Tween engine: a sequence cannot contain itself");
        return;
    }
    if (c->nested) {
        Log::Warning("Tween engine: the tween already belongs to a sequence");
        return;
    }
    if (c->started || c->pos > 0.0) {
        Log::Warning("Tween engine: a tween that has already started cannot be placed in a sequence");
        return;
    }
    for (uint32_t up = seqKey.index; up != NoIndex; up = At(up).nested ? At(up).parent : NoIndex)
        if (up == childKey.index) {
            Log::Warning("Tween engine: a sequence cannot contain itself");
            return;
        }
    // Every child needs a fixed end on the timeline, which endless loops cannot give.
    if (c->loops < 0) {
        Log::Warning("Tween engine: endless loops cannot play inside a sequence; the tween plays once");
        c->loops = 1;
    }
    if (c->speedBased) {
        Log::Warning("Tween engine: a speed-based tween cannot play inside a sequence; its speed is read as seconds");
        c->speedBased = false;
    }
    // Read after the corrections above, since loops and speed both bear on the length.
    const double length = c->Total();
    double start = 0.0;
    // Appending 2 s and then 1 s gives starts 0 and 2 and a duration of 3; joining 4 s then also
    // starts at 2 and stretches the duration to 6. An Insert past the end leaves a gap.
    switch (place) {
        case TweenOps::Place::Append: start = s->duration; break;
        case TweenOps::Place::Join: start = s->lastStart; break;
        case TweenOps::Place::Insert: start = SanitizeSeconds(atTime); break;
        case TweenOps::Place::Prepend:
            Shift(*s, length);
            start = 0.0;
            break;
    }
    s->lastStart = start;
    s->duration = std::max(s->duration, start + length);
    // From here on the parent moves the child, so the list of active tweens is marked stale and
    // the child's own pause is dropped.
    c->nested = true;
    activeDirty = true;
    c->parent = seqKey.index;
    c->paused = false;
    Child entry;
    entry.index = childKey.index;
    // The generation lets StepChild notice that the child has died, even if its slot is in use
    // again.
    entry.generation = childKey.generation;
    entry.start = start;
    entry.end = start + length;
    InsertChild(*s, std::move(entry));
}

void TweenEngine::Shift(TweenNode& s, double by) {
    // Moves the whole timeline later, lastStart included, so a following Join still lines up with
    // the same tween.
    for (Child& c : s.children) {
        c.start += by;
        c.end += by;
    }
    s.duration += by;
    s.lastStart += by;
}

void TweenEngine::InsertChild(TweenNode& s, Child entry) {
    if (s.children.capacity() == 0) s.children.reserve(4);
    // Keeps children sorted by start, the order Segment steps them in. Equal starts stay in the
    // order they were added.
    auto at = std::upper_bound(s.children.begin(), s.children.end(), entry.start,
                               [](double t, const Child& c) { return t < c.start; });
    s.children.insert(at, std::move(entry));
}

TweenNode* TweenEngine::Buildable(const TweenKey& seqKey) {
    TweenNode* s = Live(seqKey);
    // A dead key or a plain tween is refused without a warning; only a sequence that is already
    // fixed gets one.
    if (!s || !s->isSequence) return nullptr;
    if (s->started || s->nested) {
        Log::Warning(s->started ? "Tween engine: a sequence can only be built before it starts"
                                : "Tween engine: a sequence placed in another can no longer change");
        return nullptr;
    }
    return s;
}

}  // namespace TweenDetail

using namespace TweenDetail;

namespace TweenOps {

void Nest(const TweenKey& sequence, const TweenKey& child, Place place, float atTime) {
    if (TweenEngine* e = EngineOf(sequence)) e->Nest(sequence, child, place, atTime);
}

void AddInterval(const TweenKey& sequence, float seconds, bool prepend) {
    TweenEngine* e = EngineOf(sequence);
    if (!e) return;
    TweenNode* s = e->Buildable(sequence);
    if (!s) return;
    // An interval is stored as no entry, only as added length. lastStart keeps pointing at the
    // last placed tween, so a Join after an appended interval ignores the gap.
    const double length = SanitizeSeconds(seconds);
    if (prepend)
        TweenEngine::Shift(*s, length);
    else
        s->duration += length;
}

void AddCallback(const TweenKey& sequence, TweenCallback callback, bool append, float atTime) {
    TweenEngine* e = EngineOf(sequence);
    if (!e) return;
    TweenNode* s = e->Buildable(sequence);
    if (!s) return;
    Child entry;
    // A callback is an entry of no length whose index stays unset, which is how StepChild tells it
    // from a tween. Appended at 2 after a tween at 0 to 2, it runs once that tween has reached its
    // end.
    entry.start = entry.end = append ? s->duration : SanitizeSeconds(atTime);
    entry.callback = std::move(callback);
    // A callback placed past the end lengthens the sequence, or it would never be reached.
    s->duration = std::max(s->duration, entry.start);
    TweenEngine::InsertChild(*s, std::move(entry));
}

}  // namespace TweenOps

Sequence Tweens::CreateSequence() { return Sequence(_impl->KeyOf(_impl->Allocate(true))); }

}  // namespace Engine
