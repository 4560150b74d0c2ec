// The frame loop. One frame: input and the callbacks of finished web requests -> fixed steps (FixedUpdate,
// physics, fixed-step routines) -> Update -> routines -> tweens -> animators -> LateUpdate -> camera ->
// end-of-frame destroys -> render.
// Engine modules plug into their phase with AddSystem; the loop itself knows none of them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"

namespace Engine {

enum class FramePhase { Input, Physics, Tweens, Animators, Camera, Render };

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    Scene& GetScene() { return _scene; }

    // Advances one frame by `unscaledDelta` seconds (clamped to Time::MaximumDeltaTime()). While paused a
    // step advances nothing: no time passes, and fixed steps, updates, routines, tweens, animators and cameras
    // hold; only the input phase (to hear the fingers canceled at the pause), finished web requests and the
    // render phase (the held picture; the audio device, which pauses its mixer) run.
    void Step(float unscaledDelta);

    using SystemId = int;
    SystemId AddSystem(FramePhase phase, std::string name, std::function<void()> tick);
    void RemoveSystem(SystemId id);

    // A system owned by the runtime for its whole life (tween engine, physics world, …): created on first
    // use, destroyed with the runtime.
    template <class T>
    T& Service() {
        for (auto& s : _services)
            if (auto* t = dynamic_cast<Holder<T>*>(s.get())) return t->value;
        auto holder = std::make_unique<Holder<T>>(*this);
        T& ref = holder->value;
        _services.push_back(std::move(holder));
        return ref;
    }

    // The application's focus: a window focused or not, minimised or back, a phone game sent to the
    // background or brought back, a script's `focus on|off`. Every component hears it (OnApplicationFocus);
    // losing it also pauses the game (held fingers end as canceled, new ones are ignored, steps hold), and
    // regaining it resumes from exactly where it was.
    void SendApplicationFocus(bool focused);
    bool Paused() const { return _paused; }
    void SendApplicationQuit();

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        explicit Holder(Runtime& rt) : value(rt) {}
        T value;
    };
    struct System {
        SystemId id;
        FramePhase phase;
        std::string name;
        std::function<void()> tick;
    };
    void RunPhase(FramePhase phase);
    void StepPaused();

    Scene _scene;
    std::vector<System> _systems;
    std::vector<std::unique_ptr<HolderBase>> _services;
    SystemId _nextSystem = 1;
    double _fixedAccumulator = 0.0;
    bool _paused = false;
    Runtime* _previous = nullptr;
};

}  // namespace Engine
