// Plays keyframed clips over the transforms of an object's children: a controller asset names the states
// (one clip, or a 1-D blend of clips along a float parameter), a state may be scrubbed by a float parameter
// (its normalised time) instead of running on the clock, and a cross-fade mixes the outgoing pose into the
// incoming one over a given time. Evaluated once per frame in the runtime's animator phase (AnimatorSystem).
// It writes only the local properties its clips animate; a property that one side of a mix leaves alone
// is mixed against the value it had when the animator bound its targets. Targets are found once (when the
// animator wakes up, or when its controller changes) and skipped once destroyed. A disabled animator keeps
// its state and pose and carries on from there when enabled again.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;
class AnimatorController;

class Animator final : public Component {
public:
    Animator();
    ~Animator() override;

    static void Fields(FieldVisitor& v);   // controller
    // Every clip target must name a child of this object (path relative to it) with the animated property.
    void OnValidate(LoadContext& ctx);

    bool HasState(std::string_view state) const;
    // For the OnValidate of components that drive this animator: reports, at the caller's current content
    // path, every state and float parameter named here that the controller lacks (or a missing controller).
    void RequireNames(LoadContext& ctx, std::initializer_list<std::string_view> states,
                      std::initializer_list<std::string_view> parameters) const;
    bool HasParameter(std::string_view parameter) const;

    // Jumps to a state at its start. An unknown state logs a warning once per name and changes nothing.
    void Play(std::string_view state);
    // Mixes from the current pose into `state` over `seconds` (0: a cut); `state` starts at its start.
    // A cross-fade to the state playing, or to the one already being faded to, changes nothing (cheap to
    // call every frame); one that interrupts another fades out of the pose reached so far.
    // Unknown states as in Play.
    void CrossFade(std::string_view state, float seconds);

    // Parameters the controller declares. Unknown names are ignored (Set) or read 0 (Get); NaN is ignored.
    void SetFloat(std::string_view parameter, float value);
    float GetFloat(std::string_view parameter) const;
    // Index lookups for per-frame callers (no string work per frame): ParameterIndex is -1 for an unknown
    // name, and an index stays valid as long as the controller is not replaced.
    int ParameterIndex(std::string_view parameter) const;
    void SetFloat(int parameterIndex, float value);

    // The state playing (the target of a running cross-fade); the default state until another is asked
    // for; empty without a controller that can play.
    std::string_view CurrentStateName() const;
    bool IsInTransition() const;

    // Advances the clock by `deltaTime` and writes the pose. The animator phase calls it every frame.
    void Evaluate(float deltaTime);

    void Awake() override;
    void OnDestroy() override;

    std::shared_ptr<AnimatorController> controller;

    struct Impl;

private:
    friend class AnimatorSystem;
    // Binds to `controller` the first time it is seen (and again whenever it changes): finds the objects
    // its clips animate, resets the parameters and enters the default state. False when nothing can play.
    bool EnsureBound() const;
    int StateIndex(std::string_view state) const;   // -1, with a warning once per name, when missing
    void SetSystemSlot(size_t slot);

    std::shared_ptr<Impl> _impl;
};

}  // namespace Engine
