// Runs the game without a window at a fixed frame time; pictures for screenshots come from SDL's software
// renderer drawing into a surface.
#pragma once
#include <memory>

#include "app/CommandLine.hpp"
#include "app/Frontend.hpp"

namespace App {

std::unique_ptr<Frontend> MakeHeadlessFrontend(const Options& options);

}  // namespace App
