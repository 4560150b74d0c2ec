// Runs the game without a window at a fixed frame time and reports what happened as JSON lines.
#pragma once
#include "app/CommandLine.hpp"

namespace App {

// Data folder, preferences and remote configuration, as the options say.
void ApplyCommonOptions(const Options& options);

int RunHeadless(const Options& options);

}  // namespace App
