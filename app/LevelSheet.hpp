// `orvane level-sheet OUTDIR`: pictures of every level for designers, without playing by hand. For each
// level of the level manager's lists (campaign, then the random pool) a map seen from above,
// OUTDIR/levels/<list>-<NN>-<name>.png, and one contact sheet, OUTDIR/contact-sheet.png, with the
// level's start and its bonus section as the greedy bot reaches it, taken headless.
#pragma once
#include <string>

#include "app/CommandLine.hpp"

namespace App {

// Returns the exit status: 0 when every picture was written (a level the bot could not bring to its bonus
// section is still drawn, and said so), 1 when one could not be.
int RunLevelSheet(const Options& options);

}  // namespace App
