/*
 * Clips a polygon against one plane after another, each pass reading the vertices the last one
 * left. Plane distances are linear in clip coordinates, so position, colour and texture
 * coordinates at a cut are blended with the same fraction.
 */
#include "app/render/Clip.hpp"

#include <algorithm>

namespace Render {

namespace {
// Signed distances to the five planes; inside when >= 0.
float Plane(int i, const Engine::Vector4& c, float nearW, float guard) {
    switch (i) {
        case 0: return c.w - nearW;
        case 1: return guard * c.w - c.x;
        case 2: return guard * c.w + c.x;
        case 3: return guard * c.w - c.y;
        default: return guard * c.w + c.y;
    }
}

ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.clip + (b.clip - a.clip) * t, a.color + (b.color - a.color) * t, a.uv + (b.uv - a.uv) * t};
}
}  // namespace

int ClipPolygon(const ClipVertex* in, int count, float nearW, float guard, ClipVertex* out) {
    if (count < 3) return 0;
    // Each plane adds at most one corner to a convex polygon, so 8 vertices grow to 13 at most and
    // fit the buffers.
    ClipVertex bufA[kMaxClipVertices], bufB[kMaxClipVertices];
    count = std::min(count, 8);
    std::copy(in, in + count, bufA);
    ClipVertex* src = bufA;
    ClipVertex* dst = bufB;
    for (int p = 0; p < 5; ++p) {
        bool allInside = true;
        for (int i = 0; i < count && allInside; ++i) allInside = Plane(p, src[i].clip, nearW, guard) >= 0.0f;
        if (allInside) continue;
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& a = src[i];
            const ClipVertex& b = src[(i + 1) % count];
            const float da = Plane(p, a.clip, nearW, guard), db = Plane(p, b.clip, nearW, guard);
            if (da >= 0.0f && n < kMaxClipVertices) dst[n++] = a;
            // The signs differ here, so da - db cannot be zero. With da = 3 and db = -1 the cut
            // lies at t = 3/4 of the way from a to b.
            if ((da >= 0.0f) != (db >= 0.0f) && n < kMaxClipVertices) dst[n++] = Mix(a, b, da / (da - db));
        }
        count = n;
        std::swap(src, dst);
        if (count < 3) return 0;
    }
    std::copy(src, src + count, out);
    return count;
}

}  // namespace Render
