// Fills untextured triangles straight into a 32-bit ARGB surface, span by span. SDL's own software path
// tests every pixel of each triangle's bounding box and blends through a scratch surface per triangle, which
// makes the road, the banks and every glow cost several times their area; drawing the spans ourselves keeps
// a picture at 540×960 within a few milliseconds. Used when the picture is drawn into a surface (headless
// runs, screenshots, tests); a window's renderer keeps SDL's path.
#pragma once
#include <SDL.h>

namespace Render::Raster {

// True when `surface` is one this module can draw into (32-bit ARGB or RGB, unlocked pixels).
bool CanDrawInto(const SDL_Surface* surface);

// Pixel centres inside the triangle are filled: left and top edges in, right and bottom out, so triangles
// that share an edge neither overlap nor leave a gap. The vertex colours are interpolated (one colour: a
// plain fill); with `blend` the colour is mixed over the pixels by its alpha, otherwise written as it is.
// Vertices off the surface are clipped; degenerate or non-finite triangles draw nothing.
void FillTriangle(SDL_Surface& target, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, bool blend);

}  // namespace Render::Raster
