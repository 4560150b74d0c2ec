/*
 * Binds command-line options to the fields of an Options and has CLI11 fill them in. The helpers
 * ahead of Parse build validators, which see an option's text before CLI11 converts it: an empty
 * string accepts the text, anything else is the error message shown. Number checks share ReadAll,
 * so integers and fractions are read by the same strict rules. Parse registers everything first,
 * then parses, and turns CLI11's exceptions into an exit status.
 */
#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>

#include "app/Bot.hpp"
#include "engine/content/Content.hpp"
#include "engine/services/Web.hpp"
#include "framework/helpers/NumberText.hpp"

namespace App {

namespace {

using OrvaneCore::Helpers::ToMessageText;

// The whole of `text` as a T, or nothing. Only plain decimal is read: no sign prefix '+', no hex, no spaces.
template <class T>
std::optional<T> ReadAll(const std::string& text, std::errc& error) {
    T v{};
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, v);
    error = ec;
    // from_chars stops at the first character it cannot use, so "2.5" read as an int yields 2 with
    // `at` on the dot. Comparing with `end` rejects that; `error` is still errc() then, so callers
    // must test the returned optional and not `error` alone.
    if (ec != std::errc() || at != end) return std::nullopt;
    return v;
}

std::string OutOfRange(const std::string& text, const std::string& lo, const std::string& hi) {
    return "'" + text + "' is out of range " + lo + " to " + hi;
}

// A whole number in [lo, hi]. The text is rewritten in plain decimal, so the parser reads exactly the number
// that was checked (it would read "010" as octal).
template <class T>
CLI::Validator WholeNumber(T lo, T hi) {
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            std::errc error{};
            std::optional<T> v = ReadAll<T>(text, error);
            if (!v) {
                // Why it is no T: too large or small for one, a fraction, another notation, or no number.
                std::errc asDouble{};
                // A second reading as a double only picks the message; its value is never used as
                // the option's. For --frames, "1e3" is whole and in range, so it is called not
                // plainly written, while "2.5" is called not whole.
                std::optional<double> d = ReadAll<double>(text, asDouble);
                const bool whole = d && std::isfinite(*d) && std::trunc(*d) == *d;
                // Either sign of a bad range counts. "99999999999" overflows an int and sets
                // `error`; "-1" for an unsigned T is merely invalid to from_chars, and only the
                // double shows that it lies below `lo`.
                if (error == std::errc::result_out_of_range ||
                    (whole && (*d < static_cast<double>(lo) || *d > static_cast<double>(hi))))
                    return OutOfRange(text, std::to_string(lo), std::to_string(hi));
                if (whole) return "'" + text + "' is not written as a plain whole number";
                if (d && std::isfinite(*d)) return "'" + text + "' is not a whole number";
                return "'" + text + "' is not a number";
            }
            if (*v < lo || *v > hi) return OutOfRange(text, std::to_string(lo), std::to_string(hi));
            // The rewritten text survives only because these validators are attached with
            // transform(); check() would discard the change. "010" is read here as ten and passed
            // on as "10".
            text = std::to_string(*v);
            return {};
        },
        "whole number " + range);
}

// A finite number in [lo, hi]: NaN and infinities never reach the game.
CLI::Validator FiniteNumber(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            std::errc error{};
            std::optional<double> v = ReadAll<double>(text, error);
            if (!v) return "'" + text + "' is not a number";
            // from_chars accepts "nan" and "inf". This test has to precede the range test, because
            // NaN compares false with both bounds and would pass it.
            if (!std::isfinite(*v)) return "'" + text + "' is not a finite number";
            if (*v < lo || *v > hi) return OutOfRange(text, ToMessageText(lo), ToMessageText(hi));
            return {};
        },
        "number " + ToMessageText(lo) + " to " + ToMessageText(hi));
}

// A base URL the web client will request: https://, or http:// to this machine only.
CLI::Validator ServiceUrl() {
    return CLI::Validator([](std::string& text) -> std::string { return Engine::Web::CheckUrl(text); }, "URL");
}

}  // namespace

// Fields whose options are not given keep what `o` held on entry, apart from `validate`, so the
// defaults are those of a fresh Options.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    CLI::App app{"Orvane Arm Runner", "orvane"};
    app.set_help_flag("-h,--help", "Print this help and exit");
    const std::string contentHelp = "Content folder (default: " + Engine::Content::DefaultRoot().string() + ")";
    auto* validate = app.add_subcommand("validate", "Check all content and exit non-zero with a list of errors");
    // CLI11 matches what follows a subcommand against that subcommand's own options, so --content
    // is registered on both subcommands and on the app, all writing the same field.
    validate->add_option("--content", o.content, contentHelp);
    auto* sheet = app.add_subcommand("level-sheet", "Draw every level from above, and a contact sheet of each level's start and "
                                                    "bonus section as the greedy bot plays it, into OUTDIR");
    // No parsed() test follows for this subcommand as it does for validate: the required folder
    // arriving in o.levelSheet is what marks it.
    sheet->add_option("outdir", o.levelSheet, "Folder for the pictures")->required();
    sheet->add_option("--content", o.content, contentHelp);

    // Unlike --help, this only sets the field and parsing goes on to return nullopt; the caller
    // has to act on it.
    app.add_flag("--version", o.version, "Print the game's version and exit");
    app.add_flag("--headless", o.headless, "Play without a window");
    // Stays empty unless given, which PlayRun distinguishes from a number when it chooses between
    // no limit and the default count. The lower bound of 1 keeps 0, its "no limit" value, from
    // being typed.
    app.add_option("--frames", o.frames,
                   "Stop after this many frames (default: a window runs until it is closed; a headless run until "
                   "its --script ends, until --levels level ends when a --bot plays, else " +
                       std::to_string(kDefaultHeadlessFrames) + " frames)")
        ->transform(WholeNumber(1, 1000000000));
    app.add_option("--dt", o.dt, "Fixed frame time of headless runs, in seconds (default: 1/60)")
        ->check(FiniteNumber(0.0001, 1.0));
    // T is spelled out because 0 and UINT64_MAX have different types and deduction would fail.
    app.add_option("--seed", o.seed, "Random seed (default: 1)")
        ->transform(WholeNumber<uint64_t>(0, UINT64_MAX));
    app.add_option("--summary", o.summary, "Write JSON summary lines to FILE (- for standard output; default: none)");
    app.add_option("--content", o.content, contentHelp);
    app.add_option("--data-dir", o.dataDir,
                   "Folder for save files and preferences (default: $ORVANE_DATA_DIR, else the per-user data "
                   "folder, ~/.local/share/Orvane/ArmRunner on Linux)");
    app.add_option("--remote-config", o.remoteConfig, "Remote configuration file (default: remote_config.json of the content)")
        ->check(CLI::ExistingFile);
    // The environment variable is consulted only when the option is absent from the command line.
    app.add_option("--analytics-host", o.analyticsHost,
                   "Base URL of the studio's analytics service, https:// (http:// only to this machine) (default: "
                   "$ORVANE_ANALYTICS_HOST, else none: requests are recorded in the data folder, nothing is sent)")
        ->envname("ORVANE_ANALYTICS_HOST")
        ->check(ServiceUrl());
    app.add_option("--platform-settings", o.platformSettings,
                   "JSON file with the studio platform's appId and authorizationKey (default: "
                   "$ORVANE_PLATFORM_SETTINGS, else the content's asset, which holds no key)")
        ->envname("ORVANE_PLATFORM_SETTINGS")
        ->check(CLI::ExistingFile);
    app.add_option("--script", o.script, "Input and cheat commands, one a line (default: none)")->check(CLI::ExistingFile);
    app.add_option("--scene", o.scene, "Start in this scene (default: the first of the build order)");
    app.add_option("--levels", o.levels, "Stop after this many level ends (default: no limit)")
        ->transform(WholeNumber(1, 1000000));
    app.add_option("--start-level", o.startLevel,
                   "Play from this level number on, as if the levels before it were won: the campaign's levels, "
                   "then the random pool's in order (default: the saved progress)")
        ->transform(WholeNumber(1, 1000000));
    app.add_option("--width", o.width, "Window width (default: 540)")->transform(WholeNumber(64, 8192));
    app.add_option("--height", o.height, "Window height (default: 960)")->transform(WholeNumber(64, 8192));
    // BotNames() comes from the table MakeBot searches, so an accepted name finds its bot. The
    // names in the help text are typed by hand and must be kept in step with that table.
    app.add_option("--bot", o.bot,
                   "Who plays: none, random, straight, greedy, greedy-buyer (greedy, and on the start screen it buys "
                   "the cheapest upgrade it can afford until none is left) (default: none)")
        ->check(CLI::IsMember(BotNames()));
    app.add_option("--screenshot", o.screenshot, "Save the last frame as this PNG file");
    auto* every = app.add_option("--screenshot-every", o.screenshotEvery, "Save a PNG every N frames")
                      ->transform(WholeNumber(1, 1000000000));
    auto* dir = app.add_option("--screenshot-dir", o.screenshotDir, "Folder for --screenshot-every");
    // Each option requires the other. The game loop joins folder, "/" and file name, so an
    // interval with an empty folder would aim at the root directory.
    every->needs(dir);
    dir->needs(every);
    app.add_flag("--require-window", o.requireWindow,
                 "Exit with status 3 when no window can be opened, instead of playing headless");
    try {
        // Validators run in here and report failure by throwing. CallForHelp derives from
        // ParseError, so its handler must stay first, or --help would go to standard error with
        // status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "orvane: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    // No subcommand is required, so this is false for an ordinary run.
    o.validate = validate->parsed();
    return std::nullopt;
}

}  // namespace App
