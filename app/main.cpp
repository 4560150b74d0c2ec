// orvane: plays the game in a window or headless, validates the content folder, or draws the level sheets.
#include <cstdio>
#include <fstream>
#include <iostream>

#include <SDL.h>

#include "app/CommandLine.hpp"
#include "app/GameLoop.hpp"
#include "app/LevelSheet.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/WindowRunner.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/Application.hpp"
#include "engine/content/Fields.hpp"
#include "engine/core/Hooks.hpp"
#include "engine/services/Log.hpp"
#include "engine/audio/ClipLibrary.hpp"

namespace {

// Puts content and audio clip errors into one list, so a single run reports both kinds. The errors
// and their count go to standard error, the OK line to standard output, and the status is 0 only
// when the list is empty.
int Validate() {
    auto errors = Engine::Content::ValidateAll();
    for (auto& e : Engine::Audio::ValidateClips()) errors.push_back(e);
    for (const auto& e : errors) std::cerr << e << "\n";
    if (errors.empty()) {
        std::cout << "content OK: " << Engine::Content::Root().string() << "\n";
        return 0;
    }
    std::cerr << errors.size() << " content error(s)\n";
    return 1;
}

int Play(const App::Options& options) {
    // A bad script ends the run before any window opens.
    std::vector<App::ScriptCommand> commands;
    // A status from LoadScript ends the run here with that value; an empty optional means play
    // goes on with `commands`.
    if (auto status = App::LoadScript(options, commands)) return *status;
    std::unique_ptr<App::Frontend> frontend;
    if (!options.headless) {
        std::string whyNot;
        frontend = App::OpenWindowFrontend(options, whyNot);
        if (!frontend) {
            // Without requireWindow a missing window is only reported, and the empty `frontend`
            // then leads to the headless one below.
            if (options.requireWindow) {
                std::cerr << "orvane: no window could be opened: " << whyNot << "\n";
                return App::kNoWindowStatus;
            }
            std::cerr << "orvane: no window could be opened (" << whyNot << "); playing headless\n";
        }
    }
    if (!frontend) frontend = App::MakeHeadlessFrontend(options);
    const int status = App::RunGame(options, std::move(commands), *frontend);
    // The front-end has to go before SDL_Quit, since the window front-end's destructor still
    // destroys its renderer and window through SDL.
    frontend.reset();
    // Everything SDL started, its desktop-bus connection included, ends here.
    SDL_Quit();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    App::Options options;
    if (auto status = App::Parse(argc, argv, options)) return *status;
    // Set before validation, level sheets or play begin; an empty option leaves the root as it
    // was.
    if (!options.content.empty()) Engine::Content::SetRoot(options.content);
    try {
        // The modes are tried in a fixed order and the first match wins: version, validate, level
        // sheet, then play.
        if (options.version) {
            std::cout << Engine::Application::ProductName() << " " << Engine::Application::Version() << "\n";
            return 0;
        }
        if (options.validate) return Validate();
        if (!options.levelSheet.empty()) {
            const int status = App::RunLevelSheet(options);
            SDL_Quit();
            return status;
        }
        return Play(options);
    } catch (const std::exception& e) {
        std::cerr << App::FatalMessage(e) << "\n";
        return 1;
    }
}
