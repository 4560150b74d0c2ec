// The window front-end: an SDL window and renderer, touches and the mouse (finger 0) as fingers, focus,
// minimising and close events (the game pauses without focus or while minimised), real frame time capped
// at the target frame rate, F3 for the developer's overlay.
#pragma once
#include <memory>
#include <string>

#include "app/CommandLine.hpp"
#include "app/Frontend.hpp"

namespace App {

// nullptr when no window can be opened (no display, no video driver); `whyNot` says why.
std::unique_ptr<Frontend> OpenWindowFrontend(const Options& options, std::string& whyNot);

}  // namespace App
