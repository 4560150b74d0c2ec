#include "engine/physics/Shape.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

constexpr float kTiny = 1e-12f;

bool IsRound(const Shape& s) { return s.kind != Shape::Kind::Box; }

// The core of a sphere or capsule: the segment whose points lie `radius` inside the surface.
void Core(const Shape& s, Vector3& p0, Vector3& p1) {
    Vector3 h = s.kind == Shape::Kind::Capsule ? s.axis * s.halfLength : Vector3(0.0f);
    p0 = s.center - h;
    p1 = s.center + h;
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b, float* tOut = nullptr) {
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > kTiny ? Math::Clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    if (tOut) *tOut = t;
    return a + ab * t;
}

// Closest points between segments p1q1 and p2q2 (parallel segments pick one valid pair).
void ClosestSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, Vector3& c1,
                           Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        s = t = 0.0f;
    } else if (a <= kTiny) {
        t = Math::Clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = Math::Clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            s = denom > kTiny * a * e ? Math::Clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Math::Clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Math::Clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vector3 ToLocal(const Shape& box, const Vector3& p) {
    Vector3 d = p - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}
Vector3 DirToLocal(const Shape& box, const Vector3& v) {
    return {glm::dot(v, box.axes[0]), glm::dot(v, box.axes[1]), glm::dot(v, box.axes[2])};
}
Vector3 DirToWorld(const Shape& box, const Vector3& v) { return box.axes[0] * v.x + box.axes[1] * v.y + box.axes[2] * v.z; }

// Any unit vector perpendicular to `v` (v need not be unit; up when v is zero).
Vector3 Perpendicular(const Vector3& v) {
    Vector3 c = std::fabs(v.x) < 0.9f ? glm::cross(v, Vector3(1, 0, 0)) : glm::cross(v, Vector3(0, 1, 0));
    float len = glm::length(c);
    return len > 1e-6f ? c / len : Vector3(0, 1, 0);
}

// Closest approach of segment ab to the box [-e, e] (both in the box's frame). The squared distance of a
// point on the segment to the box is convex and piecewise quadratic in the segment parameter, with pieces
// split where the segment crosses a face plane: minimising each piece exactly gives the true minimum.
// When the segment touches the box, `t` is the middle of the stretch inside it.
struct SegmentBoxResult {
    float t = 0.0f;
    float dist2 = Math::Infinity;
};
SegmentBoxResult SegmentBox(const Vector3& a, const Vector3& b, const Vector3& e) {
    Vector3 d = b - a;
    float ts[8];
    int n = 0;
    ts[n++] = 0.0f;
    ts[n++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) <= kTiny) continue;
        for (float s : {-1.0f, 1.0f}) {
            float t = (s * e[i] - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    // At most eight values: an insertion sort (GCC 12 reports a false array-bounds error inside std::sort
    // on a small fixed array at -O2).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
    auto f = [&](float t) {
        Vector3 p = a + d * t;
        Vector3 q = glm::clamp(p, -e, e);
        Vector3 diff = p - q;
        return glm::dot(diff, diff);
    };
    SegmentBoxResult best;
    float zeroLo = Math::Infinity, zeroHi = -Math::Infinity;
    constexpr float kZero = 1e-12f;
    auto consider = [&](float t) {
        float v = f(t);
        if (v < best.dist2) {
            best.dist2 = v;
            best.t = t;
        }
        if (v <= kZero) {
            zeroLo = std::min(zeroLo, t);
            zeroHi = std::max(zeroHi, t);
        }
    };
    for (int k = 0; k < n; ++k) consider(ts[k]);
    for (int k = 0; k + 1 < n; ++k) {
        float ta = ts[k], tb = ts[k + 1];
        if (tb <= ta) continue;
        Vector3 pm = a + d * (0.5f * (ta + tb));
        float num = 0.0f, den = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float bound;
            if (pm[i] > e[i]) bound = e[i];
            else if (pm[i] < -e[i]) bound = -e[i];
            else continue;
            num += (a[i] - bound) * d[i];
            den += d[i] * d[i];
        }
        consider(den > kTiny ? Math::Clamp(-num / den, ta, tb) : 0.5f * (ta + tb));
    }
    if (zeroLo <= zeroHi) {
        best.t = 0.5f * (zeroLo + zeroHi);
        best.dist2 = 0.0f;
    }
    return best;
}

// Push a sphere or capsule `a` out of box `b`.
bool RoundBoxPenetration(const Shape& a, const Shape& b, Vector3& normal, float& depth) {
    Vector3 p0, p1;
    Core(a, p0, p1);
    Vector3 la = ToLocal(b, p0), lb = ToLocal(b, p1);
    const Vector3& e = b.halfExtents;
    SegmentBoxResult r = SegmentBox(la, lb, e);
    if (r.dist2 > a.radius * a.radius) return false;
    Vector3 p = la + (lb - la) * r.t;
    Vector3 q = glm::clamp(p, -e, e);
    float dist = std::sqrt(r.dist2);
    if (dist > 1e-6f) {
        normal = DirToWorld(b, (p - q) / dist);
        depth = std::max(0.0f, a.radius - dist);
        return true;
    }
    // The core reaches into the box. Projected on any axis, a gap of `radius` between core and box keeps
    // the capsule clear, so the axis of least overlap among the box's faces and the crossings of the core
    // with them gives a move that separates (for a sphere: through the nearest face).
    Vector3 d = a.center - b.center;
    Vector3 w = a.kind == Shape::Kind::Capsule ? a.axis * a.halfLength : Vector3(0.0f);
    float bestOverlap = Math::Infinity;
    Vector3 bestAxis = b.axes[1];
    auto test = [&](Vector3 L) {
        float len2 = glm::dot(L, L);
        if (len2 < 1e-8f) return;
        L /= std::sqrt(len2);
        float rb = 0.0f;
        for (int i = 0; i < 3; ++i) rb += e[i] * std::fabs(glm::dot(b.axes[i], L));
        float dist = glm::dot(d, L);
        float overlap = std::fabs(glm::dot(w, L)) + rb + a.radius - std::fabs(dist);
        if (overlap < bestOverlap) {
            bestOverlap = overlap;
            bestAxis = dist < 0.0f ? -L : L;
        }
    };
    for (int i = 0; i < 3; ++i) test(b.axes[i]);
    if (glm::dot(w, w) > kTiny)
        for (int i = 0; i < 3; ++i) test(glm::cross(w, b.axes[i]));
    normal = bestAxis;
    depth = std::max(0.0f, bestOverlap);
    return true;
}

bool RoundRoundPenetration(const Shape& a, const Shape& b, Vector3& normal, float& depth) {
    Vector3 a0, a1, b0, b1, ca, cb;
    Core(a, a0, a1);
    Core(b, b0, b1);
    ClosestSegmentSegment(a0, a1, b0, b1, ca, cb);
    Vector3 diff = ca - cb;
    float dist2 = glm::dot(diff, diff);
    float rs = a.radius + b.radius;
    if (dist2 > rs * rs) return false;
    float dist = std::sqrt(dist2);
    if (dist > 1e-6f) {
        normal = diff / dist;
    } else if (a.kind == Shape::Kind::Capsule && a.halfLength > 0.0f) {
        normal = Perpendicular(a.axis);
    } else if (b.kind == Shape::Kind::Capsule && b.halfLength > 0.0f) {
        normal = Perpendicular(b.axis);
    } else {
        normal = Vector3(0, 1, 0);
    }
    depth = std::max(0.0f, rs - dist);
    return true;
}

// Separating axes of two oriented boxes: the three face normals of each and the nine edge crossings.
// Face axes are preferred over edge axes of nearly equal overlap, so resting boxes do not jitter.
bool BoxBoxPenetration(const Shape& a, const Shape& b, Vector3& normal, float& depth) {
    Vector3 d = a.center - b.center;
    float bestWeight = Math::Infinity;
    float bestDepth = 0.0f;
    Vector3 bestAxis(0, 1, 0);
    auto test = [&](Vector3 L, bool edge) {
        float len2 = glm::dot(L, L);
        if (len2 < 1e-8f) return true;  // parallel edges: the face axes decide
        L /= std::sqrt(len2);
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.halfExtents[i] * std::fabs(glm::dot(a.axes[i], L));
            rb += b.halfExtents[i] * std::fabs(glm::dot(b.axes[i], L));
        }
        float dist = glm::dot(d, L);
        float overlap = ra + rb - std::fabs(dist);
        if (overlap < 0.0f) return false;
        float weight = edge ? overlap * 1.05f + 1e-4f : overlap;
        if (weight < bestWeight) {
            bestWeight = weight;
            bestDepth = overlap;
            bestAxis = dist < 0.0f ? -L : L;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axes[i], false) || !test(b.axes[i], false)) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(a.axes[i], b.axes[j]), true)) return false;
    normal = bestAxis;
    depth = bestDepth;
    return true;
}

// Box against sliding box: on every separating axis the gap between the projections changes linearly
// along the slide, so each axis allows one stretch of it, and the boxes touch where every axis allows.
bool BoxBoxSweep(const Shape& a, const Vector3& delta, const Shape& b, float& lo, float& hi) {
    const Vector3 d = a.center - b.center;
    lo = 0.0f;
    hi = 1.0f;
    auto test = [&](Vector3 L) {
        float len2 = glm::dot(L, L);
        if (len2 < 1e-8f) return true;  // parallel edges: the face axes decide, as in the overlap test
        L /= std::sqrt(len2);
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i)
            reach += a.halfExtents[i] * std::fabs(glm::dot(a.axes[i], L)) + b.halfExtents[i] * std::fabs(glm::dot(b.axes[i], L));
        const float gap = glm::dot(d, L), rate = glm::dot(delta, L);
        if (std::fabs(rate) <= kTiny) return std::fabs(gap) <= reach;
        float t1 = (-reach - gap) / rate, t2 = (reach - gap) / rate;
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        return lo <= hi;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axes[i]) || !test(b.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(a.axes[i], b.axes[j]))) return false;
    return true;
}

// Gap between the surfaces of round `a` and any `b` (0 or less when they overlap), and the unit direction
// from b towards a in which the gap grows fastest.
float RoundGap(const Shape& a, const Shape& b, Vector3& away) {
    Vector3 a0, a1;
    Core(a, a0, a1);
    if (b.kind == Shape::Kind::Box) {
        const Vector3 la = ToLocal(b, a0), lb = ToLocal(b, a1);
        const SegmentBoxResult r = SegmentBox(la, lb, b.halfExtents);
        const float dist = std::sqrt(r.dist2);
        if (dist <= 1e-6f) return -a.radius;
        const Vector3 p = la + (lb - la) * r.t;
        away = DirToWorld(b, (p - glm::clamp(p, -b.halfExtents, b.halfExtents)) / dist);
        return dist - a.radius;
    }
    Vector3 b0, b1, ca, cb;
    Core(b, b0, b1);
    ClosestSegmentSegment(a0, a1, b0, b1, ca, cb);
    const float dist = glm::length(ca - cb);
    if (dist <= 1e-6f) return -(a.radius + b.radius);
    away = (ca - cb) / dist;
    return dist - a.radius - b.radius;
}

// First fraction of the slide by `delta` at which round `a` touches `b`. Along a straight slide the gap
// between two convex shapes is a convex function of the fraction, so Newton steps taken from the near
// side close in on the first touch without ever passing it, and a gap that has stopped shrinking never
// closes.
bool FirstTouch(const Shape& a, const Vector3& delta, const Shape& b, float& at) {
    constexpr float kTouch = 1e-5f;
    float s = 0.0f;
    for (int i = 0; i < 48; ++i) {
        Vector3 away(0.0f);
        const float gap = RoundGap(a.Translated(delta * s), b, away);
        if (gap <= kTouch) {
            at = s;
            return true;
        }
        const float rate = glm::dot(away, delta);
        if (!(rate < 0.0f)) return false;
        s -= gap / rate;
        if (!(s <= 1.0f)) return false;
    }
    return false;
}

// Ray against a sphere, from outside it.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    Vector3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc > 0.0f && b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// Ray against a capsule (core p0p1, radius r), from outside it. Returns the entry distance and point of the
// core the hit belongs to (for the normal).
bool RayCapsule(const Vector3& o, const Vector3& d, const Vector3& p0, const Vector3& p1, float r, float& tOut,
                Vector3& corePoint) {
    float best = Math::Infinity;
    Vector3 ab = p1 - p0;
    float len2 = glm::dot(ab, ab);
    if (len2 > kTiny) {
        float len = std::sqrt(len2);
        Vector3 w = ab / len;
        Vector3 m = o - p0;
        Vector3 dp = d - w * glm::dot(d, w);
        Vector3 mp = m - w * glm::dot(m, w);
        float qa = glm::dot(dp, dp);
        if (qa > kTiny) {
            float qb = glm::dot(mp, dp);
            float qc = glm::dot(mp, mp) - r * r;
            float disc = qb * qb - qa * qc;
            if (disc >= 0.0f) {
                float t = (-qb - std::sqrt(disc)) / qa;
                if (t >= 0.0f) {
                    float s = glm::dot(m + d * t, w);
                    if (s >= 0.0f && s <= len) {
                        best = t;
                        corePoint = p0 + w * s;
                    }
                }
            }
        }
    }
    float t;
    if (RaySphere(o, d, p0, r, t) && t < best) {
        best = t;
        corePoint = p0;
    }
    if (len2 > kTiny && RaySphere(o, d, p1, r, t) && t < best) {
        best = t;
        corePoint = p1;
    }
    if (best == Math::Infinity) return false;
    tOut = best;
    return true;
}

float DistanceToCore(const Shape& s, const Vector3& p) {
    Vector3 p0, p1;
    Core(s, p0, p1);
    return glm::length(p - ClosestOnSegment(p, p0, p1));
}

}  // namespace

Shape Shape::Sphere(const Vector3& center, float radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

Shape Shape::Capsule(const Vector3& center, const Vector3& axis, float halfLength, float radius) {
    Shape s;
    s.kind = Kind::Capsule;
    s.center = center;
    float len = glm::length(axis);
    s.axis = len > 1e-6f ? axis / len : Vector3(0, 1, 0);
    s.halfLength = std::fabs(halfLength);
    s.radius = std::fabs(radius);
    return s;
}

Shape Shape::Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    glm::mat3 m = glm::mat3_cast(rotation);
    for (int i = 0; i < 3; ++i) s.axes[i] = m[i];
    s.halfExtents = glm::abs(halfExtents);
    return s;
}

bool Shape::IsFinite() const {
    if (!Math::IsFinite(center)) return false;
    if (kind == Kind::Box)
        return Math::IsFinite(halfExtents) && Math::IsFinite(axes[0]) && Math::IsFinite(axes[1]) && Math::IsFinite(axes[2]);
    return std::isfinite(radius) && std::isfinite(halfLength) && Math::IsFinite(axis);
}

Bounds Shape::WorldBounds() const {
    if (kind == Kind::Box) {
        Vector3 ext(0.0f);
        for (int i = 0; i < 3; ++i) ext += glm::abs(axes[i]) * halfExtents[i];
        return Bounds::FromCenterExtents(center, ext);
    }
    Vector3 h = kind == Kind::Capsule ? glm::abs(axis) * halfLength : Vector3(0.0f);
    return Bounds::FromCenterExtents(center, h + Vector3(radius));
}

Shape Shape::Translated(const Vector3& delta) const {
    Shape s = *this;
    s.center += delta;
    return s;
}

bool Shape::Contains(const Vector3& p) const {
    if (kind == Kind::Box) {
        Vector3 l = ToLocal(*this, p);
        return std::fabs(l.x) <= halfExtents.x && std::fabs(l.y) <= halfExtents.y && std::fabs(l.z) <= halfExtents.z;
    }
    return DistanceToCore(*this, p) <= radius;
}

Vector3 Shape::ClosestPoint(const Vector3& p) const {
    if (kind == Kind::Box) {
        Vector3 l = ToLocal(*this, p);
        Vector3 q = glm::clamp(l, -halfExtents, halfExtents);
        return center + DirToWorld(*this, q);
    }
    Vector3 p0, p1;
    Core(*this, p0, p1);
    Vector3 c = ClosestOnSegment(p, p0, p1);
    Vector3 diff = p - c;
    float dist = glm::length(diff);
    if (dist <= radius) return p;
    return c + diff * (radius / dist);
}

bool Shape::Overlap(const Shape& a, const Shape& b) {
    // A sphere and a box (a hand in a trigger box, the commonest pair) need only the distance between
    // them: the same sum Penetration decides by, without the way out.
    auto sphereBox = [](const Shape& sphere, const Shape& box) {
        Vector3 l = ToLocal(box, sphere.center);
        Vector3 diff = l - glm::clamp(l, -box.halfExtents, box.halfExtents);
        return !(glm::dot(diff, diff) > sphere.radius * sphere.radius);
    };
    if (a.kind == Kind::Sphere && b.kind == Kind::Box) return sphereBox(a, b);
    if (a.kind == Kind::Box && b.kind == Kind::Sphere) return sphereBox(b, a);
    // Two boxes meet when the centre of one lies inside the other; the fifteen axes are then needed only
    // near the other's faces, where rounding could tip the answer (a hand well inside a target's volume
    // while it turns is the common case).
    auto deepInside = [](const Vector3& p, const Shape& box) {
        const Vector3 l = glm::abs(ToLocal(box, p));
        const Vector3 margin = Vector3(1e-3f) + 1e-4f * (glm::abs(box.center) + box.halfExtents);
        return glm::all(glm::lessThanEqual(l + margin, box.halfExtents));
    };
    if (a.kind == Kind::Box && b.kind == Kind::Box && (deepInside(a.center, b) || deepInside(b.center, a))) return true;
    Vector3 n;
    float d;
    return Penetration(a, b, n, d);
}

bool Shape::Penetration(const Shape& a, const Shape& b, Vector3& normal, float& depth) {
    if (IsRound(a) && IsRound(b)) return RoundRoundPenetration(a, b, normal, depth);
    if (IsRound(a)) return RoundBoxPenetration(a, b, normal, depth);
    if (IsRound(b)) {
        if (!RoundBoxPenetration(b, a, normal, depth)) return false;
        normal = -normal;
        return true;
    }
    return BoxBoxPenetration(a, b, normal, depth);
}

bool Shape::Sweep(const Shape& a, const Vector3& delta, const Shape& b, float& enter, float& exit) {
    if (!IsRound(a) && !IsRound(b)) return BoxBoxSweep(a, delta, b, enter, exit);
    // Sliding a past b is sliding b the other way past a: let the round one slide.
    const bool aRound = IsRound(a);
    const Shape& mover = aRound ? a : b;
    const Shape& still = aRound ? b : a;
    const Vector3 d = aRound ? delta : -delta;
    if (!FirstTouch(mover, d, still, enter)) return false;
    // The last touch is the first one of the slide run backwards from its end.
    float back = 0.0f;
    exit = FirstTouch(mover.Translated(d), -d, still, back) ? std::max(enter, 1.0f - back) : enter;
    return true;
}

bool Shape::Raycast(const Vector3& o, const Vector3& d, float maxDistance, float& distance, Vector3& normal) const {
    if (Contains(o)) return false;
    if (kind == Kind::Box) {
        Vector3 lo = ToLocal(*this, o), ld = DirToLocal(*this, d);
        float tmin = 0.0f, tmax = maxDistance;
        int axis = -1;
        float axisSign = 1.0f;
        for (int i = 0; i < 3; ++i) {
            float e = halfExtents[i];
            if (std::fabs(ld[i]) <= kTiny) {
                if (std::fabs(lo[i]) > e) return false;
                continue;
            }
            float inv = 1.0f / ld[i];
            float t1 = (-e - lo[i]) * inv, t2 = (e - lo[i]) * inv;
            float sign = -1.0f;  // entering through the -e face
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1.0f;
            }
            if (t1 > tmin || axis < 0) {
                if (t1 > tmin) tmin = t1;
                axis = i;
                axisSign = sign;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        distance = tmin;
        normal = axis >= 0 ? axes[axis] * axisSign : -d;
        return true;
    }
    Vector3 p0, p1, core;
    Core(*this, p0, p1);
    float t;
    if (!RayCapsule(o, d, p0, p1, radius, t, core) || t > maxDistance) return false;
    distance = t;
    Vector3 n = o + d * t - core;
    float len = glm::length(n);
    normal = len > 1e-6f ? n / len : -d;
    return true;
}

bool Shape::SphereCast(const Vector3& o, float castRadius, const Vector3& d, float maxDistance, float& distance) const {
    float R = std::fabs(castRadius);
    if (Overlap(Shape::Sphere(o, R), *this)) {
        distance = 0.0f;
        return true;
    }
    float best = Math::Infinity;
    Vector3 core;
    float t;
    if (kind != Kind::Box) {
        Vector3 p0, p1;
        Core(*this, p0, p1);
        if (RayCapsule(o, d, p0, p1, radius + R, t, core)) best = t;
    } else {
        // The box grown by R: three slabs through the faces and twelve capsules around the edges.
        Vector3 lo = ToLocal(*this, o), ld = DirToLocal(*this, d);
        const Vector3& e = halfExtents;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(ld[i]) <= kTiny) continue;
            int j = (i + 1) % 3, k = (i + 2) % 3;
            for (float s : {-1.0f, 1.0f}) {
                t = (s * (e[i] + R) - lo[i]) / ld[i];
                if (t < 0.0f || t >= best) continue;
                Vector3 p = lo + ld * t;
                if (std::fabs(p[j]) <= e[j] && std::fabs(p[k]) <= e[k]) best = t;
            }
        }
        for (int i = 0; i < 3; ++i) {
            int j = (i + 1) % 3, k = (i + 2) % 3;
            for (float sj : {-1.0f, 1.0f})
                for (float sk : {-1.0f, 1.0f}) {
                    Vector3 a(0.0f), b(0.0f);
                    a[i] = -e[i];
                    b[i] = e[i];
                    a[j] = b[j] = sj * e[j];
                    a[k] = b[k] = sk * e[k];
                    if (RayCapsule(lo, ld, a, b, R, t, core) && t < best) best = t;
                }
        }
    }
    if (best > maxDistance) return false;
    distance = best;
    return true;
}

}  // namespace Engine
