/*
 * Moves the game from one scene to another after a timed wait, each component starting its own
 * routine in Start. The logo goes by build index, the loader by scene name. The loader also raises
 * the loading status in Start and arranges for it to be lowered in OnDestroy, so the status spans
 * the scene change.
 */
#include "framework/presentation/loading/SceneLoader.hpp"

#include <algorithm>

#include "engine/content/Content.hpp"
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

void LogoScreen::OnValidate(Engine::LoadContext& ctx) {
    // In a scene file, the scene it moves on to is the next one in the build order.
    const std::string& file = ctx.File();
    const std::string prefix = "scenes/", suffix = ".json";
    // A file that is not a scene has no place in the build order, so there is nothing to check.
    if (!file.starts_with(prefix) || !file.ends_with(suffix)) return;
    // For "scenes/Logo.json" this keeps 16 - 7 - 5 = 4 characters: "Logo".
    const std::string scene = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    const auto& order = Engine::Content::BuildOrder();
    const auto at = std::find(order.begin(), order.end(), scene);
    // The test for end must come first, because an end iterator cannot be advanced.
    if (at == order.end() || at + 1 == order.end())
        ctx.Error("the logo moves on to the next scene of the build order, and project.json lists none after '" + scene + "'");
}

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

void SceneLoader::OnValidate(Engine::LoadContext& ctx) {
    if (Engine::Content::HasScene(targetSceneName)) return;
    // Held until the function returns, so the error below is reported while the field is entered.
    auto s = ctx.Enter("targetSceneName");
    ctx.Error("no scene '" + targetSceneName + "'");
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
    // With canDelay set the wait is a fixed second and delayTime is ignored; without it delayTime
    // applies, 5 seconds by default.
    co_await Engine::WaitForSeconds{canDelay ? 1.0f : delayTime};
    gameObject().scene().LoadScene(targetSceneName);
}

void SceneLoader::OnDestroy() {
    if (auto* setter = BetweenScenesValueSetter::Instance()) {
        // The wait is handed to an object that outlives the scene, as this component is going away
        // and cannot run it.
        setter->SetLoadingScreenValueLate(0.3f, false);
        return;
    }
    // Without a late setter the flag is cleared at once, so steering can never stay disabled.
    LoadingStateHandler::ChangeLoadingStatus(false);
}

}  // namespace OrvaneCore::LoadingScreenSystems
