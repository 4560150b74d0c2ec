#include "app/GameLoop.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

#include "app/Bot.hpp"
#include "app/Frontend.hpp"
#include "app/LevelEndReporter.hpp"
#include "app/Summary.hpp"
#include "app/render/DebugOverlay.hpp"
#include "app/render/FatalScreen.hpp"
#include "app/render/FrameRenderer.hpp"
#include "app/render/Screenshot.hpp"
#include "engine/core/Application.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/EnumNames.hpp"
#include "engine/services/Input.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/Prefs.hpp"
#include "engine/services/PublisherService.hpp"
#include "engine/services/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/services/Screen.hpp"
#include "engine/services/Storage.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Raycast.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/analytics/AnalyticsOutbox.hpp"
#include "framework/analytics/OrvanePlatformSettings.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/levelend/LevelEndTypeBase.hpp"
#include "game/flow/ScoreManager.hpp"
#include "game/upgrades/UpgradeButton.hpp"
#include "game/upgrades/UpgradeData.hpp"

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

Engine::Vector2 CenterOf(const Engine::GameObject& widget) {
    Engine::UI::Rect r = Engine::UI::RectTransform::ScreenRectOf(widget);
    return Engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

// Where a tap on the named widget lands, while it is shown: the centre of its rectangle on screen. Widgets
// live under canvases, so only the interface is searched, never the road (a bot asks every frame).
std::optional<Engine::Vector2> WidgetCenter(const std::string& name) {
    for (Engine::UI::Canvas* canvas : Engine::UI::Canvas::ActiveRootCanvases())
        if (auto* obj = FindActive(canvas->gameObject(), name)) return CenterOf(*obj);
    return std::nullopt;
}

// The first shown widget of any of a few names, in the order WidgetCenter would find them: a bot asks for
// the level-end panel's buttons before every frame. One walk over the shown interface notes the objects
// that bear the names, the objects it went through (parent and number of children) and the hidden ones it
// did not go into; the next questions only check that note. The interface is walked again when a widget
// was shown, hidden, created or destroyed (InterfaceChanged), the root canvases changed, a hidden object
// was shown, or, after objects changed parents somewhere, when the tree walked is no longer as it was.
class WidgetFinder {
public:
    explicit WidgetFinder(std::span<const char* const> names) : _names(names.begin(), names.end()) {}

    // The centre of the first shown widget of the first name that has one.
    std::optional<Engine::Vector2> FirstCenter() {
        const std::vector<Engine::UI::Canvas*> canvases = Engine::UI::Canvas::ActiveRootCanvases();
        const uint64_t changes = Engine::UI::InterfaceChanges();
        const uint64_t parents = Engine::Scene::ParentChanges();
        if (!_built || changes != _changes || canvases != _canvases || !Unchanged(parents != _parents)) {
            _named.clear();
            _walked.clear();
            _hidden.clear();
            for (Engine::UI::Canvas* canvas : canvases) Note(canvas->gameObject());
            _built = true;
            _changes = changes;
            _canvases = canvases;
        }
        _parents = parents;
        const Engine::GameObject* best = nullptr;
        size_t bestName = _names.size();
        for (const auto& [ref, name] : _named)
            if (name < bestName)
                if (const Engine::GameObject* obj = ref.Get(); obj && obj->ActiveInHierarchy()) {
                    best = obj;
                    bestName = name;
                }
        if (!best) return std::nullopt;
        return CenterOf(*best);
    }

private:
    struct Walked {
        Engine::Ref<const Engine::Transform> transform;
        const Engine::Transform* parent;
        size_t children;
    };

    void Note(const Engine::GameObject& obj) {
        if (!obj.IsAlive()) return;
        if (!obj.ActiveInHierarchy()) {
            _hidden.emplace_back(&obj);
            return;
        }
        const std::string& name = obj.Name();
        for (size_t i = 0; i < _names.size(); ++i)
            if (name == _names[i]) {
                _named.emplace_back(&obj, i);
                break;
            }
        const Engine::Transform& t = obj.transform();
        _walked.push_back({Engine::Ref<const Engine::Transform>(&t), t.Parent(), t.ChildCount()});
        for (size_t i = 0; i < t.ChildCount(); ++i) Note(t.GetChild(i)->gameObject());
    }

    // Whether the note still holds: nothing it left out is shown now, and with `moved` (objects changed
    // parents since the last question) every object walked has its parent and children as then.
    bool Unchanged(bool moved) const {
        for (const auto& ref : _hidden)
            if (const Engine::GameObject* obj = ref.Get(); obj && obj->ActiveInHierarchy()) return false;
        if (moved)
            for (const Walked& w : _walked) {
                const Engine::Transform* t = w.transform.Get();
                if (!t || t->Parent() != w.parent || t->ChildCount() != w.children) return false;
            }
        return true;
    }

    std::vector<std::string_view> _names;
    std::vector<std::pair<Engine::Ref<const Engine::GameObject>, size_t>> _named;   // in walk order, with its name
    std::vector<Walked> _walked;
    std::vector<Engine::Ref<const Engine::GameObject>> _hidden;
    bool _built = false;
    uint64_t _changes = 0;
    uint64_t _parents = 0;
    std::vector<Engine::UI::Canvas*> _canvases;
};

// The upgrade cards on screen with their prices and whether a tap buys them now, in the order shown.
std::vector<UpgradeCard> UpgradeCards() {
    using OrvaneGame::InGame::UpgradeSystem::UpgradeButton;
    std::vector<UpgradeCard> cards;
    for (Engine::UI::Canvas* canvas : Engine::UI::Canvas::ActiveRootCanvases())
        for (UpgradeButton* card : canvas->gameObject().GetComponentsInChildren<UpgradeButton>()) {
            const auto* data = card->Data();
            const auto* button = card->upgradeButton.Get();
            if (!data || !button) continue;
            cards.push_back({card->gameObject().Name(), CenterOf(card->gameObject()), data->Cost(),
                             button->IsInteractable() && !card->IsRewardedButton()});
        }
    return cards;
}

ScriptHost MakeHost(Engine::Runtime& runtime) {
    ScriptHost host;
    host.widgetCenter = [](const std::string& name) { return WidgetCenter(name); };
    // The same path as a window's focus and minimising: the runtime pauses and resumes the game.
    host.focus = [&runtime](bool focused) { runtime.SendApplicationFocus(focused); };
    // A win ends the run the way the bonus section ends it, so the figure cannot run on into the gap.
    host.cheatWin = [] { return OrvaneGame::LevelEnd::LevelEndTypeBase::WinCurrentRun(); };
    host.cheatFail = [] {
        auto lm = Singleton::Get<OrvaneGame::Managers::LevelManager>();
        if (!lm || !lm->CurrentLevel()) return false;
        lm->CurrentLevel()->FireLevelFailStartedCase();
        return true;
    };
    host.cheatMoney = [](float amount) {
        auto score = Singleton::Get<OrvaneGame::Managers::ScoreManager>();
        if (!score) return false;
        score->IncreaseScore(amount);
        return true;
    };
    host.quit = [] { Engine::Application::Quit(); };
    return host;
}

OrvaneCore::Managers::GameState CurrentState() {
    auto* handler = OrvaneCore::Managers::GameStateHandler::Instance();
    return handler ? handler->CurrentState() : OrvaneCore::Managers::GameState::GameStarted;
}

std::string StateName() {
    auto* handler = OrvaneCore::Managers::GameStateHandler::Instance();
    return handler ? Engine::EnumToString(handler->CurrentState()) : "none";
}

// How long a window shows the message of a run that cannot go on, when nobody dismisses it.
constexpr std::chrono::seconds kFatalMessageTime{10};

std::string EveryShotPath(const std::string& dir, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    return dir + "/" + name;
}
}  // namespace

bool JumpToLevel(int number) {
    auto gm = Singleton::Get<OrvaneGame::Managers::GameManager>();
    auto lm = Singleton::Get<OrvaneGame::Managers::LevelManager>();
    if (!gm || !lm || !lm->CurrentLevel()) return false;
    auto& core = gm->CoreSaveData();
    const int won = number - 1;
    const int ordered = static_cast<int>(lm->LevelList().size());
    const int pool = static_cast<int>(lm->RandomLevelList().size());
    core.LevelNumber = won;
    core.SetIsRandom(won >= ordered);
    lm->SetIsRandom(core.IsRandom);
    if (!core.IsRandom) core.LevelIndex = won;
    else if (pool > 0) core.LevelIndex = (won - ordered) % pool;
    else core.LevelIndex = lm->RandomizeLevelIndex();
    lm->SetCurrentLevelIndex(core.LevelIndex);
    gm->SaveCore();
    lm->LoadLevel(core.LevelIndex);
    return true;
}


void ApplyCommonOptions(const Options& options) {
    if (!options.dataDir.empty()) Engine::Storage::SetPersistentDataPath(options.dataDir);
    // Remote values are read once, synchronously, before anything asks for them.
    Engine::PublisherService::SetRemoteConfigFile(options.remoteConfig);
    Engine::PublisherService::Active();
    OrvaneCore::Analytics::OrvanePlatformSettings::SetFile(options.platformSettings);
    OrvaneCore::Analytics::AnalyticsOutbox::SetHost(options.analyticsHost);
}

std::optional<int> LoadScript(const Options& options, std::vector<ScriptCommand>& out) {
    if (options.script.empty()) return std::nullopt;
    try {
        out = ParseScript(ReadText(options.script), options.script);
    } catch (const std::invalid_argument& e) {
        std::cerr << "orvane: bad script: " << e.what() << "\n";
        return 2;
    }
    return std::nullopt;
}

std::string FatalMessage(const std::exception& error) {
    if (dynamic_cast<const Engine::ContentError*>(&error)) return std::string("orvane: bad content:\n") + error.what();
    return std::string("orvane: ") + error.what();
}

namespace {

// Plays the run; anything thrown out of it ends the run (RunGame reports it).
int PlayRun(const Options& options, std::vector<ScriptCommand> commands, Frontend& frontend) {
    Summary summary(options.summary);
    ApplyCommonOptions(options);
    const uint64_t seed = options.seed.value_or(1);
    Engine::Random::InitState(seed);
    // Headless: the null device, which still records what played; a window: SDL's output, or silence.
    Engine::Audio::Start(!frontend.IsWindow());
    std::unique_ptr<Bot> bot = MakeBot(options.bot, seed);
    if (!bot) throw std::invalid_argument("unknown bot '" + options.bot + "'");
    EngineInputSink sink;

    // The scene order is the project's; a run does not start on a project file `validate` would refuse.
    if (!Engine::Content::ProjectErrors().empty()) throw Engine::ContentError(Engine::Content::ProjectErrors());
    Engine::Runtime runtime;
    const auto& scenes = Engine::Content::BuildOrder();
    runtime.GetScene().LoadSceneNow(options.scene.empty() ? scenes.front() : options.scene);
    LevelEndReporter levelEnds(summary);
    ScriptPlayer script(std::move(commands), MakeHost(runtime), options.script);

    WidgetFinder panelButtons(kPanelButtonNames);
    int screenshotFailures = 0;
    float lastWorkMs = 0.0f, lastFrameMs = 0.0f;
    // Draws the current state of the scene; saves it when `path` is set.
    auto drawPicture = [&](const std::string& path) {
        Render::FrameRenderer* renderer = frontend.BeginDraw(!path.empty());
        if (!renderer) return;
        std::vector<std::string> overlay;
        if (frontend.OverlayOn())
            overlay = Render::OverlayLines(Render::CollectOverlayStats(runtime.GetScene(), lastFrameMs, lastWorkMs));
        renderer->Draw(runtime.GetScene(), overlay);
        if (!path.empty()) {
            std::string error;
            if (!Render::SaveScreenshot(renderer->Sdl(), path, error)) {
                std::cerr << "orvane: screenshot failed: " << error << "\n";
                ++screenshotFailures;
            }
        }
        frontend.EndDraw();
    };

    // The picture of every frame is the last phase of the frame itself.
    std::string shotThisFrame;
    bool inFrame = false;
    runtime.AddSystem(Engine::FramePhase::Render, "frame picture", [&] {
        if (inFrame) drawPicture(shotThisFrame);
    });

    // Without --frames a window runs until it is closed, and a headless run until what plays it is done: its
    // script, or a bot playing to --levels; with nothing to end it, it stops after the default frame count.
    const bool untilScriptEnds = !options.frames && !frontend.IsWindow() && !options.script.empty();
    const bool untilLevels = options.levels && options.bot != "none";
    const int frames = options.frames.value_or(frontend.IsWindow() || untilScriptEnds || untilLevels ? 0 : kDefaultHeadlessFrames);
    int frame = 0;
    bool levelChosen = !options.startLevel;
    while ((frames == 0 || frame < frames) && !Engine::Application::QuitRequested()) {
        if (untilScriptEnds && script.Finished()) break;
        if (!frontend.PumpEvents(runtime)) break;
        levelEnds.Track();
        if (!levelChosen) levelChosen = JumpToLevel(*options.startLevel);
        script.BeforeFrame();
        if (!script.Failure().empty()) break;
        BotView view;
        view.frame = frame;
        view.screenSize = {static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())};
        view.state = CurrentState();
        // The panel's button is looked for only when a bot will read it.
        if (options.bot != "none") view.panelButton = panelButtons.FirstCenter();
        view.road = SenseRoadFor(*bot, view.state, runtime.GetScene());
        if (bot->ReadsUpgrades() && view.state == OrvaneCore::Managers::GameState::Init) {
            view.money = LevelEndReporter::Money();
            view.upgradeCards = UpgradeCards();
        }
        bot->Act(view, sink);
        const float dt = frontend.FrameTime();
        shotThisFrame = options.screenshotEvery && (frame + 1) % *options.screenshotEvery == 0
                            ? EveryShotPath(options.screenshotDir, frame + 1)
                            : std::string();
        const auto start = std::chrono::steady_clock::now();
        inFrame = true;
        runtime.Step(dt);
        inFrame = false;
        lastWorkMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
        lastFrameMs = dt * 1000.0f;
        ++frame;
        if (options.levels && levelEnds.LevelEnds() >= *options.levels) break;
    }
    if (!options.screenshot.empty()) drawPicture(options.screenshot);
    nlohmann::ordered_json runFields;
    LevelEndReporter::AddRunFields(runFields);
    LevelEndReporter::AddUpgradeLevels(runFields);
    runtime.SendApplicationQuit();
    // The last analytics requests get a moment to go out; what is left waits in the data folder.
    OrvaneCore::Analytics::AnalyticsOutbox::Quit();
    Engine::Prefs::Save();
    Engine::Audio::Shutdown();
    nlohmann::ordered_json exitLine;
    exitLine["event"] = "exit";
    exitLine["frames"] = frame;
    exitLine["state"] = StateName();
    exitLine["scene"] = runtime.GetScene().ActiveSceneName();
    exitLine["level_ends"] = levelEnds.LevelEnds();
    exitLine.update(runFields);
    summary.Line(exitLine);
    if (!script.Failure().empty()) {
        std::cerr << "orvane: script failed: " << script.Failure() << "\n";
        return 1;
    }
    if (screenshotFailures > 0) {
        std::cerr << "orvane: " << screenshotFailures << " screenshot(s) could not be saved\n";
        return 1;
    }
    return 0;
}

// In a window the message stays on screen until the player closes the window, taps or presses a key, or a
// short while passes (input only counts after a moment, so a tap already on its way does not hide it).
// With --screenshot its picture is saved.
void ShowFatal(Frontend& frontend, const std::string& message, const std::string& screenshot) {
    if (!frontend.IsWindow()) return;
    using Clock = std::chrono::steady_clock;
    const auto shown = Clock::now();
    bool saved = screenshot.empty();
    while (Clock::now() - shown < kFatalMessageTime) {
        if (frontend.Dismissed(Clock::now() - shown > std::chrono::milliseconds(500))) break;
        Render::FrameRenderer* renderer = frontend.BeginDraw(true);
        if (!renderer) break;
        Render::DrawFatalScreen(renderer->Sdl(), renderer->Text(), message);
        if (!saved) {
            saved = true;
            std::string error;
            if (!Render::SaveScreenshot(renderer->Sdl(), screenshot, error)) std::cerr << "orvane: screenshot failed: " << error << "\n";
        }
        frontend.EndDraw();
        renderer->Text().EndFrame();
        frontend.FrameTime();   // holds the loop to the frame rate
    }
}

}  // namespace

int RunGame(const Options& options, std::vector<ScriptCommand> commands, Frontend& frontend) {
    try {
        return PlayRun(options, std::move(commands), frontend);
    } catch (const std::exception& e) {
        // The runtime is gone; what the engine keeps outside it is closed as at a normal end.
        const std::string message = FatalMessage(e);
        std::cerr << message << "\n";
        OrvaneCore::Analytics::AnalyticsOutbox::Quit();
        Engine::Prefs::Save();
        Engine::Audio::Shutdown();
        ShowFatal(frontend, message, options.screenshot);
        return 1;
    }
}

}  // namespace App
