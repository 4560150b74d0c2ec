// The tween engine's pool and its frame: making and releasing nodes, stepping single tweens (reading and
// writing their values), the walk over every live node each frame, and ending nodes.
#include "engine/tween/TweenEngine.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Transform.hpp"
#include "engine/services/Log.hpp"

namespace Engine::TweenDetail {

// Owns the tween nodes and moves them through their life: Allocate takes a slot, Advance steps it,
// KillNode ends it and Collect makes the slot free again. Advance calls Goto for each top-level
// node, which runs Begin once the delay is over and then GotoTween or GotoTimeline. Getters,
// setters and callbacks can kill or create tweens at almost any step, so an index travels with its
// generation, and a false result tells the caller to stop. The counters callDepth and iterating
// hold Collect back while user code or the walk is still using nodes.
uint32_t TweenEngine::NextSerial() {
    static uint32_t next = 0;
    return ++next;
}

// The function-local static is built on first use, so engines can be looked up whatever the order
// of static initialisation.
std::vector<TweenEngine*>& TweenEngine::Registry() {
    static std::vector<TweenEngine*> engines;
    return engines;
}

// Serial 0 belongs to empty keys and matches no engine, as NextSerial starts at 1.
TweenEngine* TweenEngine::Find(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (TweenEngine* e : Registry())
        if (e->serial == serial) return e;
    return nullptr;
}

// ---------------------------------------------------------------- pool

void TweenEngine::Grow() {
    // Nodes are added in separate chunks, so existing ones never move and a TweenNode reference
    // held across a callback survives growth.
    chunks.push_back(std::make_unique<TweenNode[]>(ChunkSize));
    const uint32_t first = slotCount;
    slotCount += ChunkSize;
    // Room for one entry per slot is made here, so that ending and collecting tweens need not
    // allocate for these lists.
    freeSlots.reserve(slotCount);
    active.reserve(slotCount);
    graveyard.reserve(slotCount);
    collecting.reserve(slotCount);
    // Pushed from high to low, because Allocate pops from the back: the lowest new index is handed
    // out first.
    for (uint32_t i = slotCount; i-- > first;) freeSlots.push_back(i);
}

// Negative counts become 0. The pool grows by whole chunks until it holds the request and never
// shrinks; the capacities also set when Allocate warns.
void TweenEngine::Reserve(int tweens, int sequences) {
    tweenCapacity = std::max(0, tweens);
    sequenceCapacity = std::max(0, sequences);
    // Summed in 64 bits, since two large int capacities could overflow 32-bit arithmetic.
    uint64_t want = static_cast<uint64_t>(tweenCapacity) + static_cast<uint64_t>(sequenceCapacity);
    if (want > MaxPreallocated) {
        Log::Warning("Tween engine: a capacity of " + std::to_string(want) + " is more than is made up front; " +
                     std::to_string(MaxPreallocated) + " slots are, and the pool grows as needed");
        want = MaxPreallocated;
    }
    while (slotCount < want) Grow();
}

uint32_t TweenEngine::Allocate(bool sequence) {
    // Dead nodes may be waiting to be reclaimed, so they are collected before the pool grows.
    // Within a callback or the walk that is not possible, and the pool grows instead.
    if (freeSlots.empty() && callDepth == 0 && iterating == 0) Collect();
    if (freeSlots.empty()) Grow();
    const uint32_t index = freeSlots.back();
    freeSlots.pop_back();
    TweenNode& n = At(index);
    n.state = NodeState::Alive;
    n.isSequence = sequence;
    n.ease = sequence ? Ease::Linear : defaultEase;
    if (sequence) {
        ++liveSequences;
        // Each kind warns once per engine at most, when its live count first passes its capacity;
        // allocation goes on regardless.
        if (!warnedSequences && liveSequences > sequenceCapacity) {
            warnedSequences = true;
            Log::Warning("Tween engine: more than " + std::to_string(sequenceCapacity) +
                         " sequences are alive; the pool grows beyond its capacity");
        }
    } else {
        ++liveTweens;
        if (!warnedTweens && liveTweens > tweenCapacity) {
            warnedTweens = true;
            Log::Warning("Tween engine: more than " + std::to_string(tweenCapacity) +
                         " tweens are alive; the pool grows beyond its capacity");
        }
    }
    active.push_back(index);
    return index;
}

// Does nothing when re-entered, inside a callback or during the walk. A kill made by a destructor
// that runs here only adds to the lists, and the outer loop picks it up.
void TweenEngine::Collect() {
    if (inCollect || callDepth > 0 || iterating > 0) return;
    inCollect = true;
    // Releasing callbacks can run game code that kills more tweens, hence the loop; `active` is
    // compacted before every release so a freed slot is never listed twice.
    while (activeDirty || !graveyard.empty() || !retiredCallbacks.empty() || !retiredCurves.empty()) {
        if (activeDirty) {
            activeDirty = false;
            std::erase_if(active, [this](uint32_t i) {
                const TweenNode& n = At(i);
                return n.state != NodeState::Alive || n.nested;
            });
        }
        // Reset can run destructors that kill more tweens, which push onto graveyard. Walking a
        // swapped-out list keeps that from disturbing the iteration.
        collecting.swap(graveyard);
        for (uint32_t i : collecting) {
            At(i).Reset();
            freeSlots.push_back(i);
        }
        collecting.clear();
        // Moved into locals that are destroyed at the end of this pass, so destructors that retire
        // more entries add to the emptied member lists.
        std::vector<TweenCallback> callbacks = std::move(retiredCallbacks);
        std::vector<EaseCurve> curves = std::move(retiredCurves);
        retiredCallbacks.clear();
        retiredCurves.clear();
    }
    inCollect = false;
}

// ---------------------------------------------------------------- user code

void TweenEngine::Fail(uint32_t index, uint32_t gen, const char* what, const char* error) {
    Log::Error(std::string("Tween ") + what + " failed: " + error);
    // The failing code may already have killed its own tween; the generation check keeps a later
    // tween in the slot from being ended.
    if (Alive(index, gen)) KillNode(index, false);
}

// ---------------------------------------------------------------- values

bool TweenEngine::Read(uint32_t index, uint32_t gen, Vector4& out) {
    // Fetches the current value into `out`. Callers fill `out` beforehand, because a missing
    // getter or an unhandled property leaves it as it was. False means that the caller must stop,
    // for instance because the transform is gone and the tween was killed.
    TweenNode& n = At(index);
    if (n.prop == Prop::Custom) {
        return Guarded(index, gen, "getter", [&] {
            std::visit(
                [&](auto& a) {
                    // An accessor without a type or a getter leaves `out` untouched.
                    if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>)
                        if (a.get) out = Pack(a.get());
                },
                n.accessor);
        });
    }
    if (n.prop == Prop::Value || n.prop == Prop::Timer) {
        out = n.start;
        return true;
    }
    Transform* t = n.transform.Get();
    if (!t) {
        KillNode(index, false);
        return false;
    }
    switch (n.prop) {
        case Prop::LocalPos:
        case Prop::LocalJump: out = Pack(t->LocalPosition()); break;
        case Prop::Pos:
        case Prop::Jump: out = Pack(t->Position()); break;
        case Prop::LocalPosX: out = Pack(t->LocalPosition().x); break;
        case Prop::LocalPosY: out = Pack(t->LocalPosition().y); break;
        case Prop::LocalPosZ: out = Pack(t->LocalPosition().z); break;
        case Prop::PosX: out = Pack(t->Position().x); break;
        case Prop::PosY: out = Pack(t->Position().y); break;
        case Prop::PosZ: out = Pack(t->Position().z); break;
        case Prop::LocalRot: out = Pack(t->LocalRotation()); break;
        case Prop::Rot: out = Pack(t->Rotation()); break;
        case Prop::LocalEuler: out = Pack(t->LocalEulerAngles()); break;
        case Prop::Euler: out = Pack(t->EulerAngles()); break;
        case Prop::LocalScale: out = Pack(t->LocalScale()); break;
        case Prop::LocalScaleX: out = Pack(t->LocalScale().x); break;
        case Prop::LocalScaleY: out = Pack(t->LocalScale().y); break;
        case Prop::LocalScaleZ: out = Pack(t->LocalScale().z); break;
        default: break;
    }
    return true;
}

// Applies a value to the setter or transform. `v` already carries the ease, while `raw` is the
// linear share of the loop and only the jump properties use it. A vanished transform kills the
// tween and returns false.
bool TweenEngine::Write(uint32_t index, uint32_t gen, const Vector4& v, float raw) {
    TweenNode& n = At(index);
    if (n.prop == Prop::Timer) return true;
    if (n.prop == Prop::Custom || n.prop == Prop::Value) {
        return Guarded(index, gen, "setter", [&] {
            std::visit(
                [&](auto& a) {
                    using A = std::decay_t<decltype(a)>;
                    if constexpr (std::is_same_v<A, Access<float>>) {
                        if (a.set) a.set(v.x);
                    } else if constexpr (std::is_same_v<A, Access<Vector2>>) {
                        if (a.set) a.set(Vector2(v.x, v.y));
                    } else if constexpr (std::is_same_v<A, Access<Vector3>>) {
                        if (a.set) a.set(AsVec3(v));
                    } else if constexpr (std::is_same_v<A, Access<Color>>) {
                        if (a.set) a.set(AsColor(v));
                    } else if constexpr (std::is_same_v<A, Access<Quaternion>>) {
                        if (a.set) a.set(AsQuat(v));
                    }
                },
                n.accessor);
        });
    }
    Transform* t = n.transform.Get();
    if (!t) {
        KillNode(index, false);
        return false;
    }
    switch (n.prop) {
        case Prop::LocalPos: t->SetLocalPosition(AsVec3(v)); break;
        case Prop::Pos: t->SetPosition(AsVec3(v)); break;
        case Prop::LocalPosX:
        case Prop::LocalPosY:
        case Prop::LocalPosZ: {
            Vector3 p = t->LocalPosition();
            // The X, Y and Z enumerators must stay consecutive and in this order: LocalPosY minus
            // LocalPosX gives component 1. The other two components are read fresh, so separate
            // tweens can drive each axis.
            p[static_cast<int>(n.prop) - static_cast<int>(Prop::LocalPosX)] = v.x;
            t->SetLocalPosition(p);
            break;
        }
        case Prop::PosX:
        case Prop::PosY:
        case Prop::PosZ: {
            Vector3 p = t->Position();
            p[static_cast<int>(n.prop) - static_cast<int>(Prop::PosX)] = v.x;
            t->SetPosition(p);
            break;
        }
        case Prop::LocalRot: t->SetLocalRotation(AsQuat(v)); break;
        case Prop::Rot: t->SetRotation(AsQuat(v)); break;
        case Prop::LocalEuler: t->SetLocalEulerAngles(AsVec3(v)); break;
        case Prop::Euler: t->SetEulerAngles(AsVec3(v)); break;
        case Prop::LocalScale: t->SetLocalScale(AsVec3(v)); break;
        case Prop::LocalScaleX:
        case Prop::LocalScaleY:
        case Prop::LocalScaleZ: {
            Vector3 s = t->LocalScale();
            s[static_cast<int>(n.prop) - static_cast<int>(Prop::LocalScaleX)] = v.x;
            t->SetLocalScale(s);
            break;
        }
        case Prop::Jump:
        case Prop::LocalJump: {
            // Each hop is a parabola over its share of the time: 0 at both ends, jumpPower at the top.
            const double hops = static_cast<double>(raw) * n.numJumps;
            // With 2 jumps, raw 0.25 gives 0.5 hops and phase 0.5, so the factor 4 * 0.5 * 0.5 is
            // 1 and the height is the full jumpPower.
            double phase = hops - std::floor(hops);
            // At the ends the offset is exactly 0, so the tween lands on the given position
            // without rounding error.
            if (raw >= 1.0f || raw <= 0.0f) phase = 0.0;
            Vector3 p = AsVec3(v);
            p.y += static_cast<float>(n.jumpPower * 4.0 * phase * (1.0 - phase));
            if (n.prop == Prop::Jump)
                t->SetPosition(p);
            else
                t->SetLocalPosition(p);
            break;
        }
        default: break;
    }
    return true;
}

// Adds a relative offset to a base. Rotations multiply instead, with the base on the left, and are
// normalised to stay unit length.
Vector4 TweenEngine::Combine(Kind kind, const Vector4& base, const Vector4& offset) {
    if (kind == Kind::Quat) return Pack(glm::normalize(AsQuat(base) * AsQuat(offset)));
    return base + offset;
}

// Gives the length that Begin divides by the speed. Colours count all four components, and
// rotations use the angle between them.
double TweenEngine::Distance(Kind kind, const Vector4& a, const Vector4& b) {
    switch (kind) {
        case Kind::Float: return std::fabs(b.x - a.x);
        case Kind::Vec2: return glm::length(Vector2(b.x - a.x, b.y - a.y));
        case Kind::Vec3: return glm::length(AsVec3(b) - AsVec3(a));
        case Kind::Color: return glm::length(b - a);
        case Kind::Quat: return Math::Angle(AsQuat(a), AsQuat(b));
        default: return 0.0;
    }
}

// Maps eased progress to a value; progress may go past 0 or 1 when an ease overshoots. Rotations
// use slerp and take no account of `loop`.
Vector4 TweenEngine::Interpolate(const TweenNode& n, float progress, int loop) const {
    if (n.kind == Kind::Quat) {
        if (progress == 1.0f) return n.end;
        if (progress == 0.0f) return n.start;
        Quaternion q = glm::slerp(AsQuat(n.start), AsQuat(n.end), progress);
        return Pack(glm::normalize(q));
    }
    // The ends are written as given, not rebuilt from start + change (which rounds).
    Vector4 v = progress == 1.0f ? n.end : progress == 0.0f ? n.start : n.start + n.change * progress;
    // Each finished loop shifts the result by one full change: from 0 to 10, half-way through loop
    // index 2, it is 5 + 20 = 25.
    if (n.loopType == LoopType::Incremental && loop > 0) v += n.change * static_cast<float>(loop);
    return v;
}

// ---------------------------------------------------------------- stepping

bool TweenEngine::Begin(uint32_t index, uint32_t gen) {
    TweenNode& n = At(index);
    // Set before any user code runs, so a getter or OnStart that leads back into Goto cannot begin
    // the tween twice.
    n.started = true;
    if (!n.isSequence) {
        // The start is read only now, after the delay, so the tween leaves from wherever the value
        // is at that moment. From and others that fixed it earlier skip this.
        if (!n.startCaptured) {
            Vector4 current = n.end;
            if (!Read(index, gen, current)) return false;
            n.start = current;
            if (n.relative) n.end = Combine(n.kind, current, n.end);
            n.startCaptured = true;
        }
        // Must follow the relative adjustment, which still alters `end`.
        n.change = n.end - n.start;
        if (n.speedBased) {
            const double speed = n.duration;
            // Until here duration holds units per second: a distance of 10 at speed 5 becomes 2 s.
            // A speed of 0 gives duration 0, which GotoTween treats as already finished
            // travelling.
            n.duration = speed > 0.0 ? Distance(n.kind, n.start, n.end) / speed : 0.0;
            n.speedBased = false;
        }
    }
    return Call(index, gen, n.onStart, "OnStart");
}

// Moves a node to an absolute position that includes its delay: with a delay of 1, position 3 is 2
// s of play. Before the delay is over only the position is stored. False means that the caller
// must not go on with this step.
bool TweenEngine::Goto(uint32_t index, double pos, bool silent) {
    TweenNode& n = At(index);
    const uint32_t gen = n.generation;
    n.pos = pos;
    if (!n.started) {
        if (pos < n.delay) return true;
        if (!Begin(index, gen)) return false;
    }
    const double t = std::max(0.0, pos - n.delay);
    return n.isSequence ? GotoTimeline(index, gen, t, silent) : GotoTween(index, gen, t, silent);
}

// Brings the loop count and end flag up to date and runs their callbacks. Moving back lowers the
// count without callbacks, so those loops can report again when replayed.
bool TweenEngine::FinishLoops(uint32_t index, uint32_t gen, int done, bool finished, bool silent) {
    TweenNode& n = At(index);
    if (done > n.completedLoops) {
        // One large step may pass many short loops, so the calls are capped, yet the count still
        // jumps to `done`. It is stored first, so a callback reads the new total.
        const int steps = std::min(done - n.completedLoops, MaxStepCallbacksPerStep);
        n.completedLoops = done;
        if (!silent && n.onStepComplete)
            for (int i = 0; i < steps; ++i)
                if (!Call(index, gen, n.onStepComplete, "OnStepComplete")) return false;
    } else if (done < n.completedLoops) {
        n.completedLoops = done;
    }
    if (!finished) {
        n.atEnd = false;
    } else if (!n.atEnd) {
        // Set before OnComplete, which therefore runs once per arrival at the end; an unfinished
        // position clears the flag. Advance uses it to retire the tween.
        n.atEnd = true;
        if (!silent && !Call(index, gen, n.onComplete, "OnComplete")) return false;
    }
    return true;
}

// Locates the loop, eases, writes, then runs OnUpdate before the loop and completion callbacks, so
// that these see the value already applied. `silent` holds back all three callbacks.
bool TweenEngine::GotoTween(uint32_t index, uint32_t gen, double t, bool silent) {
    TweenNode& n = At(index);
    const Place p = Locate(n, t);
    float raw = 0.0f;
    float progress = 0.0f;
    // Avoids a division by zero: the tween goes straight to its end, or to its start when the loop
    // it stops in is mirrored.
    if (n.duration <= 0.0) {
        raw = progress = p.mirrored ? 0.0f : 1.0f;
    } else {
        raw = static_cast<float>(p.local / n.duration);
        if (!Progress(index, gen, p.local, progress)) return false;
    }
    if (!Write(index, gen, Interpolate(n, progress, p.loop), raw)) return false;
    if (!silent && n.hasUpdateHook && !Call(index, gen, n.onUpdate, "OnUpdate")) return false;
    const int done = p.finished ? n.EffectiveLoops() : p.loop;
    return FinishLoops(index, gen, done, p.finished, silent);
}

// ---------------------------------------------------------------- ending

bool TweenEngine::KillNode(uint32_t index, bool complete) {
    TweenNode& n = At(index);
    if (n.state != NodeState::Alive) return false;
    const uint32_t gen = n.generation;
    // Asked to complete while its completion is already playing (from its own callbacks): that one
    // finishes the job.
    if (complete && n.completing) return true;
    if (complete) {
        n.completing = true;
        if (n.loops < 0) {
            // Endless: complete the loop in progress.
            if (n.isSequence) {
                n.loops = n.lastLoop + 1;
            } else {
                const double t = std::max(0.0, n.pos - n.delay);
                // At 5 s in loops of 2 s, floor(2.5) + 1 = 3 loops, so the tween completes at 6 s.
                // The cap keeps the conversion within int.
                n.loops = n.duration > 0.0 ? static_cast<int>(std::min(std::floor(t / n.duration), 1.0e9)) + 1 : 1;
            }
        }
        // Total() is worked out before Goto runs Begin. If Begin then turned a speed of 2 over a
        // distance of 10 into 5 s, position 2 would fall short of the end, so an unstarted tween
        // keeps its number as seconds.
        n.speedBased = n.speedBased && n.started;
        if (!Goto(index, n.Total(), false)) return true;
    }
    // The callbacks run by Goto may have killed the node already, and its generation has then
    // moved on.
    if (!Alive(index, gen)) return true;
    // State and generation change before any further user code: handles go stale at once, and a
    // nested kill of the same node returns at the top.
    n.state = NodeState::Dead;
    ++n.generation;
    activeDirty = true;
    if (n.isSequence)
        --liveSequences;
    else
        --liveTweens;
    graveyard.push_back(index);
    if (n.isSequence)
        for (size_t k = 0; k < n.children.size(); ++k) {
            const Child& c = n.children[k];
            // Children end without completing, and their OnKill runs before that of the sequence.
            // The generation check skips a child whose slot has moved on.
            if (c.index != NoIndex && Alive(c.index, c.generation)) KillNode(c.index, false);
        }
    if (n.onKill) {
        std::string error;
        bool failed = false;
        // Holds Collect back while onKill runs; resetting the node now would destroy the function
        // being executed.
        ++callDepth;
        try {
            n.onKill();
        } catch (const FatalError&) {
            --callDepth;
            throw;
        } catch (const std::exception& e) {
            failed = true;
            error = e.what();
        } catch (...) {
            failed = true;
            error = "unknown exception";
        }
        --callDepth;
        if (failed) Log::Error(std::string("Tween OnKill failed: ") + error);
    }
    return true;
}

void TweenEngine::Advance(float scaledDelta, float unscaledDelta) {
    // Negative, NaN and infinite deltas count as 0, so time neither runs backwards nor spoils a
    // position.
    const double scaled = std::isfinite(scaledDelta) && scaledDelta > 0.0f ? scaledDelta : 0.0;
    const double unscaled = std::isfinite(unscaledDelta) && unscaledDelta > 0.0f ? unscaledDelta : 0.0;
    // Keeps Collect from compacting `active` under the loop. New tweens may still reallocate it,
    // hence the access by index.
    ++iterating;
    // Tweens made during this walk start moving next frame.
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = active[i];
        TweenNode& n = At(index);
        // Dead nodes stay listed until Collect, and nested ones are moved by their sequence.
        if (n.state != NodeState::Alive || n.nested) continue;
        // Tested before the pause flag, so a paused tween also ends when its linked object is
        // destroyed.
        if (LinkDead(n)) {
            KillNode(index, false);
            continue;
        }
        if (n.paused) continue;
        const double dt = n.unscaled ? unscaled : scaled;
        // An unstarted tween goes on even with no time passing, so one without a delay begins and
        // writes its first value while the time scale is 0.
        if (dt <= 0.0 && n.started) continue;
        const uint32_t gen = n.generation;
        // Clamping to Total() makes a long frame land exactly on the end.
        if (!Goto(index, std::min(n.pos + dt, n.Total()), false)) continue;
        // OnComplete has already run inside Goto, so the node is killed without completing; only
        // OnKill is left to run.
        if (Alive(index, gen) && n.atEnd) KillNode(index, false);
    }
    --iterating;
    Collect();
}

// ---------------------------------------------------------------- building

uint32_t TweenEngine::NewTween(Prop prop, Kind kind, float duration) {
    const uint32_t index = Allocate(false);
    TweenNode& n = At(index);
    n.prop = prop;
    n.kind = kind;
    // NaN and negative durations become 0, which makes the tween reach its end on its first step.
    n.duration = std::isnan(duration) || duration < 0.0f ? 0.0 : duration;
    return index;
}

// Only the end is stored here; Begin reads the start later, so chained setters such as SetRelative
// can still take effect. The transform's own id is the default target.
Tween TweenEngine::TransformTween(Transform& t, Prop prop, Kind kind, const Vector4& end, float duration) {
    const uint32_t index = NewTween(prop, kind, duration);
    TweenNode& n = At(index);
    n.transform.Reset(&t);
    n.targetId = t.GetInstanceID();
    n.end = end;
    return Tween(KeyOf(index));
}

}  // namespace Engine::TweenDetail
