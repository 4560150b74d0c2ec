/*
 * Records where an object has been and maps a point's age to ribbon width and colour. LateUpdate
 * drops expired points from the front and appends new ones at the back, which keeps the deque in
 * time order; AgeFraction turns a recorded time into the 0 to 1 position that WidthAt and ColorAt
 * take.
 */
#include "engine/render/TrailRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace Engine {

ORVANE_REGISTER_COMPONENT(TrailRenderer)

namespace {
// A trail longer than this many points keeps only the newest: a very long `time` on a fast object cannot
// grow without end.
constexpr size_t kMaxPoints = 512;
}  // namespace

void TrailRenderer::Fields(FieldVisitor& v) {
    v.Field("time", &TrailRenderer::time);
    v.Field("startWidth", &TrailRenderer::startWidth);
    v.Field("endWidth", &TrailRenderer::endWidth);
    v.Field("startColor", &TrailRenderer::startColor);
    v.Field("endColor", &TrailRenderer::endColor);
    v.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    v.Field("emitting", &TrailRenderer::emitting);
}

void TrailRenderer::OnValidate(LoadContext& ctx) {
    if (!(time > 0.0f)) ctx.Error("time must be positive");
    if (!(startWidth >= 0.0f) || !(endWidth >= 0.0f)) ctx.Error("widths must not be negative");
    if (!(minVertexDistance >= 0.0f)) ctx.Error("minVertexDistance must not be negative");
}

float TrailRenderer::AgeFraction(double recorded) const {
    const double life = time > 0.0f ? time : 1e-3;
    // With `time` 0.5, a point recorded 0.2 seconds ago lies at 0.4.
    return static_cast<float>(std::clamp((Time::CurrentTime() - recorded) / life, 0.0, 1.0));
}

float TrailRenderer::WidthAt(float t) const { return std::max(0.0f, Math::Lerp(startWidth, endWidth, t)); }

Color TrailRenderer::ColorAt(float t) const { return Math::Lerp(startColor, endColor, t); }

void TrailRenderer::LateUpdate() {
    const double now = Time::CurrentTime();
    // A lifetime of 0 makes stored points expire at the next update. Expiry comes before the
    // emitting check so that a stopped trail still shrinks.
    const double life = time > 0.0f && std::isfinite(time) ? time : 0.0;
    while (!_points.empty() && now - _points.front().time >= life) _points.pop_front();
    if (!emitting) return;
    const Vector3 here = transform().Position();
    if (!std::isfinite(here.x) || !std::isfinite(here.y) || !std::isfinite(here.z)) return;
    const float minDistance = std::max(0.0f, minVertexDistance);
    // Measured from the last stored point, so slow movement adds up: at 0.04 units a frame and a
    // minimum of 0.1, the third frame stores a point.
    if (!_points.empty() && glm::length(here - _points.back().position) < minDistance) return;
    _points.push_back({here, now});
    while (_points.size() > kMaxPoints) _points.pop_front();
}

}  // namespace Engine
