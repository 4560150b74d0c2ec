#include "app/HeadlessRunner.hpp"

#include <nlohmann/json.hpp>

#include "app/Summary.hpp"
#include "engine/Application.hpp"
#include "engine/Content.hpp"
#include "engine/Prefs.hpp"
#include "engine/PublisherService.hpp"
#include "engine/Storage.hpp"
#include "engine/EnumNames.hpp"
#include "engine/Random.hpp"
#include "engine/Runtime.hpp"
#include "framework/core/GameStateHandler.hpp"

namespace App {

namespace {
std::string StateName() {
    auto* handler = OrvaneCore::Managers::GameStateHandler::Instance();
    return handler ? Engine::EnumToString(handler->CurrentState()) : "none";
}
}  // namespace

void ApplyCommonOptions(const Options& options) {
    if (!options.dataDir.empty()) Engine::Storage::SetPersistentDataPath(options.dataDir);
    // Remote values are read once, synchronously, before anything asks for them.
    Engine::PublisherService::SetRemoteConfigFile(options.remoteConfig);
    Engine::PublisherService::Active();
}

int RunHeadless(const Options& options) {
    Summary summary(options.summary);
    ApplyCommonOptions(options);
    Engine::Random::InitState(options.seed.value_or(1));
    Engine::Runtime runtime;
    const auto& scenes = Engine::Content::BuildOrder();
    if (scenes.empty()) throw std::runtime_error("project.json lists no scene to start with");
    runtime.GetScene().LoadSceneNow(scenes.front());

    const int frames = options.frames.value_or(600);
    int frame = 0;
    while (frame < frames && !Engine::Application::QuitRequested()) {
        runtime.Step(options.dt);
        ++frame;
    }
    runtime.SendApplicationQuit();
    Engine::Prefs::Save();
    nlohmann::ordered_json exitLine;
    exitLine["event"] = "exit";
    exitLine["frames"] = frame;
    exitLine["state"] = StateName();
    exitLine["scene"] = runtime.GetScene().ActiveSceneName();
    summary.Line(exitLine);
    return 0;
}

}  // namespace App
