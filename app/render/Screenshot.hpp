// Saves what a renderer shows as a PNG file (SDL2_image), creating the folder it goes in.
#pragma once
#include <string>

struct SDL_Renderer;

namespace Render {

// True when the file was written; otherwise `error` says why.
bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error);

}  // namespace Render
