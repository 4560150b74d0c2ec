// The splash and loading scenes: the logo waits and moves on to the next scene in build order; the loader
// raises the loading flag, shows its overlay, waits and loads the game scene.
#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
class GameObject;
}

namespace OrvaneCore::LoadingScreenSystems {

class LogoScreen : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);
    void Start() override;

    float delayTime = 2.0f;

private:
    Engine::Routine WaitThenLoadNext();
};

class SceneLoader : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);
    void Start() override;
    void OnDestroy() override;

    void LoadScene();

    std::string targetSceneName = "GameScene";
    float delayTime = 5.0f;
    bool canDelay = false;
    Engine::Ref<Engine::GameObject> canvasGO;

private:
    Engine::Routine WaitThenLoad();
};

}  // namespace OrvaneCore::LoadingScreenSystems
