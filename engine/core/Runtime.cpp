/*
 * Drives the game one frame at a time and ties together a scene, the clock, input and the systems
 * plugged into each phase. Step runs the phases in a fixed order, or a reduced set while the focus
 * is lost. Runtimes nest: a new one becomes current and its destructor hands that role back, so
 * they must be destroyed in the reverse order of their making.
 */
#include "engine/core/Runtime.hpp"

#include <algorithm>

#include "engine/services/Input.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/Web.hpp"
#include "engine/core/Time.hpp"

namespace Engine {

namespace {
Runtime* g_runtime = nullptr;
}

Runtime::Runtime() : _previous(g_runtime) {
    g_runtime = this;
    Scene::SetCurrent(&_scene);
    Time::Reset();
    Input::Reset();
}

Runtime::~Runtime() {
    // The scene goes first, while the services still exist and Current() still answers, because
    // OnDestroy hooks may use both.
    _scene.ClearAll();
    _services.clear();
    g_runtime = _previous;
    Scene::SetCurrent(_previous ? &_previous->_scene : nullptr);
}

Runtime* Runtime::Current() { return g_runtime; }

Runtime::SystemId Runtime::AddSystem(FramePhase phase, std::string name, std::function<void()> tick) {
    SystemId id = _nextSystem++;
    _systems.push_back({id, phase, std::move(name), std::move(tick)});
    return id;
}

void Runtime::RemoveSystem(SystemId id) {
    std::erase_if(_systems, [id](const System& s) { return s.id == id; });
}

void Runtime::RunPhase(FramePhase phase) {
    for (size_t i = 0; i < _systems.size(); ++i)
        if (_systems[i].phase == phase) _systems[i].tick();
}

void Runtime::Step(float unscaledDelta) {
    Scene::SetCurrent(&_scene);
    if (_paused) {
        StepPaused();
        return;
    }
    Time::BeginFrame(unscaledDelta);
    Input::ProcessFrame();
    Web::DeliverResults();
    RunPhase(FramePhase::Input);
    _scene.RunPendingStarts();

    _fixedAccumulator += Time::DeltaTime();
    const double fixed = Time::FixedDeltaTime();
    // Leftover time carries over: with a step of 0.02 and 0.05 gathered, two steps run and 0.01
    // stays for the next frame. The 1e-9 keeps rounding from delaying a step that is due.
    while (_fixedAccumulator + 1e-9 >= fixed) {
        _fixedAccumulator -= fixed;
        Time::SetInFixedStep(true);
        Time::AdvanceFixed();
        _scene.RunFixedUpdate();
        RunPhase(FramePhase::Physics);
        _scene.ResumeRoutines(true);
        Time::SetInFixedStep(false);
        _scene.RunPendingStarts();
    }

    _scene.RunUpdate();
    _scene.ResumeRoutines(false);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animators);
    _scene.RunLateUpdate();
    RunPhase(FramePhase::Camera);
    _scene.EndOfFrame();
    RunPhase(FramePhase::Render);
}

void Runtime::StepPaused() {
    Time::HoldFrame();
    Input::ProcessFrame();
    Web::DeliverResults();
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Render);
}

void Runtime::SendApplicationFocus(bool focused) {
    // Equal means the state must flip: paused and focused, or running and unfocused. A repeated
    // message leaves the flag alone, yet input and components still hear it.
    if (_paused == focused) {
        _paused = !focused;
        Log::Info(focused ? "the game has its focus back and goes on" : "the game lost its focus and is paused");
    }
    if (!focused) Input::CancelAll();
    Input::SetPaused(!focused);
    _scene.SendApplicationFocus(focused);
}
void Runtime::SendApplicationQuit() { _scene.SendApplicationQuit(); }

}  // namespace Engine
