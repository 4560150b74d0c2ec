// Cuts a convex polygon in clip space (after the projection matrix, before the divide by w) to the part in
// front of the near plane and inside a guard band around the screen. The near plane keeps a face whose
// corner is behind the camera on screen instead of losing it or flipping it; the guard band keeps screen
// coordinates small enough for the rasteriser whatever the geometry.
#pragma once
#include "engine/core/Math.hpp"

namespace Render {

// Left uninitialised when default-constructed: the renderer keeps arrays of them for every face it adds,
// and filling those first cost more than the rest of a small face.
struct ClipVertex {
    Engine::Vector4 clip;
    Engine::Vector4 color;   // r, g, b, a in [0, 1]
    Engine::Vector2 uv;
};

inline constexpr int kMaxClipVertices = 16;

// `in` has `count` (3..8) vertices; the result (0 or 3..kMaxClipVertices vertices) goes to `out`, which must
// not alias `in`. The near plane is w >= nearW; the band is |x|, |y| <= guard · w.
int ClipPolygon(const ClipVertex* in, int count, float nearW, float guard, ClipVertex* out);

}  // namespace Render
