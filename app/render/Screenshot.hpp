// Saves what a renderer shows as a PNG file, creating the folder it goes in. The picture is read straight
// into a buffer kept between shots and written by libpng at a fast compression level (a screenshot of a
// flat-shaded frame compresses well at any level; the time is what differs).
#pragma once
#include <string>

struct SDL_Renderer;

namespace Render {

// True when the file was written; otherwise `error` says why.
bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error);

}  // namespace Render
