#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>

#include <iostream>

#include "app/Bot.hpp"

namespace App {

std::optional<int> Parse(int argc, char** argv, Options& o) {
    CLI::App app{"Orvane Arm Runner", "orvane"};
    app.set_help_flag("-h,--help", "Print this help and exit");
    auto* validate = app.add_subcommand("validate", "Check all content and exit non-zero with a list of errors");
    validate->add_option("--content", o.content, "Content folder");

    app.add_flag("--headless", o.headless, "Play without a window");
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::Range(1, 1000000000));
    app.add_option("--dt", o.dt, "Fixed frame time of headless runs, in seconds")->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--seed", o.seed, "Random seed");
    app.add_option("--summary", o.summary, "Write JSON summary lines to FILE (- for standard output)");
    app.add_option("--content", o.content, "Content folder");
    app.add_option("--data-dir", o.dataDir, "Folder for save files and preferences");
    app.add_option("--remote-config", o.remoteConfig, "Remote configuration file")->check(CLI::ExistingFile);
    app.add_option("--script", o.script, "Input and cheat commands, one a line")->check(CLI::ExistingFile);
    app.add_option("--scene", o.scene, "Start in this scene (default: the first of the build order)");
    app.add_option("--levels", o.levels, "Stop after this many level ends")->check(CLI::Range(1, 1000000));
    app.add_option("--width", o.width, "Window width")->check(CLI::Range(64, 8192));
    app.add_option("--height", o.height, "Window height")->check(CLI::Range(64, 8192));
    app.add_option("--bot", o.bot, "Who plays: none, random, straight")->check(CLI::IsMember(BotNames()));
    app.add_option("--screenshot", o.screenshot, "Save the last frame as this PNG file");
    auto* every = app.add_option("--screenshot-every", o.screenshotEvery, "Save a PNG every N frames")
                      ->check(CLI::Range(1, 1000000000));
    auto* dir = app.add_option("--screenshot-dir", o.screenshotDir, "Folder for --screenshot-every");
    every->needs(dir);
    dir->needs(every);
    app.add_flag("--require-window", o.requireWindow,
                 "Exit with status 3 when no window can be opened, instead of playing headless");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "orvane: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    o.validate = validate->parsed();
    return std::nullopt;
}

}  // namespace App
