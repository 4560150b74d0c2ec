// Ties the audio device to the frame loop: once a frame, in the render phase, the device advances by the
// frame's unscaled time (headless voices end on time; finished voices let go of their clips), and its mixer
// is paused while the runtime is (the game lost its focus). The first
// AudioSource of a runtime creates it; a runtime that plays sounds without sources asks for it itself:
// rt.Service<Engine::AudioSystem>().
#pragma once

namespace Engine {

class Runtime;

class AudioSystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

private:
    Runtime& _runtime;
    int _system;
};

}  // namespace Engine
