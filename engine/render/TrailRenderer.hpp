// A fading ribbon behind a moving object: the object's positions of the last `time` seconds (scaled time,
// so a paused game holds its trails), wide and opaque at the object, thin and clear at the tail. Recorded
// in LateUpdate, after everything has moved; drawn by the window front-end facing the camera.
#pragma once
#include <deque>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;

struct TrailPoint {
    Vector3 position{0.0f};
    double time = 0.0;   // Time::CurrentTime() when recorded
};

class TrailRenderer final : public Component {
public:
    static void Fields(FieldVisitor& v);   // time, startWidth, endWidth, startColor, endColor, minVertexDistance, emitting
    void OnValidate(LoadContext& ctx);

    // Oldest first; the object's current position is the ribbon's head and is not stored.
    const std::deque<TrailPoint>& Points() const { return _points; }
    void Clear() { _points.clear(); }   // after a teleport, so no streak joins the two places

    // Along the ribbon: 0 at the head, 1 at a point `time` seconds old.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
    // How far along the ribbon a point recorded at `recorded` lies now.
    float AgeFraction(double recorded) const;

    void LateUpdate() override;

    float time = 0.5f;                // seconds a point stays
    float startWidth = 0.3f;          // world units, at the head
    float endWidth = 0.0f;            // at the tail
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;   // the object must move this far before a new point is kept
    bool emitting = true;             // false: no new points; the old ones still fade out

private:
    std::deque<TrailPoint> _points;
};

}  // namespace Engine
