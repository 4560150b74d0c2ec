// orvane: plays the game (headless for now), or validates the content folder.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/CommandLine.hpp"
#include "app/HeadlessRunner.hpp"
#include "engine/Content.hpp"
#include "engine/Fields.hpp"
#include "engine/Hooks.hpp"
#include "engine/Log.hpp"
#include "engine/audio/ClipLibrary.hpp"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    App::Options options;
    if (auto status = App::Parse(argc, argv, options)) return *status;
    if (!options.content.empty()) Engine::Content::SetRoot(options.content);
    try {
        if (options.validate) return Validate();
        if (!options.headless) Engine::Log::Warning("The window front-end is not built yet; playing headless.");
        return App::RunHeadless(options);
    } catch (const Engine::ContentError& e) {
        std::cerr << "orvane: bad content:\n" << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "orvane: " << e.what() << "\n";
        return 1;
    }
}
