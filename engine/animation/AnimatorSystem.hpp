// Evaluates every live animator once a frame, in the runtime's animator phase (after tweens, before
// LateUpdate), with the frame's scaled time. Animators join when they wake up and leave when destroyed;
// disabled animators and animators on inactive objects are skipped. One per runtime.
#pragma once
#include <cstddef>
#include <vector>

namespace Engine {

class Runtime;
class Animator;

class AnimatorSystem {
public:
    explicit AnimatorSystem(Runtime& rt);
    ~AnimatorSystem();
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    // The system of the running runtime (created on first use); nullptr when no runtime runs.
    static AnimatorSystem* Current();

    // Returns the animator's slot, which Remove takes back.
    size_t Add(Animator& animator);
    void Remove(size_t slot);

    // One animator phase; the runtime calls it every frame.
    void Tick();

private:
    Runtime& _rt;
    int _systemId = 0;
    // Creation order; a destroyed animator leaves a hole that the next phase closes, so tearing down a
    // level costs a constant amount per animator.
    std::vector<Animator*> _animators;
    bool _holes = false;
};

}  // namespace Engine
