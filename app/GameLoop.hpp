// The one frame loop every run goes through, in a window or headless: script and bot input, a runtime step,
// the picture and screenshots, level-end and exit summary lines, and the quit saves.
#pragma once
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/Script.hpp"

namespace App {

class Frontend;

// Data folder, preferences and remote configuration, as the options say.
void ApplyCommonOptions(const Options& options);

// Reads --script; on a bad script prints the error and returns the exit status (2).
std::optional<int> LoadScript(const Options& options, std::vector<ScriptCommand>& out);

// Plays until --frames, --levels, a quit command or a closed window; returns the exit status. An error
// that ends the run (bad content among them) is printed on standard error and shown in the window, and
// the status is 1.
int RunGame(const Options& options, std::vector<ScriptCommand> commands, Frontend& frontend);

// Makes level number `number` the one being played, the way wins move on to it: the campaign's levels first,
// then the random pool in its order (a draw past the tutorials when there is no pool). The core record says
// so on disk too, so that the levels after it follow as they would. False until a level of the game scene is
// loaded.
bool JumpToLevel(int number);

// The text a run's fatal error is reported with: "orvane: bad content:" and the content errors, or
// "orvane: " and the message.
std::string FatalMessage(const std::exception& error);

}  // namespace App
