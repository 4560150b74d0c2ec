// The handles' operations: each looks its tween up and does nothing once the tween is gone.
#include "engine/tween/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/services/Log.hpp"
#include "engine/tween/TweenEngine.hpp"

namespace Engine {

using namespace TweenDetail;

namespace {
// Turns calls on a handle into reads and edits of the tween's node in its engine. Each operation
// resolves the key through LiveNode and returns quietly, or with a neutral value, when that gives
// null. Setters store settings that stepping reads later, whereas From and Kill act at once and
// can run game code. Pause, Play, SetDelay and SetLoops refuse a nested tween through WarnNested.
// Curves and callbacks replaced while user code is running move to the engine's retired lists,
// which Collect empties.
void WarnNested(const char* what) {
    Log::Warning(std::string("Tween engine: ") + what + " of a tween inside a sequence is set by its sequence");
}
}  // namespace

namespace TweenOps {

bool IsActive(const TweenKey& key) { return LiveNode(key) != nullptr; }

// Reads the pause flag of the node TopOf gives, because Pause and Play refuse nested tweens. A
// tween still waiting out its delay counts as playing.
bool IsPlaying(const TweenKey& key) {
    TweenEngine* e = nullptr;
    if (!LiveNode(key, &e)) return false;
    return !e->At(e->TopOf(key.index)).paused;
}

void Kill(const TweenKey& key, bool complete) {
    TweenEngine* e = nullptr;
    if (!LiveNode(key, &e)) return;
    e->KillNode(key.index, complete);
    // Inside a callback or the frame walk this returns at once, and a later Collect reclaims the
    // slot.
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

// With includeLoops false, whole loops are taken off: 5 s into loops of 2 s gives 5 - 2 * 2 = 1.
// While speedBased is set, duration still holds a speed, so nothing is taken off.
float Elapsed(const TweenKey& key, bool includeLoops) {
    TweenNode* n = LiveNode(key);
    if (!n) return 0.0f;
    double t = std::max(0.0, n->pos - n->delay);
    if (!includeLoops && n->duration > 0.0 && !n->speedBased) {
        // The remainder would be 0 at the end of the last loop, so the full loop length is
        // returned instead.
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
    // NaN or infinite parameters fall back to the defaults, so they never reach the ease.
    n->overshoot = std::isfinite(overshootOrAmplitude) ? overshootOrAmplitude : Easing::DefaultOvershoot;
    n->period = std::isfinite(period) ? period : Easing::DefaultPeriod;
    n->hasCurve = false;
    if (n->curve) {
        // While user code runs, this curve may be the one executing; moving it out keeps it alive
        // until Collect.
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
    // An empty curve is accepted and simply clears the flag.
    n->hasCurve = static_cast<bool>(n->curve);
}

void SetDelay(const TweenKey& key, float seconds) {
    TweenNode* n = LiveNode(key);
    if (!n) return;
    if (n->nested) return WarnNested("The delay");
    // Goto takes the played time as pos - delay, so a change after the start would make the tween
    // jump.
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
    // Any negative count becomes -1 and 0 becomes 1, so the stored value is either -1 or at least
    // 1.
    n->loops = loops < 0 ? -1 : std::max(1, loops);
    n->loopType = type;
}

void SetUpdate(const TweenKey& key, bool unscaled) {
    if (TweenNode* n = LiveNode(key)) n->unscaled = unscaled;
}

void SetId(const TweenKey& key, int64_t id) {
    if (TweenNode* n = LiveNode(key)) {
        n->intId = id;
        // The flag marks the id as set, so 0 is usable as an id. The string id has its own flag,
        // and a tween can hold both.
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
        // A target id of 0 means none was set; an explicit target is kept.
        if (n->targetId == 0) n->targetId = link.GetInstanceID();
    }
}

void SetRelative(const TweenKey& key, bool relative) {
    TweenNode* n = LiveNode(key);
    if (!n || n->isSequence) return;
    if (n->startCaptured) {
        // A Value tween ignores the call without a warning.
        if (n->prop != Prop::Value)
            Log::Warning("Tween engine: SetRelative comes too late: the tween's start value is already fixed");
        return;
    }
    n->relative = relative;
}

void SetSpeedBased(const TweenKey& key, bool speedBased) {
    TweenNode* n = LiveNode(key);
    if (!n || n->isSequence) return;
    // Begin turns the speed into seconds once, at the start, so the flag has no use after that.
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
    // The key may refer to a handle that the getter run by Read reassigns; these copies stay
    // right.
    const uint32_t index = key.index;
    const uint32_t gen = key.generation;
    if (n->prop == Prop::Value) {
        std::swap(n->start, n->end);
    } else {
        Vector4 current = n->end;
        if (!e->Read(index, gen, current)) return;
        const bool rel = relative || n->relative;
        // With the property at 3 and an end of 10, the tween runs from 10 to 3, or from 13 to 3
        // when relative.
        n->start = rel ? TweenEngine::Combine(n->kind, current, n->end) : n->end;
        n->end = current;
        n->relative = false;
        n->startCaptured = true;
    }
    // The start value shows at once, even if a delay follows. A raw time of 0 adds no jump height.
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
    // Kept in step with the slot, because GotoTween tests this flag before calling onUpdate.
    if (hook == Hook::Update) n->hasUpdateHook = static_cast<bool>(*slot);
}

}  // namespace TweenOps

}  // namespace Engine
