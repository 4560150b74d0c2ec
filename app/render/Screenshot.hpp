// Saves what a renderer shows as a PNG file, creating the folder it goes in. The picture is read straight
// into a buffer kept between shots and compressed by libdeflate at its fastest level (a screenshot of a
// flat-shaded frame compresses well at any level; the time is what differs), on the caller's thread, so
// the file is complete on disk when the call returns.
#pragma once
#include <string>

struct SDL_Renderer;

namespace Render {

// True when the file was written; otherwise `error` says why.
bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error);

}  // namespace Render
