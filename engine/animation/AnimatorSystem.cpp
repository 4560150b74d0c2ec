/*
 * Holds the list of animators and evaluates the active ones from a callback registered with the
 * runtime for this object's lifetime. Removing one only empties its slot, so the slots other
 * animators hold stay correct until the next tick compacts the list.
 */
#include "engine/animation/AnimatorSystem.hpp"

#include <algorithm>

#include "engine/animation/Animator.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"

namespace Engine {

AnimatorSystem::AnimatorSystem(Runtime& rt) : _rt(rt) {
    _systemId = _rt.AddSystem(FramePhase::Animators, "animators", [this] { Tick(); });
}

AnimatorSystem::~AnimatorSystem() { _rt.RemoveSystem(_systemId); }

AnimatorSystem* AnimatorSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->Service<AnimatorSystem>() : nullptr;
}

size_t AnimatorSystem::Add(Animator& animator) {
    _animators.push_back(&animator);
    return _animators.size() - 1;
}

void AnimatorSystem::Remove(size_t slot) {
    if (slot >= _animators.size()) return;
    _animators[slot] = nullptr;
    _holes = true;
}

void AnimatorSystem::Tick() {
    // With slots 0, 1, 2 and slot 1 emptied, the animator in slot 2 moves to 1. Without its new
    // number, its later Remove(2) would be out of range and leave a dangling pointer.
    if (_holes) {
        std::erase(_animators, nullptr);
        for (size_t i = 0; i < _animators.size(); ++i) _animators[i]->SetSystemSlot(i);
        _holes = false;
    }
    const float dt = Time::DeltaTime();
    // Evaluating writes transforms only; no animator joins or leaves meanwhile.
    for (Animator* a : _animators)
        if (a && a->IsActiveAndEnabled()) a->Evaluate(dt);
}

}  // namespace Engine
