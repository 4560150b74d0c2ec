// Handles to running tweens and sequences. A handle is a small value (engine, slot, generation): once its
// tween has finished or was killed every call on it is a harmless no-op, even after the slot is reused.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/tween/Ease.hpp"
#include "engine/content/EnumNames.hpp"

namespace Engine {

class Object;

// What a tween does when it starts another loop: start over, play backwards, or continue from where the
// last loop ended.
enum class LoopType : int32_t { Restart, Yoyo, Incremental };

// A custom ease: normalised time in [0, 1] to progress (0 at the start, 1 at the end).
using EaseCurve = std::function<float(float)>;
using TweenCallback = std::function<void()>;

struct TweenKey {
    uint32_t owner = 0;       // serial of the tween engine that made it (0: none)
    uint32_t index = 0;       // slot in that engine's pool
    uint32_t generation = 0;  // slot generation when the tween was made
    friend bool operator==(const TweenKey&, const TweenKey&) = default;
};

// The handles forward to these; they look the tween up and do nothing when it is gone.
namespace TweenOps {
enum class Hook { Start, Update, StepComplete, Complete, Kill };
enum class Place { Append, Prepend, Join, Insert };

bool IsActive(const TweenKey& key);
bool IsPlaying(const TweenKey& key);
void Kill(const TweenKey& key, bool complete);
void Pause(const TweenKey& key);
void Play(const TweenKey& key);
float Elapsed(const TweenKey& key, bool includeLoops);
float Duration(const TweenKey& key, bool includeLoops);
int CompletedLoops(const TweenKey& key);

void SetEase(const TweenKey& key, Ease ease, float overshootOrAmplitude, float period);
void SetEaseCurve(const TweenKey& key, EaseCurve curve);
void SetDelay(const TweenKey& key, float seconds);
void SetLoops(const TweenKey& key, int loops, LoopType type);
void SetUpdate(const TweenKey& key, bool unscaled);
void SetId(const TweenKey& key, int64_t id);
void SetId(const TweenKey& key, std::string_view id);
void SetTarget(const TweenKey& key, const Object& target);
void SetLink(const TweenKey& key, const Object& link);
void SetRelative(const TweenKey& key, bool relative);
void SetSpeedBased(const TweenKey& key, bool speedBased);
void From(const TweenKey& key, bool relative);
void SetHook(const TweenKey& key, Hook hook, TweenCallback callback);

void Nest(const TweenKey& sequence, const TweenKey& child, Place place, float atTime);
void AddInterval(const TweenKey& sequence, float seconds, bool prepend);
void AddCallback(const TweenKey& sequence, TweenCallback callback, bool append, float atTime);
}  // namespace TweenOps

// What tweens and sequences share. Setters return the handle itself so that they chain.
template <class Self>
class TweenHandle {
public:
    // Alive: created and neither finished nor killed (a paused tween is active).
    bool IsActive() const { return TweenOps::IsActive(_key); }
    bool IsPlaying() const { return TweenOps::IsPlaying(_key); }

    // Ends the tween. With `complete` its end state is applied first and OnComplete runs; OnKill runs either
    // way. A tween inside a sequence is dropped from it.
    void Kill(bool complete = false) const { TweenOps::Kill(_key, complete); }
    void Complete() const { TweenOps::Kill(_key, true); }
    Self& Pause() {
        TweenOps::Pause(_key);
        return Me();
    }
    Self& Play() {
        TweenOps::Play(_key);
        return Me();
    }

    // Seconds played since the delay ended; with includeLoops false, within the current loop only.
    float Elapsed(bool includeLoops = true) const { return TweenOps::Elapsed(_key, includeLoops); }
    // Seconds of one loop, or of all loops (infinity for endless loops); 0 for an inert handle.
    float Duration(bool includeLoops = true) const { return TweenOps::Duration(_key, includeLoops); }
    int CompletedLoops() const { return TweenOps::CompletedLoops(_key); }

    // The overshoot (Back), amplitude (Elastic) or step count (Flash), and the period (Elastic, Flash).
    Self& SetEase(Ease ease, float overshootOrAmplitude = Easing::DefaultOvershoot,
                  float period = Easing::DefaultPeriod) {
        TweenOps::SetEase(_key, ease, overshootOrAmplitude, period);
        return Me();
    }
    Self& SetEase(EaseCurve curve) {
        TweenOps::SetEaseCurve(_key, std::move(curve));
        return Me();
    }
    Self& SetDelay(float seconds) {
        TweenOps::SetDelay(_key, seconds);
        return Me();
    }
    // loops: the number of plays; -1 (any negative) loops forever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        TweenOps::SetLoops(_key, loops, type);
        return Me();
    }
    // Unscaled tweens ignore Time::TimeScale (menus, fades, real-time delays).
    Self& SetUpdate(bool unscaled) {
        TweenOps::SetUpdate(_key, unscaled);
        return Me();
    }
    Self& SetId(int64_t id) {
        TweenOps::SetId(_key, id);
        return Me();
    }
    Self& SetId(std::string_view id) {
        TweenOps::SetId(_key, id);
        return Me();
    }
    // The object that Tweens::Kill(target) and IsTweening(target) find it by.
    Self& SetTarget(const Object& target) {
        TweenOps::SetTarget(_key, target);
        return Me();
    }
    // Ties the tween's life to `link`: once that object is destroyed the tween is killed (not completed)
    // before it runs again. Also makes `link` the target when none was set.
    Self& SetLink(const Object& link) {
        TweenOps::SetLink(_key, link);
        return Me();
    }

    // OnStart: when the delay is over, before the first update. OnUpdate: after every step.
    // OnStepComplete: at the end of every loop. OnComplete: at the end of the last loop.
    // OnKill: when the tween leaves the engine for any reason (completed, killed, its link destroyed).
    Self& OnStart(TweenCallback fn) { return WithHook(TweenOps::Hook::Start, std::move(fn)); }
    Self& OnUpdate(TweenCallback fn) { return WithHook(TweenOps::Hook::Update, std::move(fn)); }
    Self& OnStepComplete(TweenCallback fn) { return WithHook(TweenOps::Hook::StepComplete, std::move(fn)); }
    Self& OnComplete(TweenCallback fn) { return WithHook(TweenOps::Hook::Complete, std::move(fn)); }
    Self& OnKill(TweenCallback fn) { return WithHook(TweenOps::Hook::Kill, std::move(fn)); }

    const TweenKey& Key() const { return _key; }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a._key == b._key; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(const TweenKey& key) : _key(key) {}
    TweenKey _key;

private:
    Self& Me() { return static_cast<Self&>(*this); }
    Self& WithHook(TweenOps::Hook hook, TweenCallback fn) {
        TweenOps::SetHook(_key, hook, std::move(fn));
        return Me();
    }
};

// A tween of one value. Empty by default (inert).
class Tween final : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(const TweenKey& key) : TweenHandle(key) {}

    // The end value is added to the start value read when the tween starts.
    Tween& SetRelative(bool relative = true) {
        TweenOps::SetRelative(_key, relative);
        return *this;
    }
    // The duration given at creation is read as units per second.
    Tween& SetSpeedBased(bool speedBased = true) {
        TweenOps::SetSpeedBased(_key, speedBased);
        return *this;
    }
    // Plays backwards: the value jumps to the given end value now (with `relative`: current + end) and
    // tweens back to the value it had.
    Tween& From(bool relative = false) {
        TweenOps::From(_key, relative);
        return *this;
    }
};

// A timeline of tweens, intervals and callbacks, played as one tween. Tweens placed in it belong to it;
// it can be built until it first runs. Its default ease is Linear.
class Sequence final : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(const TweenKey& key) : TweenHandle(key) {}

    // A sequence can be placed in another sequence like any tween.
    operator Tween() const { return Tween(_key); }

    Sequence& Append(const Tween& t) { return Place(t, TweenOps::Place::Append, 0.0f); }
    Sequence& Prepend(const Tween& t) { return Place(t, TweenOps::Place::Prepend, 0.0f); }
    // Starts together with the last tween appended, prepended or inserted.
    Sequence& Join(const Tween& t) { return Place(t, TweenOps::Place::Join, 0.0f); }
    Sequence& Insert(float atTime, const Tween& t) { return Place(t, TweenOps::Place::Insert, atTime); }
    Sequence& AppendInterval(float seconds) {
        TweenOps::AddInterval(_key, seconds, false);
        return *this;
    }
    Sequence& PrependInterval(float seconds) {
        TweenOps::AddInterval(_key, seconds, true);
        return *this;
    }
    Sequence& AppendCallback(TweenCallback fn) {
        TweenOps::AddCallback(_key, std::move(fn), true, 0.0f);
        return *this;
    }
    Sequence& InsertCallback(float atTime, TweenCallback fn) {
        TweenOps::AddCallback(_key, std::move(fn), false, atTime);
        return *this;
    }

private:
    Sequence& Place(const Tween& t, TweenOps::Place place, float atTime) {
        TweenOps::Nest(_key, t.Key(), place, atTime);
        return *this;
    }
};

}  // namespace Engine

ORVANE_ENUM_NAMES(Engine::LoopType, {Engine::LoopType::Restart, "Restart"}, {Engine::LoopType::Yoyo, "Yoyo"},
                  {Engine::LoopType::Incremental, "Incremental"})
