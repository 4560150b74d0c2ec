// The executable's options, parsed in one translation unit (the parser library compiles slowly).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace App {

struct Options {
    bool validate = false;
    std::string levelSheet;   // level-sheet: the folder its pictures go in; empty when not asked for
    bool version = false;     // print the game's version and exit
    bool headless = false;
    std::optional<int> frames;
    float dt = 1.0f / 60.0f;
    std::optional<uint64_t> seed;
    std::string summary;      // file, "-" for standard output, empty for none
    std::string content;      // content folder; empty = the default
    std::string dataDir;
    std::string remoteConfig;
    std::string analyticsHost;      // the studio's analytics service; empty: requests are recorded locally
    std::string platformSettings;   // JSON with appId and authorizationKey, instead of the content's asset
    std::string script;       // input and cheat script
    std::string scene;        // start here instead of the first scene of the build order
    std::optional<int> levels; // stop after this many level ends
    std::optional<int> startLevel;   // play from this level number on, as if the ones before were won
    int width = 540;
    int height = 960;
    std::string bot = "none";     // the player when headless (and a demo player in the window)
    std::string screenshot;       // PNG of the last frame
    std::optional<int> screenshotEvery;   // a PNG every N frames, into screenshotDir
    std::string screenshotDir;
    bool requireWindow = false;   // no display: exit with kNoWindowStatus instead of playing headless
};

// Exit status of a window run that could not open its window when --require-window was given.
inline constexpr int kNoWindowStatus = 3;

// Frames a headless run without --frames lasts when neither a script nor a bot playing to --levels ends it.
inline constexpr int kDefaultHeadlessFrames = 600;

// Parses argv. On bad arguments prints the message and usage to standard error and returns the exit
// status to end with (2); on --help prints usage and returns 0; otherwise returns nullopt.
std::optional<int> Parse(int argc, char** argv, Options& out);

}  // namespace App
