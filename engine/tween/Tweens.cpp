/*
 * Turns the public tween calls into nodes of the engine's pool and hooks that engine into the
 * frame. A factory packs its end value, and a given start value, into four floats, takes a node
 * tagged with what to write (Prop) and how to read the floats (Kind), and returns a handle made
 * from the node's slot and generation. Nothing moves at that point: the values change when the
 * engine is advanced, normally by the system the constructor adds. Kills and queries pass a small
 * predicate to the engine's walks over its nodes. Construction registers the engine before adding
 * its system, and destruction unregisters it before removing the system.
 */
#include "engine/tween/Tweens.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Log.hpp"
#include "engine/tween/TweenEngine.hpp"

namespace Engine {

using namespace TweenDetail;

namespace {

// Builds a tween that reads and writes through user functions. The start value is left unset here,
// since the getter is asked for it only when the tween begins, after any delay. T picks the
// accessor's alternative and `kind` says how the packed floats are read, so a caller must pass a
// matching pair.
template <class T>
Tween Custom(TweenEngine& e, std::function<T()> getter, std::function<void(SetterArg<T>)> setter, const T& end,
             float duration, Kind kind) {
    // Checked before a node is taken, so a refused call uses no slot and hands back a default
    // handle.
    if (!getter || !setter) {
        Log::Warning("Tween engine: a tween needs both a getter and a setter; nothing was started");
        return Tween();
    }
    const uint32_t index = e.NewTween(Prop::Custom, kind, duration);
    TweenNode& n = e.At(index);
    n.accessor.emplace<Access<T>>(Access<T>{std::move(getter), std::move(setter)});
    n.end = Pack(end);
    return Tween(e.KeyOf(index));
}

// Builds a tween whose two ends are both known now, so the only user function it needs is the one
// receiving the values.
template <class T>
Tween FromTo(TweenEngine& e, const T& from, const T& to, float duration, std::function<void(SetterArg<T>)> onValue,
             Kind kind) {
    const uint32_t index = e.NewTween(Prop::Value, kind, duration);
    TweenNode& n = e.At(index);
    // The getter stays empty because there is no outside value to read.
    n.accessor.emplace<Access<T>>(Access<T>{nullptr, std::move(onValue)});
    n.start = Pack(from);
    n.end = Pack(to);
    // Marks the start as already known; with an empty getter there is nothing to read it from
    // later.
    n.startCaptured = true;
    return Tween(e.KeyOf(index));
}

}  // namespace

Tweens::Tweens(Runtime& rt) : _impl(std::make_unique<Impl>(rt)) {
    TweenEngine::Registry().push_back(_impl.get());
    _impl->Reserve(200, 50);
    // The system captures the engine, not the service. The engine sits on the heap behind `_impl`,
    // so the pointer holds until the destructor has removed the system.
    TweenEngine* impl = _impl.get();
    _impl->system = rt.AddSystem(FramePhase::Tweens, "Tweens",
                                 [impl] { impl->Advance(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

Tweens::~Tweens() {
    // Handles stop resolving first, so code run by releasing callbacks finds nothing to touch.
    std::erase(TweenEngine::Registry(), static_cast<TweenEngine*>(_impl.get()));
    // Must happen here in the body: `_impl` is destroyed after it, and a system still registered
    // by then would step a freed engine.
    _impl->rt.RemoveSystem(_impl->system);
}

// Looks the service up through the current runtime on each call and caches nothing, so a later
// runtime gets its own engine.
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
    return Custom<float>(*_impl, std::move(getter), std::move(setter), end, duration, Kind::Float);
}
Tween Tweens::To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter, const Vector2& end,
                 float duration) {
    return Custom<Vector2>(*_impl, std::move(getter), std::move(setter), end, duration, Kind::Vec2);
}
Tween Tweens::To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end,
                 float duration) {
    return Custom<Vector3>(*_impl, std::move(getter), std::move(setter), end, duration, Kind::Vec3);
}
Tween Tweens::To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& end,
                 float duration) {
    return Custom<Color>(*_impl, std::move(getter), std::move(setter), end, duration, Kind::Color);
}
Tween Tweens::To(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
                 const Quaternion& end, float duration) {
    return Custom<Quaternion>(*_impl, std::move(getter), std::move(setter), end, duration, Kind::Quat);
}

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    return FromTo<float>(*_impl, from, to, duration, std::move(onValue), Kind::Float);
}
Tween Tweens::Value(const Vector2& from, const Vector2& to, float duration,
                    std::function<void(const Vector2&)> onValue) {
    return FromTo<Vector2>(*_impl, from, to, duration, std::move(onValue), Kind::Vec2);
}
Tween Tweens::Value(const Vector3& from, const Vector3& to, float duration,
                    std::function<void(const Vector3&)> onValue) {
    return FromTo<Vector3>(*_impl, from, to, duration, std::move(onValue), Kind::Vec3);
}
Tween Tweens::Value(const Color& from, const Color& to, float duration, std::function<void(const Color&)> onValue) {
    return FromTo<Color>(*_impl, from, to, duration, std::move(onValue), Kind::Color);
}

Tween Tweens::Move(Transform& t, const Vector3& end, float duration) {
    return _impl->TransformTween(t, Prop::Pos, Kind::Vec3, Pack(end), duration);
}
Tween Tweens::MoveX(Transform& t, float end, float duration) {
    return _impl->TransformTween(t, Prop::PosX, Kind::Float, Pack(end), duration);
}
// A single-axis end goes in the first packed float whatever the axis: MoveY to 5 stores (5, 0, 0,
// 0), and the Prop alone says that it is y.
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
    // Whole turns survive only as Euler angles. An end of (0, 720, 0) stays 720 degrees here,
    // while as a quaternion it would be the identity and the tween would have no turn to make.
    if (mode == RotateMode::FastBeyond360)
        return _impl->TransformTween(t, Prop::Euler, Kind::Vec3, Pack(endEuler), duration);
    return _impl->TransformTween(t, Prop::Rot, Kind::Quat, Pack(Math::Euler(endEuler)), duration);
}
Tween Tweens::LocalRotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360)
        return _impl->TransformTween(t, Prop::LocalEuler, Kind::Vec3, Pack(endEuler), duration);
    return _impl->TransformTween(t, Prop::LocalRot, Kind::Quat, Pack(Math::Euler(endEuler)), duration);
}
// The end is brought to unit length first, so a caller may pass a quaternion that has drifted or
// been scaled.
Tween Tweens::RotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return _impl->TransformTween(t, Prop::Rot, Kind::Quat, Pack(glm::normalize(end)), duration);
}
Tween Tweens::LocalRotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return _impl->TransformTween(t, Prop::LocalRot, Kind::Quat, Pack(glm::normalize(end)), duration);
}
Tween Tweens::Scale(Transform& t, const Vector3& end, float duration) {
    return _impl->TransformTween(t, Prop::LocalScale, Kind::Vec3, Pack(end), duration);
}
// Spreads the one number over the three axes, so 2 becomes (2, 2, 2).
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

// The hop settings are written to the node after it is made, which is in time because it has not
// been stepped yet. The node is reached by index without a liveness check, so this relies on
// TransformTween having just returned a live tween.
Tween Tweens::Jump(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration) {
    Tween tw = _impl->TransformTween(t, Prop::Jump, Kind::Vec3, Pack(end), duration);
    TweenNode& n = _impl->At(tw.Key().index);
    // An infinite or NaN height would spread into the position, so it becomes 0.
    n.jumpPower = std::isfinite(jumpPower) ? jumpPower : 0.0f;
    // At least one hop: 0 or -3 both give 1.
    n.numJumps = std::max(1, numJumps);
    return tw;
}
Tween Tweens::LocalJump(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration) {
    Tween tw = Jump(t, end, jumpPower, numJumps, duration);
    // Switching the space afterwards works because the start position is read when the tween
    // begins, not when it is made. Everything else is the same as for a world jump.
    _impl->At(tw.Key().index).prop = Prop::LocalJump;
    return tw;
}

// Matches top-level nodes only, so the engine's second walk, over nested ones, picks nothing. A
// sequence holding three tweens therefore adds 1 to the result, not 4.
int Tweens::KillAll(bool complete) {
    return _impl->KillWhere(complete, [](const TweenNode& n) { return !n.nested; });
}
int Tweens::Kill(const Object& target, bool complete) {
    // The id is copied out first because ending a tween can run callbacks, and the walk then no
    // longer needs the target itself.
    const InstanceId id = target.GetInstanceID();
    return _impl->KillWhere(complete, [id](const TweenNode& n) { return n.targetId == id; });
}
// The text is compared node by node while callbacks may run in between, so the caller's string
// must stay unchanged until this returns.
int Tweens::Kill(std::string_view id, bool complete) {
    return _impl->KillWhere(complete, [id](const TweenNode& n) { return n.hasStrId && n.strId == id; });
}
int Tweens::Kill(int64_t id, bool complete) {
    // The flag matters because an unset intId is 0: without it, Kill(0) would also end the tweens
    // that were never given an id.
    return _impl->KillWhere(complete, [id](const TweenNode& n) { return n.hasIntId && n.intId == id; });
}
// Looks through the pool's slots rather than the top-level list, so tweens nested in sequences
// count too, as do paused and delayed ones. It stops at the first match, but a miss costs a pass
// over every slot.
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

// The frame's system calls the engine directly, not this. Calling it while the frame loop also
// runs adds a further step on top of the frame's own.
void Tweens::Advance(float scaledDelta, float unscaledDelta) { _impl->Advance(scaledDelta, unscaledDelta); }

}  // namespace Engine
