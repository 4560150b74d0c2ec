// The tween engine: animates floats, vectors, colours and transform properties over time with named eases,
// plays sequences and delayed calls, and advances them all in the runtime's tween phase. One per runtime.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/tween/Ease.hpp"
#include "engine/core/Math.hpp"
#include "engine/tween/Tween.hpp"

namespace Engine {

class Object;
class Runtime;
class Transform;

// How a rotation tween turns. Fast: the shortest way to the end rotation. FastBeyond360: each Euler angle
// runs from its current value to the given one, so (0, 720, 0) spins twice.
enum class RotateMode : int32_t { Fast, FastBeyond360 };

class Tweens {
public:
    explicit Tweens(Runtime& rt);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The tween engine of the running runtime. Throws std::logic_error when no runtime runs.
    static Tweens& Get();

    // Pre-allocates room for this many live tweens and sequences. More still works: the pools grow, and
    // the first time a count passes its capacity a warning says so.
    void SetCapacity(int tweens, int sequences);
    int TweenCapacity() const;
    int SequenceCapacity() const;

    // The ease new tweens start with (OutQuad unless changed). Sequences start Linear.
    void SetDefaultEase(Ease ease);
    Ease DefaultEase() const;

    // ---- values reached through a getter and a setter (the start value is read when the tween starts) ----
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    Tween To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter, const Vector2& end,
             float duration);
    Tween To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end,
             float duration);
    Tween To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& end,
             float duration);
    // Shortest way from the current rotation.
    Tween To(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
             const Quaternion& end, float duration);

    // ---- a value that runs from `from` to `to`, handed to `onValue` at every step ----
    Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    Tween Value(const Vector2& from, const Vector2& to, float duration, std::function<void(const Vector2&)> onValue);
    Tween Value(const Vector3& from, const Vector3& to, float duration, std::function<void(const Vector3&)> onValue);
    Tween Value(const Color& from, const Color& to, float duration, std::function<void(const Color&)> onValue);

    // ---- transforms: linked to the transform (they die with it) and targeted at it ----
    Tween Move(Transform& t, const Vector3& end, float duration);
    Tween MoveX(Transform& t, float end, float duration);
    Tween MoveY(Transform& t, float end, float duration);
    Tween MoveZ(Transform& t, float end, float duration);
    Tween LocalMove(Transform& t, const Vector3& end, float duration);
    Tween LocalMoveX(Transform& t, float end, float duration);
    Tween LocalMoveY(Transform& t, float end, float duration);
    Tween LocalMoveZ(Transform& t, float end, float duration);
    // Euler angles in degrees.
    Tween Rotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    Tween RotateQuaternion(Transform& t, const Quaternion& end, float duration);
    Tween LocalRotateQuaternion(Transform& t, const Quaternion& end, float duration);
    // Local scale.
    Tween Scale(Transform& t, const Vector3& end, float duration);
    Tween Scale(Transform& t, float end, float duration);
    Tween ScaleX(Transform& t, float end, float duration);
    Tween ScaleY(Transform& t, float end, float duration);
    Tween ScaleZ(Transform& t, float end, float duration);
    // Hops to `end` in `numJumps` arcs of height `jumpPower` (world up for Jump, the parent's up for
    // LocalJump). The ease shapes the travel; the hops are spread evenly in time.
    Tween Jump(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration);
    Tween LocalJump(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration);

    // ---- timelines and timers ----
    Sequence CreateSequence();
    // Calls `fn` after `seconds` (OnComplete of the returned tween; OnStart runs on its first step).
    Tween DelayedCall(float seconds, TweenCallback fn, bool unscaled = false);

    // ---- control; each returns how many tweens it ended ----
    // Ends every tween and sequence alive when called (tweens made by their callbacks meanwhile live on).
    int KillAll(bool complete = false);
    int Kill(const Object& target, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int Kill(int64_t id, bool complete = false);
    bool IsTweening(const Object& target) const;
    bool IsTweening(std::string_view id) const;
    bool IsTweening(int64_t id) const;

    // Live tweens (nested ones included) and live sequences.
    int ActiveTweenCount() const;
    int ActiveSequenceCount() const;

    // One step of every tween: the runtime's tween phase calls this with the frame's scaled and unscaled
    // times. Tools that run without the frame loop may drive it themselves.
    void Advance(float scaledDelta, float unscaledDelta);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine

ORVANE_ENUM_NAMES(Engine::RotateMode, {Engine::RotateMode::Fast, "Fast"},
                  {Engine::RotateMode::FastBeyond360, "FastBeyond360"})
