// Fills triangles and copies tinted pictures straight into a 32-bit ARGB surface, span by span. SDL's own
// software path tests every pixel of each triangle's bounding box and blends through a scratch surface per
// triangle, which makes the road, the banks and every glow cost several times their area, and its tinted,
// blended texture copy (the interface's masks and texts) goes through a general blitter pixel by pixel;
// drawing the spans ourselves keeps a picture at 540×960 within a couple of milliseconds. Used when the
// picture is drawn into a surface (headless runs, screenshots, tests); a window's renderer keeps SDL's path.
#pragma once
#include <SDL.h>

namespace Render::Raster {

// True when `surface` is one this module can draw into (32-bit ARGB or RGB, unlocked pixels).
bool CanDrawInto(const SDL_Surface* surface);

// Row `y` (when it is on the surface) set to `pixel` from side to side.
void FillRow(SDL_Surface& target, int y, Uint32 pixel);

// Pixel centres inside the triangle are filled: left and top edges in, right and bottom out, so triangles
// that share an edge neither overlap nor leave a gap. The vertex colours are interpolated (one colour: a
// plain fill); with `blend` the colour is mixed over the pixels by its alpha, otherwise written as it is.
// Vertices off the surface are clipped; degenerate or non-finite triangles draw nothing.
void FillTriangle(SDL_Surface& target, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, bool blend);

// Straight-alpha ARGB8888 pixels that a copy or a textured triangle reads (a text's, a mask's, a puff's).
struct Picture {
    const Uint32* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;   // bytes per row
};
// The picture of a 32-bit ARGB surface; empty for any other surface.
Picture PictureOf(const SDL_Surface* surface);

// `src` of `picture` over `dst`, times `tint` and mixed by alpha, as SDL's renderer copies a tinted,
// blended texture: the rectangle's corners are cut to whole pixels, and a source of another size is
// stretched to it by the nearest pixel. Parts off the surface or the picture are left out.
void Copy(SDL_Surface& target, const Picture& picture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint);

// A straight-alpha colour as a pixel of a premultiplied picture: alpha as it is, the colour multiplied by it.
Uint32 PremultipliedPixel(SDL_Color colour);
// A picture of premultiplied pixels (see PremultipliedPixel) mixed over the target as Copy mixes its
// colours, with its top left corner on the pixel (x, y): for a picture tinted and shaped once and drawn at
// many places (the clouds). Parts off the surface are left out.
void CopyPremultiplied(SDL_Surface& target, const Picture& picture, int x, int y);

// A textured triangle blended over the pixels (same coverage rule as above): the texture coordinates
// (0..1 over the picture) are interpolated and read at the nearest pixel, tinted by the first vertex's
// colour.
void FillTriangle(SDL_Surface& target, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                  const Picture& texture);

}  // namespace Render::Raster
