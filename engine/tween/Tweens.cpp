#include "engine/tween/Tweens.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/services/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace Engine {

namespace {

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

Vector4 Pack(float v) { return {v, 0, 0, 0}; }
Vector4 Pack(const Vector2& v) { return {v.x, v.y, 0, 0}; }
Vector4 Pack(const Vector3& v) { return {v.x, v.y, v.z, 0}; }
Vector4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Vector4 Pack(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Vector3 AsVec3(const Vector4& v) { return {v.x, v.y, v.z}; }
Color AsColor(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
Quaternion AsQuat(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }

// One entry of a sequence's timeline: a nested tween (index set) or a callback.
struct Child {
    uint32_t index = NoIndex;
    uint32_t generation = 0;
    double start = 0.0;
    double end = 0.0;
    TweenCallback callback;
};

double SanitizeSeconds(float seconds) {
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

// The engine itself. It lives in this file only (internal linkage), so its many small steps are called
// directly and inlined rather than through the shared library's symbol table.
class TweenEngine {
public:
    explicit TweenEngine(Runtime& runtime) : rt(runtime), serial(NextSerial()) {}

    static uint32_t NextSerial() {
        static uint32_t next = 0;
        return ++next;
    }
    static std::vector<TweenEngine*>& Registry() {
        static std::vector<TweenEngine*> engines;
        return engines;
    }
    static TweenEngine* Find(uint32_t serial) {
        if (serial == 0) return nullptr;
        for (TweenEngine* e : Registry())
            if (e->serial == serial) return e;
        return nullptr;
    }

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

    void Grow() {
        chunks.push_back(std::make_unique<TweenNode[]>(ChunkSize));
        const uint32_t first = slotCount;
        slotCount += ChunkSize;
        freeSlots.reserve(slotCount);
        active.reserve(slotCount);
        graveyard.reserve(slotCount);
        collecting.reserve(slotCount);
        for (uint32_t i = slotCount; i-- > first;) freeSlots.push_back(i);
    }

    void Reserve(int tweens, int sequences) {
        tweenCapacity = std::max(0, tweens);
        sequenceCapacity = std::max(0, sequences);
        uint64_t want = static_cast<uint64_t>(tweenCapacity) + static_cast<uint64_t>(sequenceCapacity);
        if (want > MaxPreallocated) {
            Log::Warning("Tween engine: a capacity of " + std::to_string(want) + " is more than is made up front; " +
                         std::to_string(MaxPreallocated) + " slots are, and the pool grows as needed");
            want = MaxPreallocated;
        }
        while (slotCount < want) Grow();
    }

    uint32_t Allocate(bool sequence) {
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

    // Releases dead nodes. Only runs when no user code and no walk over `active` is on the stack, so no
    // callback is ever destroyed while it runs and no walk sees the list shrink.
    void Collect() {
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
            collecting.swap(graveyard);
            for (uint32_t i : collecting) {
                At(i).Reset();
                freeSlots.push_back(i);
            }
            collecting.clear();
            std::vector<TweenCallback> callbacks = std::move(retiredCallbacks);
            std::vector<EaseCurve> curves = std::move(retiredCurves);
            retiredCallbacks.clear();
            retiredCurves.clear();
        }
        inCollect = false;
    }

    // ---------------------------------------------------------------- user code

    void Fail(uint32_t index, uint32_t gen, const char* what, const char* error) {
        Log::Error(std::string("Tween ") + what + " failed: " + error);
        if (Alive(index, gen)) KillNode(index, false);
    }

    // Runs user code on behalf of node `index`. A throw is logged and kills the node; the frame goes on.
    // Returns whether the node is still alive afterwards.
    template <class F>
    bool Guarded(uint32_t index, uint32_t gen, const char* what, F&& f) {
        ++callDepth;
        try {
            f();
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

    bool Read(uint32_t index, uint32_t gen, Vector4& out) {
        TweenNode& n = At(index);
        if (n.prop == Prop::Custom) {
            return Guarded(index, gen, "getter", [&] {
                std::visit(
                    [&](auto& a) {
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

    // `raw` is the linear progress through the current loop; jumps place their hops by it.
    bool Write(uint32_t index, uint32_t gen, const Vector4& v, float raw) {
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
                double phase = hops - std::floor(hops);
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

    static Vector4 Combine(Kind kind, const Vector4& base, const Vector4& offset) {
        if (kind == Kind::Quat) return Pack(glm::normalize(AsQuat(base) * AsQuat(offset)));
        return base + offset;
    }

    static double Distance(Kind kind, const Vector4& a, const Vector4& b) {
        switch (kind) {
            case Kind::Float: return std::fabs(b.x - a.x);
            case Kind::Vec2: return glm::length(Vector2(b.x - a.x, b.y - a.y));
            case Kind::Vec3: return glm::length(AsVec3(b) - AsVec3(a));
            case Kind::Color: return glm::length(b - a);
            case Kind::Quat: return Math::Angle(AsQuat(a), AsQuat(b));
            default: return 0.0;
        }
    }

    Vector4 Interpolate(const TweenNode& n, float progress, int loop) const {
        if (n.kind == Kind::Quat) {
            if (progress == 1.0f) return n.end;
            if (progress == 0.0f) return n.start;
            Quaternion q = glm::slerp(AsQuat(n.start), AsQuat(n.end), progress);
            return Pack(glm::normalize(q));
        }
        // The ends are written as given, not rebuilt from start + change (which rounds).
        Vector4 v = progress == 1.0f ? n.end : progress == 0.0f ? n.start : n.start + n.change * progress;
        if (n.loopType == LoopType::Incremental && loop > 0) v += n.change * static_cast<float>(loop);
        return v;
    }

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
    bool Begin(uint32_t index, uint32_t gen) {
        TweenNode& n = At(index);
        n.started = true;
        if (!n.isSequence) {
            if (!n.startCaptured) {
                Vector4 current = n.end;
                if (!Read(index, gen, current)) return false;
                n.start = current;
                if (n.relative) n.end = Combine(n.kind, current, n.end);
                n.startCaptured = true;
            }
            n.change = n.end - n.start;
            if (n.speedBased) {
                const double speed = n.duration;
                n.duration = speed > 0.0 ? Distance(n.kind, n.start, n.end) / speed : 0.0;
                n.speedBased = false;
            }
        }
        return Call(index, gen, n.onStart, "OnStart");
    }

    // Puts node `index` at `pos` seconds since it was made (delay included), firing its callbacks unless
    // `silent` (used when a sequence rewinds). Returns whether the node is still alive.
    bool Goto(uint32_t index, double pos, bool silent) {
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

    bool FinishLoops(uint32_t index, uint32_t gen, int done, bool finished, bool silent) {
        TweenNode& n = At(index);
        if (done > n.completedLoops) {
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
            n.atEnd = true;
            if (!silent && !Call(index, gen, n.onComplete, "OnComplete")) return false;
        }
        return true;
    }

    bool GotoTween(uint32_t index, uint32_t gen, double t, bool silent) {
        TweenNode& n = At(index);
        const Place p = Locate(n, t);
        float raw = 0.0f;
        float progress = 0.0f;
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

    // A sequence's timeline position for `local` seconds into a pass: its own ease warps the timeline.
    bool TimelineAt(uint32_t index, uint32_t gen, double local, double& out) {
        TweenNode& n = At(index);
        if (n.duration <= 0.0) {
            out = 0.0;
            return true;
        }
        if (!n.hasCurve && n.ease == Ease::Linear) {
            out = local;
            return true;
        }
        float progress = 0.0f;
        if (!Progress(index, gen, local, progress)) return false;
        out = n.duration * progress;
        return true;
    }

    bool GotoTimeline(uint32_t index, uint32_t gen, double t, bool silent) {
        TweenNode& n = At(index);
        const Place p = Locate(n, t);
        const double d = n.duration;
        const bool restarts = n.loopType != LoopType::Yoyo;

        if (p.loop - n.lastLoop > MaxPassesPerStep) n.lastLoop = p.loop - 1;
        while (n.lastLoop < p.loop) {
            // Finish the pass we are in, then start the next one (from the top unless it plays back).
            const bool backPass = n.loopType == LoopType::Yoyo && (n.lastLoop % 2) == 1;
            double edge;
            if (!TimelineAt(index, gen, backPass ? 0.0 : d, edge)) return false;
            if (!MoveTimeline(index, gen, edge, silent)) return false;
            ++n.lastLoop;
            if (!FinishLoops(index, gen, n.lastLoop, false, silent)) return false;
            if (restarts && !Rewind(index, gen)) return false;
        }
        while (n.lastLoop > p.loop) {
            // Moved back across a pass boundary (a parent sequence rewinding or playing backwards).
            const bool backPass = n.loopType == LoopType::Yoyo && (n.lastLoop % 2) == 1;
            double edge;
            if (!TimelineAt(index, gen, backPass ? d : 0.0, edge)) return false;
            if (!MoveTimeline(index, gen, edge, true)) return false;
            --n.lastLoop;
            if (restarts) {
                if (!TimelineAt(index, gen, d, edge)) return false;
                if (!MoveTimeline(index, gen, edge, true)) return false;
            }
        }

        double target;
        if (!TimelineAt(index, gen, p.local, target)) return false;
        if (!MoveTimeline(index, gen, target, silent)) return false;
        if (!silent && n.hasUpdateHook && !Call(index, gen, n.onUpdate, "OnUpdate")) return false;
        const int done = p.finished ? n.EffectiveLoops() : p.loop;
        return FinishLoops(index, gen, done, p.finished, silent);
    }

    // Moves a sequence's timeline to `to`. The move is cut at every start, end and callback it passes, so
    // that even one long step (a hitch, or Complete) plays the events in time order.
    bool MoveTimeline(uint32_t index, uint32_t gen, double to, bool silent) {
        TweenNode& n = At(index);
        double from = n.timelinePos;
        bool fresh = n.freshPass;
        if (to == from && !fresh) return true;
        const bool forward = to >= from;
        for (;;) {
            const double stop = NextStop(n, from, to, forward);
            if (!Segment(index, gen, from, stop, forward, fresh, silent)) return false;
            if (stop == to) return true;
            from = stop;
            fresh = false;
        }
    }

    // The nearest event strictly between `from` and `to`, or `to`.
    static double NextStop(const TweenNode& n, double from, double to, bool forward) {
        double stop = to;
        for (const Child& c : n.children) {
            for (double t : {c.start, c.end}) {
                if (forward ? (t > from && t < stop) : (t < from && t > stop)) stop = t;
            }
        }
        return stop;
    }

    // Updates the nested tweens whose span [from, to] touches (in time order, or reverse order when moving
    // back) and fires the callbacks it passes.
    bool Segment(uint32_t index, uint32_t gen, double from, double to, bool forward, bool fresh, bool silent) {
        TweenNode& n = At(index);
        n.timelinePos = to;
        n.freshPass = false;
        const size_t count = n.children.size();
        for (size_t k = 0; k < count; ++k) {
            const size_t i = forward ? k : count - 1 - k;
            if (!StepChild(index, gen, i, from, to, forward, fresh, silent)) return false;
        }
        return true;
    }

    bool StepChild(uint32_t index, uint32_t gen, size_t i, double from, double to, bool forward, bool fresh,
                   bool silent) {
        // The children list is frozen once a sequence starts, so this reference stays valid.
        const Child& c = At(index).children[i];
        if (c.index == NoIndex) {
            const bool passed = forward ? ((c.start > from || (fresh && c.start >= from)) && c.start <= to)
                                        : (c.start < from && c.start >= to);
            if (passed && !silent) return Call(index, gen, c.callback, "sequence callback");
            return true;
        }
        if (!Alive(c.index, c.generation)) return true;
        TweenNode& child = At(c.index);
        if (LinkDead(child)) {
            KillNode(c.index, false);
            return Alive(index, gen);
        }
        if (!child.started && to < c.start) return true;
        const double target = std::clamp(to - c.start, 0.0, c.end - c.start);
        if (child.started && child.pos == target) return true;
        Goto(c.index, target, silent);
        return Alive(index, gen);
    }

    // Sets every started nested tween back to its start, latest first, so the earliest start values win.
    bool Rewind(uint32_t index, uint32_t gen) {
        TweenNode& n = At(index);
        for (size_t k = n.children.size(); k-- > 0;) {
            const Child& c = n.children[k];
            if (c.index == NoIndex || !Alive(c.index, c.generation)) continue;
            TweenNode& child = At(c.index);
            if (!child.started || LinkDead(child)) continue;
            Goto(c.index, 0.0, true);
            if (!Alive(index, gen)) return false;
        }
        n.timelinePos = 0.0;
        n.freshPass = true;
        return true;
    }

    // Ends a node; with `complete` it first plays to its end. OnKill runs last. Returns false when the
    // node was not alive.
    bool KillNode(uint32_t index, bool complete) {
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
                    n.loops = n.duration > 0.0 ? static_cast<int>(std::min(std::floor(t / n.duration), 1.0e9)) + 1 : 1;
                }
            }
            n.speedBased = n.speedBased && n.started;
            if (!Goto(index, n.Total(), false)) return true;
        }
        if (!Alive(index, gen)) return true;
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
                if (c.index != NoIndex && Alive(c.index, c.generation)) KillNode(c.index, false);
            }
        if (n.onKill) {
            std::string error;
            bool failed = false;
            ++callDepth;
            try {
                n.onKill();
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

    void Advance(float scaledDelta, float unscaledDelta) {
        const double scaled = std::isfinite(scaledDelta) && scaledDelta > 0.0f ? scaledDelta : 0.0;
        const double unscaled = std::isfinite(unscaledDelta) && unscaledDelta > 0.0f ? unscaledDelta : 0.0;
        ++iterating;
        // Tweens made during this walk start moving next frame.
        const size_t count = active.size();
        for (size_t i = 0; i < count; ++i) {
            const uint32_t index = active[i];
            TweenNode& n = At(index);
            if (n.state != NodeState::Alive || n.nested) continue;
            if (LinkDead(n)) {
                KillNode(index, false);
                continue;
            }
            if (n.paused) continue;
            const double dt = n.unscaled ? unscaled : scaled;
            if (dt <= 0.0 && n.started) continue;
            const uint32_t gen = n.generation;
            if (!Goto(index, std::min(n.pos + dt, n.Total()), false)) continue;
            if (Alive(index, gen) && n.atEnd) KillNode(index, false);
        }
        --iterating;
        Collect();
    }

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

    uint32_t NewTween(Prop prop, Kind kind, float duration) {
        const uint32_t index = Allocate(false);
        TweenNode& n = At(index);
        n.prop = prop;
        n.kind = kind;
        n.duration = std::isnan(duration) || duration < 0.0f ? 0.0 : duration;
        return index;
    }

    Tween TransformTween(Transform& t, Prop prop, Kind kind, const Vector4& end, float duration) {
        const uint32_t index = NewTween(prop, kind, duration);
        TweenNode& n = At(index);
        n.transform.Reset(&t);
        n.targetId = t.GetInstanceID();
        n.end = end;
        return Tween(KeyOf(index));
    }

    template <class T>
    Tween Custom(std::function<T()> getter, std::function<void(SetterArg<T>)> setter, const T& end, float duration,
                 Kind kind) {
        if (!getter || !setter) {
            Log::Warning("Tween engine: a tween needs both a getter and a setter; nothing was started");
            return Tween();
        }
        const uint32_t index = NewTween(Prop::Custom, kind, duration);
        TweenNode& n = At(index);
        n.accessor.emplace<Access<T>>(Access<T>{std::move(getter), std::move(setter)});
        n.end = Pack(end);
        return Tween(KeyOf(index));
    }

    template <class T>
    Tween FromTo(const T& from, const T& to, float duration, std::function<void(SetterArg<T>)> onValue, Kind kind) {
        const uint32_t index = NewTween(Prop::Value, kind, duration);
        TweenNode& n = At(index);
        n.accessor.emplace<Access<T>>(Access<T>{nullptr, std::move(onValue)});
        n.start = Pack(from);
        n.end = Pack(to);
        n.startCaptured = true;
        return Tween(KeyOf(index));
    }

    void Nest(const TweenKey& seqKey, const TweenKey& childKey, TweenOps::Place place, float atTime) {
        TweenNode* s = Live(seqKey);
        if (!s || !s->isSequence) return;
        if (s->started || s->nested) {
            Log::Warning(s->started
                             ? "Tween engine: a sequence can only be built before it starts; the tween stays on its own"
                             : "Tween engine: a sequence placed in another can no longer change; the tween stays on its own");
            return;
        }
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
        if (c->loops < 0) {
            Log::Warning("Tween engine: endless loops cannot play inside a sequence; the tween plays once");
            c->loops = 1;
        }
        if (c->speedBased) {
            Log::Warning("Tween engine: a speed-based tween cannot play inside a sequence; its speed is read as seconds");
            c->speedBased = false;
        }
        const double length = c->Total();
        double start = 0.0;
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
        c->nested = true;
        activeDirty = true;
        c->parent = seqKey.index;
        c->paused = false;
        Child entry;
        entry.index = childKey.index;
        entry.generation = childKey.generation;
        entry.start = start;
        entry.end = start + length;
        InsertChild(*s, std::move(entry));
    }

    static void Shift(TweenNode& s, double by) {
        for (Child& c : s.children) {
            c.start += by;
            c.end += by;
        }
        s.duration += by;
        s.lastStart += by;
    }

    static void InsertChild(TweenNode& s, Child entry) {
        if (s.children.capacity() == 0) s.children.reserve(4);
        auto at = std::upper_bound(s.children.begin(), s.children.end(), entry.start,
                                   [](double t, const Child& c) { return t < c.start; });
        s.children.insert(at, std::move(entry));
    }

    TweenNode* Buildable(const TweenKey& seqKey) {
        TweenNode* s = Live(seqKey);
        if (!s || !s->isSequence) return nullptr;
        if (s->started || s->nested) {
            Log::Warning(s->started ? "Tween engine: a sequence can only be built before it starts"
                                    : "Tween engine: a sequence placed in another can no longer change");
            return nullptr;
        }
        return s;
    }
};

// ==================================================================== handle operations

TweenEngine* EngineOf(const TweenKey& key) { return TweenEngine::Find(key.owner); }

TweenNode* LiveNode(const TweenKey& key, TweenEngine** engine = nullptr) {
    TweenEngine* e = EngineOf(key);
    if (!e) return nullptr;
    if (engine) *engine = e;
    return e->Live(key);
}

void WarnNested(const char* what) {
    Log::Warning(std::string("Tween engine: ") + what + " of a tween inside a sequence is set by its sequence");
}

}  // namespace

struct Tweens::Impl : TweenEngine {
    using TweenEngine::TweenEngine;
};

namespace TweenOps {

bool IsActive(const TweenKey& key) { return LiveNode(key) != nullptr; }

bool IsPlaying(const TweenKey& key) {
    TweenEngine* e = nullptr;
    if (!LiveNode(key, &e)) return false;
    return !e->At(e->TopOf(key.index)).paused;
}

void Kill(const TweenKey& key, bool complete) {
    TweenEngine* e = nullptr;
    if (!LiveNode(key, &e)) return;
    e->KillNode(key.index, complete);
    e->Collect();
}

void Pause(const TweenKey& key) {
    TweenNode* n = LiveNode(key);
    if (!n) return;
    if (n->nested) return WarnNested("Pausing");
    n->paused = true;
}

void Play(const TweenKey& key) {
    TweenNode* n = LiveNode(key);
    if (!n) return;
    if (n->nested) return WarnNested("Playing");
    n->paused = false;
}

float Elapsed(const TweenKey& key, bool includeLoops) {
    TweenNode* n = LiveNode(key);
    if (!n) return 0.0f;
    double t = std::max(0.0, n->pos - n->delay);
    if (!includeLoops && n->duration > 0.0 && !n->speedBased) {
        if (n->atEnd) return static_cast<float>(n->duration);
        t -= std::floor(t / n->duration) * n->duration;
    }
    return static_cast<float>(t);
}

float Duration(const TweenKey& key, bool includeLoops) {
    TweenNode* n = LiveNode(key);
    if (!n) return 0.0f;
    if (!includeLoops) return static_cast<float>(n->duration);
    if (n->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(n->duration * n->loops);
}

int CompletedLoops(const TweenKey& key) {
    TweenNode* n = LiveNode(key);
    return n ? n->completedLoops : 0;
}

void SetEase(const TweenKey& key, Ease ease, float overshootOrAmplitude, float period) {
    TweenEngine* e = nullptr;
    TweenNode* n = LiveNode(key, &e);
    if (!n) return;
    n->ease = ease;
    n->overshoot = std::isfinite(overshootOrAmplitude) ? overshootOrAmplitude : Easing::DefaultOvershoot;
    n->period = std::isfinite(period) ? period : Easing::DefaultPeriod;
    n->hasCurve = false;
    if (n->curve) {
        if (e->callDepth > 0) e->retiredCurves.push_back(std::move(n->curve));
        n->curve = nullptr;
    }
}

void SetEaseCurve(const TweenKey& key, EaseCurve curve) {
    TweenEngine* e = nullptr;
    TweenNode* n = LiveNode(key, &e);
    if (!n) return;
    if (e->callDepth > 0 && n->curve) e->retiredCurves.push_back(std::move(n->curve));
    n->curve = std::move(curve);
    n->hasCurve = static_cast<bool>(n->curve);
}

void SetDelay(const TweenKey& key, float seconds) {
    TweenNode* n = LiveNode(key);
    if (!n) return;
    if (n->nested) return WarnNested("The delay");
    if (n->started) {
        Log::Warning("Tween engine: the delay of a tween that has started cannot change");
        return;
    }
    n->delay = SanitizeSeconds(seconds);
}

void SetLoops(const TweenKey& key, int loops, LoopType type) {
    TweenNode* n = LiveNode(key);
    if (!n) return;
    if (n->nested) return WarnNested("The loops");
    n->loops = loops < 0 ? -1 : std::max(1, loops);
    n->loopType = type;
}

void SetUpdate(const TweenKey& key, bool unscaled) {
    if (TweenNode* n = LiveNode(key)) n->unscaled = unscaled;
}

void SetId(const TweenKey& key, int64_t id) {
    if (TweenNode* n = LiveNode(key)) {
        n->intId = id;
        n->hasIntId = true;
    }
}

void SetId(const TweenKey& key, std::string_view id) {
    if (TweenNode* n = LiveNode(key)) {
        n->strId.assign(id);
        n->hasStrId = true;
    }
}

void SetTarget(const TweenKey& key, const Object& target) {
    if (TweenNode* n = LiveNode(key)) n->targetId = target.GetInstanceID();
}

void SetLink(const TweenKey& key, const Object& link) {
    if (TweenNode* n = LiveNode(key)) {
        n->link = link.Token();
        if (n->targetId == 0) n->targetId = link.GetInstanceID();
    }
}

void SetRelative(const TweenKey& key, bool relative) {
    TweenNode* n = LiveNode(key);
    if (!n || n->isSequence) return;
    if (n->startCaptured) {
        if (n->prop != Prop::Value)
            Log::Warning("Tween engine: SetRelative comes too late: the tween's start value is already fixed");
        return;
    }
    n->relative = relative;
}

void SetSpeedBased(const TweenKey& key, bool speedBased) {
    TweenNode* n = LiveNode(key);
    if (!n || n->isSequence) return;
    if (n->started || n->nested) {
        Log::Warning("Tween engine: only a tween that has not started and is not in a sequence can be speed-based");
        return;
    }
    n->speedBased = speedBased;
}

void From(const TweenKey& key, bool relative) {
    TweenEngine* e = nullptr;
    TweenNode* n = LiveNode(key, &e);
    if (!n || n->isSequence || n->prop == Prop::Timer) return;
    if (n->started) {
        Log::Warning("Tween engine: From comes too late: the tween has already started");
        return;
    }
    const uint32_t index = key.index;
    const uint32_t gen = key.generation;
    if (n->prop == Prop::Value) {
        std::swap(n->start, n->end);
    } else {
        Vector4 current = n->end;
        if (!e->Read(index, gen, current)) return;
        const bool rel = relative || n->relative;
        n->start = rel ? TweenEngine::Combine(n->kind, current, n->end) : n->end;
        n->end = current;
        n->relative = false;
        n->startCaptured = true;
    }
    e->Write(index, gen, n->start, 0.0f);
}

void SetHook(const TweenKey& key, Hook hook, TweenCallback callback) {
    TweenEngine* e = nullptr;
    TweenNode* n = LiveNode(key, &e);
    if (!n) return;
    TweenCallback* slot = nullptr;
    switch (hook) {
        case Hook::Start: slot = &n->onStart; break;
        case Hook::Update: slot = &n->onUpdate; break;
        case Hook::StepComplete: slot = &n->onStepComplete; break;
        case Hook::Complete: slot = &n->onComplete; break;
        case Hook::Kill: slot = &n->onKill; break;
    }
    // The callback being replaced may be the one running right now: keep it alive until it has returned.
    if (e->callDepth > 0 && *slot) e->retiredCallbacks.push_back(std::move(*slot));
    *slot = std::move(callback);
    if (hook == Hook::Update) n->hasUpdateHook = static_cast<bool>(*slot);
}

void Nest(const TweenKey& sequence, const TweenKey& child, Place place, float atTime) {
    if (TweenEngine* e = EngineOf(sequence)) e->Nest(sequence, child, place, atTime);
}

void AddInterval(const TweenKey& sequence, float seconds, bool prepend) {
    TweenEngine* e = EngineOf(sequence);
    if (!e) return;
    TweenNode* s = e->Buildable(sequence);
    if (!s) return;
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
    entry.start = entry.end = append ? s->duration : SanitizeSeconds(atTime);
    entry.callback = std::move(callback);
    s->duration = std::max(s->duration, entry.start);
    TweenEngine::InsertChild(*s, std::move(entry));
}

}  // namespace TweenOps

// ==================================================================== the service

Tweens::Tweens(Runtime& rt) : _impl(std::make_unique<Impl>(rt)) {
    TweenEngine::Registry().push_back(_impl.get());
    _impl->Reserve(200, 50);
    TweenEngine* impl = _impl.get();
    _impl->system = rt.AddSystem(FramePhase::Tweens, "Tweens",
                                 [impl] { impl->Advance(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

Tweens::~Tweens() {
    // Handles stop resolving first, so code run by releasing callbacks finds nothing to touch.
    std::erase(TweenEngine::Registry(), static_cast<TweenEngine*>(_impl.get()));
    _impl->rt.RemoveSystem(_impl->system);
}

Tweens& Tweens::Get() {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("The tween engine needs a running Runtime");
    return rt->Service<Tweens>();
}

void Tweens::SetCapacity(int tweens, int sequences) { _impl->Reserve(tweens, sequences); }
int Tweens::TweenCapacity() const { return _impl->tweenCapacity; }
int Tweens::SequenceCapacity() const { return _impl->sequenceCapacity; }
void Tweens::SetDefaultEase(Ease ease) { _impl->defaultEase = ease; }
Ease Tweens::DefaultEase() const { return _impl->defaultEase; }

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return _impl->Custom<float>(std::move(getter), std::move(setter), end, duration, Kind::Float);
}
Tween Tweens::To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter, const Vector2& end,
                 float duration) {
    return _impl->Custom<Vector2>(std::move(getter), std::move(setter), end, duration, Kind::Vec2);
}
Tween Tweens::To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end,
                 float duration) {
    return _impl->Custom<Vector3>(std::move(getter), std::move(setter), end, duration, Kind::Vec3);
}
Tween Tweens::To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& end,
                 float duration) {
    return _impl->Custom<Color>(std::move(getter), std::move(setter), end, duration, Kind::Color);
}
Tween Tweens::To(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
                 const Quaternion& end, float duration) {
    return _impl->Custom<Quaternion>(std::move(getter), std::move(setter), end, duration, Kind::Quat);
}

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    return _impl->FromTo<float>(from, to, duration, std::move(onValue), Kind::Float);
}
Tween Tweens::Value(const Vector2& from, const Vector2& to, float duration,
                    std::function<void(const Vector2&)> onValue) {
    return _impl->FromTo<Vector2>(from, to, duration, std::move(onValue), Kind::Vec2);
}
Tween Tweens::Value(const Vector3& from, const Vector3& to, float duration,
                    std::function<void(const Vector3&)> onValue) {
    return _impl->FromTo<Vector3>(from, to, duration, std::move(onValue), Kind::Vec3);
}
Tween Tweens::Value(const Color& from, const Color& to, float duration, std::function<void(const Color&)> onValue) {
    return _impl->FromTo<Color>(from, to, duration, std::move(onValue), Kind::Color);
}

Tween Tweens::Move(Transform& t, const Vector3& end, float duration) {
    return _impl->TransformTween(t, Prop::Pos, Kind::Vec3, Pack(end), duration);
}
Tween Tweens::MoveX(Transform& t, float end, float duration) {
    return _impl->TransformTween(t, Prop::PosX, Kind::Float, Pack(end), duration);
}
Tween Tweens::MoveY(Transform& t, float end, float duration) {
    return _impl->TransformTween(t, Prop::PosY, Kind::Float, Pack(end), duration);
}
Tween Tweens::MoveZ(Transform& t, float end, float duration) {
    return _impl->TransformTween(t, Prop::PosZ, Kind::Float, Pack(end), duration);
}
Tween Tweens::LocalMove(Transform& t, const Vector3& end, float duration) {
    return _impl->TransformTween(t, Prop::LocalPos, Kind::Vec3, Pack(end), duration);
}
Tween Tweens::LocalMoveX(Transform& t, float end, float duration) {
    return _impl->TransformTween(t, Prop::LocalPosX, Kind::Float, Pack(end), duration);
}
Tween Tweens::LocalMoveY(Transform& t, float end, float duration) {
    return _impl->TransformTween(t, Prop::LocalPosY, Kind::Float, Pack(end), duration);
}
Tween Tweens::LocalMoveZ(Transform& t, float end, float duration) {
    return _impl->TransformTween(t, Prop::LocalPosZ, Kind::Float, Pack(end), duration);
}
Tween Tweens::Rotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360)
        return _impl->TransformTween(t, Prop::Euler, Kind::Vec3, Pack(endEuler), duration);
    return _impl->TransformTween(t, Prop::Rot, Kind::Quat, Pack(Math::Euler(endEuler)), duration);
}
Tween Tweens::LocalRotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360)
        return _impl->TransformTween(t, Prop::LocalEuler, Kind::Vec3, Pack(endEuler), duration);
    return _impl->TransformTween(t, Prop::LocalRot, Kind::Quat, Pack(Math::Euler(endEuler)), duration);
}
Tween Tweens::RotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return _impl->TransformTween(t, Prop::Rot, Kind::Quat, Pack(glm::normalize(end)), duration);
}
Tween Tweens::LocalRotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return _impl->TransformTween(t, Prop::LocalRot, Kind::Quat, Pack(glm::normalize(end)), duration);
}
Tween Tweens::Scale(Transform& t, const Vector3& end, float duration) {
    return _impl->TransformTween(t, Prop::LocalScale, Kind::Vec3, Pack(end), duration);
}
Tween Tweens::Scale(Transform& t, float end, float duration) { return Scale(t, Vector3(end), duration); }
Tween Tweens::ScaleX(Transform& t, float end, float duration) {
    return _impl->TransformTween(t, Prop::LocalScaleX, Kind::Float, Pack(end), duration);
}
Tween Tweens::ScaleY(Transform& t, float end, float duration) {
    return _impl->TransformTween(t, Prop::LocalScaleY, Kind::Float, Pack(end), duration);
}
Tween Tweens::ScaleZ(Transform& t, float end, float duration) {
    return _impl->TransformTween(t, Prop::LocalScaleZ, Kind::Float, Pack(end), duration);
}

Tween Tweens::Jump(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration) {
    Tween tw = _impl->TransformTween(t, Prop::Jump, Kind::Vec3, Pack(end), duration);
    TweenNode& n = _impl->At(tw.Key().index);
    n.jumpPower = std::isfinite(jumpPower) ? jumpPower : 0.0f;
    n.numJumps = std::max(1, numJumps);
    return tw;
}
Tween Tweens::LocalJump(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration) {
    Tween tw = Jump(t, end, jumpPower, numJumps, duration);
    _impl->At(tw.Key().index).prop = Prop::LocalJump;
    return tw;
}

Sequence Tweens::CreateSequence() { return Sequence(_impl->KeyOf(_impl->Allocate(true))); }

Tween Tweens::DelayedCall(float seconds, TweenCallback fn, bool unscaled) {
    const uint32_t index = _impl->NewTween(Prop::Timer, Kind::None, seconds);
    TweenNode& n = _impl->At(index);
    n.ease = Ease::Linear;
    n.unscaled = unscaled;
    n.onComplete = std::move(fn);
    return Tween(_impl->KeyOf(index));
}

int Tweens::KillAll(bool complete) {
    return _impl->KillWhere(complete, [](const TweenNode& n) { return !n.nested; });
}
int Tweens::Kill(const Object& target, bool complete) {
    const InstanceId id = target.GetInstanceID();
    return _impl->KillWhere(complete, [id](const TweenNode& n) { return n.targetId == id; });
}
int Tweens::Kill(std::string_view id, bool complete) {
    return _impl->KillWhere(complete, [id](const TweenNode& n) { return n.hasStrId && n.strId == id; });
}
int Tweens::Kill(int64_t id, bool complete) {
    return _impl->KillWhere(complete, [id](const TweenNode& n) { return n.hasIntId && n.intId == id; });
}
bool Tweens::IsTweening(const Object& target) const {
    const InstanceId id = target.GetInstanceID();
    return _impl->AnyWhere([id](const TweenNode& n) { return n.targetId == id; });
}
bool Tweens::IsTweening(std::string_view id) const {
    return _impl->AnyWhere([id](const TweenNode& n) { return n.hasStrId && n.strId == id; });
}
bool Tweens::IsTweening(int64_t id) const {
    return _impl->AnyWhere([id](const TweenNode& n) { return n.hasIntId && n.intId == id; });
}

int Tweens::ActiveTweenCount() const { return _impl->liveTweens; }
int Tweens::ActiveSequenceCount() const { return _impl->liveSequences; }

void Tweens::Advance(float scaledDelta, float unscaledDelta) { _impl->Advance(scaledDelta, unscaledDelta); }

}  // namespace Engine
