// Inside the tween library only: the pool of tween and sequence nodes and the engine that steps them, which
// the library's files (the service, the handles, sequences, delayed calls) share. Other modules include
// Tweens.hpp and Tween.hpp, never this.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/FatalError.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/Tweens.hpp"

namespace Engine {

class Transform;

// Hidden from the shared library's symbol table: the engine's many small steps bind inside the library, so
// they are called directly and inlined within a file instead of going through the table.
namespace [[gnu::visibility("hidden")]] TweenDetail {

constexpr uint32_t NoIndex = std::numeric_limits<uint32_t>::max();
// Nodes live in fixed chunks that never move, so a node stays where it is while a callback makes new
// tweens and the pool grows.
constexpr uint32_t ChunkSize = 256;
// A huge frame over a tiny looping sequence would replay thousands of passes; beyond this many in one
// step the passes in between are skipped (their end states are identical anyway).
constexpr int MaxPassesPerStep = 16;
constexpr int MaxStepCallbacksPerStep = 1000;
// A capacity beyond this is taken as a typo: making that many slots up front could exhaust memory.
constexpr uint64_t MaxPreallocated = 1u << 16;
constexpr double Infinite = std::numeric_limits<double>::infinity();

enum class NodeState : uint8_t { Free, Alive, Dead };

// What a tween writes to.
enum class Prop : uint8_t {
    Custom,   // getter and setter
    Value,    // from/to handed to a setter
    Timer,    // nothing (delayed calls)
    LocalPos,
    Pos,
    LocalPosX,
    LocalPosY,
    LocalPosZ,
    PosX,
    PosY,
    PosZ,
    LocalRot,
    Rot,
    LocalEuler,
    Euler,
    LocalScale,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    Jump,
    LocalJump,
};

// How the four stored floats are read.
enum class Kind : uint8_t { None, Float, Vec2, Vec3, Color, Quat };

template <class T>
using SetterArg = std::conditional_t<std::is_same_v<T, float>, float, const T&>;

template <class T>
struct Access {
    std::function<T()> get;
    std::function<void(SetterArg<T>)> set;
};
using Accessor = std::variant<std::monostate, Access<float>, Access<Vector2>, Access<Vector3>, Access<Color>,
                              Access<Quaternion>>;

inline Vector4 Pack(float v) { return {v, 0, 0, 0}; }
inline Vector4 Pack(const Vector2& v) { return {v.x, v.y, 0, 0}; }
inline Vector4 Pack(const Vector3& v) { return {v.x, v.y, v.z, 0}; }
inline Vector4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline Vector4 Pack(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 AsVec3(const Vector4& v) { return {v.x, v.y, v.z}; }
inline Color AsColor(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
inline Quaternion AsQuat(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }

// One entry of a sequence's timeline: a nested tween (index set) or a callback.
struct Child {
    uint32_t index = NoIndex;
    uint32_t generation = 0;
    double start = 0.0;
    double end = 0.0;
    TweenCallback callback;
};

inline double SanitizeSeconds(float seconds) {
    if (std::isnan(seconds) || seconds < 0.0f) return 0.0;
    return seconds;
}

// A tween or a sequence. Slots are reused; `generation` tells a handle whether the slot still holds its tween.
struct TweenNode {
    // Read every frame: kept together at the front so a step touches few cache lines.
    uint32_t generation = 1;
    NodeState state = NodeState::Free;
    bool isSequence = false;
    bool nested = false;
    bool started = false;
    bool paused = false;
    bool unscaled = false;
    bool relative = false;
    bool speedBased = false;
    bool startCaptured = false;
    bool atEnd = false;
    bool completing = false;
    bool freshPass = true;
    bool hasCurve = false;
    bool hasUpdateHook = false;
    Prop prop = Prop::Timer;
    Kind kind = Kind::None;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;             // -1: endless
    int completedLoops = 0;
    int lastLoop = 0;          // the pass a sequence's timeline is in
    int numJumps = 1;
    float overshoot = Easing::DefaultOvershoot;
    float period = Easing::DefaultPeriod;
    float jumpPower = 0.0f;
    double delay = 0.0;
    double duration = 0.0;     // one loop (for a speed-based tween, units per second until it starts)
    double pos = 0.0;          // seconds since the tween was made, delay included
    double timelinePos = 0.0;  // a sequence's position on its own timeline
    std::shared_ptr<LiveToken> link;
    Ref<Transform> transform;
    Vector4 start{0.0f};
    Vector4 end{0.0f};
    Vector4 change{0.0f};
    Accessor accessor;
    TweenCallback onUpdate;

    // Read on events only.
    double lastStart = 0.0;    // where the last placed tween of a sequence starts (for Join)
    uint32_t parent = NoIndex;
    bool hasIntId = false;
    bool hasStrId = false;
    InstanceId targetId = 0;
    int64_t intId = 0;
    std::string strId;
    EaseCurve curve;
    TweenCallback onStart, onStepComplete, onComplete, onKill;
    std::vector<Child> children;

    int EffectiveLoops() const { return loops < 0 ? 1 : loops; }

    double Total() const {
        if (speedBased && !started) return Infinite;
        if (duration <= 0.0) return delay;
        if (loops < 0) return Infinite;
        return delay + duration * loops;
    }

    // Back to a fresh slot, keeping the children list's memory. The captured callbacks are released only
    // after the slot is clean, because their destructors may run game code that calls back in.
    void Reset() {
        const uint32_t gen = generation;
        std::vector<Child> keep = std::move(children);
        TweenNode old = std::move(*this);
        *this = TweenNode{};
        generation = gen;
        keep.clear();
        children = std::move(keep);
    }
};

// The engine itself; Tweens::Impl is this. Its parts live in the library's files by what they serve: the
// pool, the frame's walk, single tweens and kills in TweenEngine.cpp, timelines in Sequence.cpp.
//
// The steps marked inline are called from their own file only, where they are defined, so that they fold
// into the frame's walk the way they did when the engine was one file; GotoTween is forced, being the
// step every tween takes every frame.
class TweenEngine {
public:
    explicit TweenEngine(Runtime& runtime) : rt(runtime), serial(NextSerial()) {}

    static uint32_t NextSerial();
    static std::vector<TweenEngine*>& Registry();
    static TweenEngine* Find(uint32_t serial);

    Runtime& rt;
    uint32_t serial;
    Runtime::SystemId system = 0;

    std::vector<std::unique_ptr<TweenNode[]>> chunks;
    uint32_t slotCount = 0;
    std::vector<uint32_t> freeSlots;   // popped from the back
    std::vector<uint32_t> active;      // top-level nodes in creation order (dead ones compacted away)
    std::vector<uint32_t> graveyard;   // dead nodes waiting for their callbacks to be released
    std::vector<uint32_t> collecting;
    std::vector<TweenCallback> retiredCallbacks;  // replaced while user code ran; released later
    std::vector<EaseCurve> retiredCurves;

    int tweenCapacity = 0;
    int sequenceCapacity = 0;
    bool warnedTweens = false;
    bool warnedSequences = false;
    int liveTweens = 0;
    int liveSequences = 0;
    int callDepth = 0;   // user code on the stack
    int iterating = 0;   // loops over `active` on the stack
    bool inCollect = false;
    bool activeDirty = false;  // `active` holds dead or nested nodes
    Ease defaultEase = Ease::OutQuad;

    // ---------------------------------------------------------------- pool

    TweenNode& At(uint32_t index) { return chunks[index / ChunkSize][index % ChunkSize]; }
    const TweenNode& At(uint32_t index) const { return chunks[index / ChunkSize][index % ChunkSize]; }

    bool Alive(uint32_t index, uint32_t gen) const {
        const TweenNode& n = At(index);
        return n.state == NodeState::Alive && n.generation == gen;
    }

    TweenNode* Live(const TweenKey& key) {
        if (key.index >= slotCount) return nullptr;
        TweenNode& n = At(key.index);
        return (n.state == NodeState::Alive && n.generation == key.generation) ? &n : nullptr;
    }

    TweenKey KeyOf(uint32_t index) { return TweenKey{serial, index, At(index).generation}; }

    void Grow();
    void Reserve(int tweens, int sequences);
    uint32_t Allocate(bool sequence);
    // Releases dead nodes. Only runs when no user code and no walk over `active` is on the stack, so no
    // callback is ever destroyed while it runs and no walk sees the list shrink.
    void Collect();

    // ---------------------------------------------------------------- user code

    void Fail(uint32_t index, uint32_t gen, const char* what, const char* error);

    // Runs user code on behalf of node `index`. A throw is logged and kills the node; the frame goes on.
    // A fatal error ends the run instead (the runtime, and this engine with it, is torn down after it).
    // Returns whether the node is still alive afterwards.
    template <class F>
    bool Guarded(uint32_t index, uint32_t gen, const char* what, F&& f) {
        ++callDepth;
        try {
            f();
        } catch (const FatalError&) {
            --callDepth;
            throw;
        } catch (const std::exception& e) {
            --callDepth;
            Fail(index, gen, what, e.what());
            return false;
        } catch (...) {
            --callDepth;
            Fail(index, gen, what, "unknown exception");
            return false;
        }
        --callDepth;
        return Alive(index, gen);
    }

    bool Call(uint32_t index, uint32_t gen, const TweenCallback& fn, const char* what) {
        if (!fn) return Alive(index, gen);
        return Guarded(index, gen, what, [&fn] { fn(); });
    }

    // ---------------------------------------------------------------- values

    static bool LinkDead(const TweenNode& n) { return (n.link && !n.link->alive) || n.transform.IsDead(); }

    bool Read(uint32_t index, uint32_t gen, Vector4& out);
    // `raw` is the linear progress through the current loop; jumps place their hops by it.
    bool Write(uint32_t index, uint32_t gen, const Vector4& v, float raw);
    static Vector4 Combine(Kind kind, const Vector4& base, const Vector4& offset);
    inline static double Distance(Kind kind, const Vector4& a, const Vector4& b);
    inline Vector4 Interpolate(const TweenNode& n, float progress, int loop) const;

    // Eased progress at `local` seconds into a loop of `n.duration` (> 0) seconds.
    bool Progress(uint32_t index, uint32_t gen, double local, float& out) {
        TweenNode& n = At(index);
        if (n.hasCurve) {
            const float x = static_cast<float>(local / n.duration);
            return Guarded(index, gen, "ease curve", [&] { out = n.curve(x); });
        }
        if (local >= n.duration && Easing::EndsAtOne(n.ease)) {
            out = 1.0f;
            return true;
        }
        out = Easing::Evaluate(n.ease, static_cast<float>(local), static_cast<float>(n.duration), n.overshoot,
                               n.period);
        return true;
    }

    struct Place {
        int loop = 0;         // index of the loop the time falls in
        double local = 0.0;   // seconds into that loop, already mirrored for a backward Yoyo pass
        bool finished = false;
        bool mirrored = false;
    };

    static Place Locate(const TweenNode& n, double t) {
        Place p;
        const bool endless = n.loops < 0;
        if (n.duration <= 0.0) {
            p.finished = true;
            p.loop = n.EffectiveLoops() - 1;
        } else if (!endless && t >= n.duration * n.loops) {
            p.finished = true;
            p.loop = n.loops - 1;
            p.local = n.duration;
        } else {
            const double q = std::floor(t / n.duration);
            p.loop = static_cast<int>(std::min(q, 1.0e9));
            p.local = std::clamp(t - q * n.duration, 0.0, n.duration);
        }
        p.mirrored = n.loopType == LoopType::Yoyo && (p.loop % 2) == 1;
        if (p.mirrored) p.local = n.duration - p.local;
        return p;
    }

    // ---------------------------------------------------------------- stepping

    // Called once the delay is over: reads the start value and runs OnStart.
    inline bool Begin(uint32_t index, uint32_t gen);
    // Puts node `index` at `pos` seconds since it was made (delay included), firing its callbacks unless
    // `silent` (used when a sequence rewinds). Returns whether the node is still alive.
    bool Goto(uint32_t index, double pos, bool silent);
    bool FinishLoops(uint32_t index, uint32_t gen, int done, bool finished, bool silent);
    [[gnu::always_inline]] inline bool GotoTween(uint32_t index, uint32_t gen, double t, bool silent);

    // ---------------------------------------------------------------- timelines

    // A sequence's timeline position for `local` seconds into a pass: its own ease warps the timeline.
    inline bool TimelineAt(uint32_t index, uint32_t gen, double local, double& out);
    bool GotoTimeline(uint32_t index, uint32_t gen, double t, bool silent);
    // Moves a sequence's timeline to `to`. The move is cut at every start, end and callback it passes, so
    // that even one long step (a hitch, or Complete) plays the events in time order.
    inline bool MoveTimeline(uint32_t index, uint32_t gen, double to, bool silent);
    // The nearest event strictly between `from` and `to`, or `to`.
    inline static double NextStop(const TweenNode& n, double from, double to, bool forward);
    // Updates the nested tweens whose span [from, to] touches (in time order, or reverse order when moving
    // back) and fires the callbacks it passes.
    inline bool Segment(uint32_t index, uint32_t gen, double from, double to, bool forward, bool fresh,
                        bool silent);
    inline bool StepChild(uint32_t index, uint32_t gen, size_t i, double from, double to, bool forward,
                          bool fresh, bool silent);
    // Sets every started nested tween back to its start, latest first, so the earliest start values win.
    inline bool Rewind(uint32_t index, uint32_t gen);

    // ---------------------------------------------------------------- ending

    // Ends a node; with `complete` it first plays to its end. OnKill runs last. Returns false when the
    // node was not alive.
    bool KillNode(uint32_t index, bool complete);
    void Advance(float scaledDelta, float unscaledDelta);

    // Walks the top-level nodes alive now (not those made meanwhile) and ends the ones `match` picks.
    template <class M>
    int KillWhere(bool complete, M&& match) {
        int killed = 0;
        ++iterating;
        const size_t count = active.size();
        for (size_t i = 0; i < count; ++i) {
            const uint32_t index = active[i];
            TweenNode& n = At(index);
            if (n.state == NodeState::Alive && !n.nested && match(n) && KillNode(index, complete)) ++killed;
        }
        // Nested tweens that match leave their sequences.
        const uint32_t slots = slotCount;
        for (uint32_t index = 0; index < slots; ++index) {
            TweenNode& n = At(index);
            if (n.state == NodeState::Alive && n.nested && match(n) && KillNode(index, complete)) ++killed;
        }
        --iterating;
        Collect();
        return killed;
    }

    template <class M>
    bool AnyWhere(M&& match) const {
        for (uint32_t index = 0; index < slotCount; ++index) {
            const TweenNode& n = At(index);
            if (n.state == NodeState::Alive && match(n)) return true;
        }
        return false;
    }

    uint32_t TopOf(uint32_t index) const {
        while (At(index).nested && At(index).parent != NoIndex) index = At(index).parent;
        return index;
    }

    // ---------------------------------------------------------------- building

    uint32_t NewTween(Prop prop, Kind kind, float duration);
    Tween TransformTween(Transform& t, Prop prop, Kind kind, const Vector4& end, float duration);

    // Sequences.
    void Nest(const TweenKey& seqKey, const TweenKey& childKey, TweenOps::Place place, float atTime);
    static void Shift(TweenNode& s, double by);
    static void InsertChild(TweenNode& s, Child entry);
    TweenNode* Buildable(const TweenKey& seqKey);
};

// ---- what the handles reach the engine through

inline TweenEngine* EngineOf(const TweenKey& key) { return TweenEngine::Find(key.owner); }

inline TweenNode* LiveNode(const TweenKey& key, TweenEngine** engine = nullptr) {
    TweenEngine* e = EngineOf(key);
    if (!e) return nullptr;
    if (engine) *engine = e;
    return e->Live(key);
}

}  // namespace TweenDetail

// The service's engine. Hidden like its base: it is the library's own.
struct __attribute__((visibility("hidden"))) Tweens::Impl : TweenDetail::TweenEngine {
    using TweenEngine::TweenEngine;
};

}  // namespace Engine
