#include "framework/presentation/loading/SceneLoader.hpp"

#include "engine/content/Fields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "framework/presentation/loading/BetweenScenesValueSetter.hpp"
#include "framework/presentation/loading/LoadingStateHandler.hpp"

namespace OrvaneCore::LoadingScreenSystems {

ORVANE_REGISTER_COMPONENT(LogoScreen)
ORVANE_REGISTER_COMPONENT(SceneLoader)

void LogoScreen::Fields(Engine::FieldVisitor& v) { v.Field("delayTime", &LogoScreen::delayTime); }

void LogoScreen::Start() { StartRoutine(WaitThenLoadNext()); }

Engine::Routine LogoScreen::WaitThenLoadNext() {
    co_await Engine::WaitForSeconds{delayTime};
    Engine::Scene& scene = gameObject().scene();
    scene.LoadScene(scene.ActiveSceneBuildIndex() + 1);
}

void SceneLoader::Fields(Engine::FieldVisitor& v) {
    v.Field("targetSceneName", &SceneLoader::targetSceneName);
    v.Field("delayTime", &SceneLoader::delayTime);
    v.Field("canDelay", &SceneLoader::canDelay);
    v.Field("canvasGO", &SceneLoader::canvasGO);
}

void SceneLoader::Start() {
    LoadingStateHandler::ChangeLoadingStatus(true);
    LoadScene();
}

void SceneLoader::LoadScene() {
    if (auto* canvas = canvasGO.Get()) canvas->SetActive(true);
    StartRoutine(WaitThenLoad());
}

Engine::Routine SceneLoader::WaitThenLoad() {
    co_await Engine::WaitForSeconds{canDelay ? 1.0f : delayTime};
    gameObject().scene().LoadScene(targetSceneName);
}

void SceneLoader::OnDestroy() {
    if (auto* setter = BetweenScenesValueSetter::Instance()) {
        setter->SetLoadingScreenValueLate(0.3f, false);
        return;
    }
    // Without a late setter the flag is cleared at once, so steering can never stay disabled.
    LoadingStateHandler::ChangeLoadingStatus(false);
}

}  // namespace OrvaneCore::LoadingScreenSystems
