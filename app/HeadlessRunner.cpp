#include "app/HeadlessRunner.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <iterator>

#include "app/LevelEndReporter.hpp"
#include "app/Script.hpp"
#include "app/Summary.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "engine/Application.hpp"
#include "engine/audio/Audio.hpp"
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
using OrvaneCore::Managers::Singleton;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::invalid_argument("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The named widget, active and on screen, anywhere in the scene.
Engine::GameObject* FindActive(Engine::GameObject& obj, const std::string& name) {
    if (!obj.IsAlive() || !obj.ActiveInHierarchy()) return nullptr;
    if (obj.Name() == name) return &obj;
    for (size_t i = 0; i < obj.transform().ChildCount(); ++i)
        if (auto* found = FindActive(obj.transform().GetChild(i)->gameObject(), name)) return found;
    return nullptr;
}

ScriptHost MakeHost(Engine::Runtime& runtime) {
    ScriptHost host;
    host.widgetCenter = [&runtime](const std::string& name) -> std::optional<Engine::Vector2> {
        for (const auto& root : runtime.GetScene().Roots())
            if (auto* obj = FindActive(*root, name)) {
                Engine::UI::Rect r = Engine::UI::RectTransform::ScreenRectOf(*obj);
                return Engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
            }
        return std::nullopt;
    };
    host.focus = [&runtime](bool focused) {
        if (!focused) Engine::Input::CancelAll();
        runtime.SendApplicationFocus(focused);
    };
    host.cheatWin = [] {
        auto lm = Singleton::Get<OrvaneGame::Managers::LevelManager>();
        if (lm && lm->CurrentLevel()) lm->CurrentLevel()->FireLevelWinStartedCase();
        else Engine::Log::Warning("cheat win: no level is loaded");
    };
    host.cheatFail = [] {
        auto lm = Singleton::Get<OrvaneGame::Managers::LevelManager>();
        if (lm && lm->CurrentLevel()) lm->CurrentLevel()->FireLevelFailStartedCase();
        else Engine::Log::Warning("cheat fail: no level is loaded");
    };
    host.cheatMoney = [](float amount) {
        if (auto score = Singleton::Get<OrvaneGame::Managers::ScoreManager>()) score->IncreaseScore(amount);
    };
    host.quit = [] { Engine::Application::Quit(); };
    return host;
}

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
    std::vector<ScriptCommand> commands;
    if (!options.script.empty()) {
        try {
            commands = ParseScript(ReadText(options.script), options.script);
        } catch (const std::invalid_argument& e) {
            std::cerr << "orvane: bad script: " << e.what() << "\n";
            return 2;
        }
    }
    Summary summary(options.summary);
    ApplyCommonOptions(options);
    Engine::Random::InitState(options.seed.value_or(1));
    Engine::Audio::Start(true);  // headless: the null device, which still records what played
    Engine::Runtime runtime;
    const auto& scenes = Engine::Content::BuildOrder();
    if (options.scene.empty() && scenes.empty()) throw std::runtime_error("project.json lists no scene to start with");
    runtime.GetScene().LoadSceneNow(options.scene.empty() ? scenes.front() : options.scene);
    LevelEndReporter levelEnds(summary);

    ScriptPlayer script(std::move(commands), MakeHost(runtime));
    const int frames = options.frames.value_or(600);
    int frame = 0;
    while (frame < frames && !Engine::Application::QuitRequested()) {
        levelEnds.Track();
        script.BeforeFrame();
        runtime.Step(options.dt);
        ++frame;
        if (options.levels && levelEnds.LevelEnds() >= *options.levels) break;
    }
    runtime.SendApplicationQuit();
    Engine::Prefs::Save();
    Engine::Audio::Shutdown();
    nlohmann::ordered_json exitLine;
    exitLine["event"] = "exit";
    exitLine["frames"] = frame;
    exitLine["state"] = StateName();
    exitLine["scene"] = runtime.GetScene().ActiveSceneName();
    exitLine["level_ends"] = levelEnds.LevelEnds();
    summary.Line(exitLine);
    return 0;
}

}  // namespace App
