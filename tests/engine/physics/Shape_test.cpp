// The narrow phase checked against plain sampling: overlap answers, push-outs that really separate, exact
// closest approach of a capsule to a box, and casts that stop where the shapes first touch.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "engine/physics/Shape.hpp"

using namespace Engine;

namespace {

// Each test passes a fixed seed, so a failing case number comes back on the next run with the same
// build. Adding or reordering draws changes the shapes that follow. The standard does not fix the
// distributions' output, so another library may draw other shapes, and the hit counts checked at
// the end of tests need slack.
class RandomShapes {
public:
    explicit RandomShapes(uint32_t seed) : _rng(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_rng); }
    Vector3 InCube(float half) { return {Uniform(-half, half), Uniform(-half, half), Uniform(-half, half)}; }
    // Four random components scaled to unit length make a valid rotation, though not an evenly
    // spread one.
    Quaternion Rotation() { return glm::normalize(Quaternion(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1))); }
    // Picks each kind with equal chance, its centre within spread of the origin on each axis. The
    // half length of a capsule's core can come close to 0, which makes it nearly a sphere. The
    // lower limits on radii and half extents keep shapes thick enough for point sampling to find.
    Shape Any(float spread) {
        Vector3 c = InCube(spread);
        switch (std::uniform_int_distribution<int>(0, 2)(_rng)) {
            case 0: return Shape::Sphere(c, Uniform(0.3f, 1.0f));
            case 1: return Shape::Capsule(c, Rotation() * Vector3(0, 1, 0), Uniform(0.0f, 1.0f), Uniform(0.3f, 0.7f));
            default: return Shape::Box(c, Rotation(), Vector3(Uniform(0.3f, 1.0f), Uniform(0.3f, 1.0f), Uniform(0.3f, 1.0f)));
        }
    }

private:
    std::mt19937 _rng;
};

const char* KindName(const Shape& s) {
    return s.kind == Shape::Kind::Box ? "box" : s.kind == Shape::Kind::Capsule ? "capsule" : "sphere";
}

// Whether a grid of points over the common part of both bounds has one inside both shapes.
bool SampledCommonPoint(const Shape& a, const Shape& b, int n = 16) {
    // The answer is one-sided: true proves an overlap, while false may only mean that a thin
    // common part slipped between the points.
    Bounds ba = a.WorldBounds(), bb = b.WorldBounds();
    if (!ba.Intersects(bb)) return false;
    // A shared point must lie in both bounds, so the grid is spent on their common box alone.
    Bounds box{glm::max(ba.min, bb.min), glm::min(ba.max, bb.max)};
    // Dividing by n - 1 puts points on both ends of the box, so n must be at least 2. With 16
    // points, a box 1.5 wide is sampled every 0.1.
    Vector3 step = box.Size() / static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                Vector3 p = box.min + step * Vector3(i, j, k);
                if (a.Contains(p) && b.Contains(p)) return true;
            }
    return false;
}

TEST(PhysicsShapeTest, OverlapAgreesWithSampledPointsForEveryPairOfKinds) {
    RandomShapes rnd(20240611);
    int overlapping = 0;
    for (int n = 0; n < 1500; ++n) {
        Shape a = rnd.Any(1.5f), b = rnd.Any(1.5f);
        Vector3 normal;
        float depth = 0.0f;
        bool overlap = Shape::Penetration(a, b, normal, depth);
        SCOPED_TRACE(std::string(KindName(a)) + " vs " + KindName(b) + " #" + std::to_string(n));
        // The arguments are swapped on purpose: this checks that Penetration and Overlap agree and
        // that order does not matter.
        ASSERT_EQ(overlap, Shape::Overlap(b, a)) << "symmetric";
        bool sampled = SampledCommonPoint(a, b);
        if (sampled) {
            ASSERT_TRUE(overlap) << "a shared point was found, yet they are said to be apart";
        }
        if (overlap) {
            ++overlapping;
            ASSERT_TRUE(std::isfinite(depth) && depth >= 0.0f);
            ASSERT_NEAR(glm::length(normal), 1.0f, 1e-4f);
            // Only a deep overlap has to contain a grid point. Shallower ones can be real and
            // still be missed, so they are not held against the sampling.
            if (depth > 0.25f) {
                ASSERT_TRUE(sampled) << "deeply overlapping, yet no shared point";
            }
        }
    }
    EXPECT_GT(overlapping, 300) << "the scene must exercise both answers";
}

// Two boxes where one's centre lies inside the other, just inside or just outside its faces, turned every
// way, near the origin and far down a road: the quick answer for a centre well inside is the full test's.
TEST(PhysicsShapeTest, BoxesWithACentreInsideTheOtherAgreeWithTheFullTest) {
    RandomShapes rnd(20261224);
    int inside = 0, apart = 0;
    // Floats near 420 are about 0.00003 apart, much coarser than near the origin, so the second
    // place brings out rounding differences between the two tests.
    for (const Vector3 far : {Vector3(0.0f), Vector3(3.0f, 1.0f, 420.0f)}) {
        for (int n = 0; n < 4000; ++n) {
            const Vector3 half(rnd.Uniform(0.05f, 3.0f), rnd.Uniform(0.05f, 3.0f), rnd.Uniform(0.05f, 3.0f));
            const Shape b = Shape::Box(far + rnd.InCube(2.0f), rnd.Rotation(), half);
            // The small box's centre somewhere from well inside b to just past its faces.
            const Vector3 local = half * Vector3(rnd.Uniform(-1.1f, 1.1f), rnd.Uniform(-1.1f, 1.1f), rnd.Uniform(-1.1f, 1.1f));
            // Adding b's axes scaled by the local coordinates turns the point from the box's frame
            // into the world's.
            const Vector3 centre = b.center + b.axes[0] * local.x + b.axes[1] * local.y + b.axes[2] * local.z;
            const Shape a = Shape::Box(centre, rnd.Rotation(),
                                       Vector3(rnd.Uniform(0.01f, 0.4f), rnd.Uniform(0.01f, 0.4f), rnd.Uniform(0.01f, 0.4f)));
            Vector3 normal;
            float depth = 0.0f;
            // Penetration serves as the reference here, and both argument orders of Overlap must
            // give its answer.
            const bool full = Shape::Penetration(a, b, normal, depth);
            SCOPED_TRACE("#" + std::to_string(n) + " at z " + std::to_string(far.z));
            ASSERT_EQ(Shape::Overlap(a, b), full);
            ASSERT_EQ(Shape::Overlap(b, a), full);
            (full ? inside : apart)++;
        }
    }
    // Both outcomes have to occur often, or agreement would prove little.
    EXPECT_GT(inside, 1000);
    EXPECT_GT(apart, 100);
}

TEST(PhysicsShapeTest, PushOutByTheReportedDepthSeparates) {
    RandomShapes rnd(7);
    for (int n = 0; n < 3000; ++n) {
        Shape a = rnd.Any(1.0f), b = rnd.Any(1.0f);
        Vector3 normal;
        float depth;
        if (!Shape::Penetration(a, b, normal, depth)) continue;
        SCOPED_TRACE(std::string(KindName(a)) + " out of " + KindName(b) + " #" + std::to_string(n));
        // The normal points the way a has to move to leave b. The extra 0.001 keeps rounding from
        // leaving them just touching: a depth of 0.2 moves a by 0.201. This shows that the depth
        // is enough, not that it is the smallest possible.
        Shape moved = a.Translated(normal * (depth + 1e-3f));
        ASSERT_FALSE(Shape::Overlap(moved, b)) << "depth " << depth;
    }
}

TEST(PhysicsShapeTest, CapsuleToBoxClearanceIsTheTrueClosestApproach) {
    RandomShapes rnd(99);
    int checked = 0;
    for (int n = 0; n < 600; ++n) {
        // The added 0.6 brings the half extents into 0.1 to 1.1, so none is zero or negative.
        Shape box = Shape::Box(rnd.InCube(0.5f), rnd.Rotation(), rnd.InCube(0.5f) + Vector3(0.6f));
        // The radius of 2 is large so that the capsule overlaps the box while its core stays
        // outside. The depth is then the radius minus the core's gap: a gap of 0.7 gives 1.3.
        Shape cap = Shape::Capsule(rnd.InCube(2.5f), rnd.Rotation() * Vector3(0, 1, 0), rnd.Uniform(0.2f, 2.0f), 2.0f);
        // Closest approach of the core by dense sampling along it.
        Vector3 p0 = cap.center - cap.axis * cap.halfLength, p1 = cap.center + cap.axis * cap.halfLength;
        // Distance from the box to the point at fraction t of the core. It is 0 where the core is
        // inside.
        auto gap = [&](float t) {
            Vector3 p = p0 + (p1 - p0) * t;
            return glm::length(p - box.ClosestPoint(p));
        };
        float best = std::numeric_limits<float>::infinity(), bestT = 0.0f;
        for (int i = 0; i <= 500; ++i)
            if (float g = gap(i / 500.0f); g < best) best = g, bestT = i / 500.0f;
        // The fine pass covers 100 / 50000 = 0.002 on either side, exactly one coarse step of 1 /
        // 500. The clamp keeps it on the core.
        for (int i = -100; i <= 100; ++i)   // then finer around the best
            best = std::min(best, gap(Math::Clamp(bestT + i / 50000.0f, 0.0f, 1.0f)));
        // Once the core is in the box, the depth no longer follows from the gap. Near the radius
        // of 2, an overlap could hang on rounding, and the assertion below needs a certain one.
        if (best < 0.05f || best > 1.9f) continue;   // the core reaches the box, or they are far apart
        Vector3 normal;
        float depth;
        ASSERT_TRUE(Shape::Penetration(cap, box, normal, depth));
        EXPECT_NEAR(cap.radius - depth, best, 2e-3f) << "#" << n;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST(PhysicsShapeTest, SphereCastStopsWhereTheShapesFirstTouch) {
    RandomShapes rnd(4242);
    int hits = 0;
    for (int n = 0; n < 800; ++n) {
        Shape target = rnd.Any(1.0f);
        // Starts 5 to 7 units in front of the targets, and the mostly forward direction with a
        // reach of 12 carries the sphere past them.
        Vector3 origin = rnd.InCube(1.0f) + Vector3(0, 0, -6);
        Vector3 dir = glm::normalize(Vector3(rnd.Uniform(-0.2f, 0.2f), rnd.Uniform(-0.2f, 0.2f), 1.0f));
        float r = rnd.Uniform(0.0f, 0.8f);
        float t;
        bool hit = target.SphereCast(origin, r, dir, 12.0f, t);
        SCOPED_TRACE(std::string(KindName(target)) + " #" + std::to_string(n) + " r " + std::to_string(r));
        if (!hit) {
            // A reported miss is checked every 0.01 along the path. The probe is 0.002 smaller, so
            // a graze within tolerance does not count as a touch.
            for (float s = 0.0f; s <= 12.0f; s += 0.01f)
                ASSERT_FALSE(Shape::Overlap(Shape::Sphere(origin + dir * s, std::max(0.0f, r - 2e-3f)), target)) << s;
            continue;
        }
        ++hits;
        // A slightly larger sphere at t must touch, so the cast did not stop too early. The check
        // below, 0.01 before t, shows that it did not stop too late.
        ASSERT_TRUE(Shape::Overlap(Shape::Sphere(origin + dir * t, r + 2e-3f), target));
        // A cast that begins in contact, or almost, has no earlier position on its path to test.
        if (t > 0.01f) {
            ASSERT_FALSE(Shape::Overlap(Shape::Sphere(origin + dir * (t - 0.01f), r), target)) << t;
        }
        // A ray is a sphere cast of radius 0, except that it does not see a shape it starts in.
        float tr;
        Vector3 normal;
        if (r == 0.0f && t > 0.0f) {
            ASSERT_TRUE(target.Raycast(origin, dir, 12.0f, tr, normal));
            EXPECT_NEAR(tr, t, 1e-3f);
        }
    }
    EXPECT_GT(hits, 200);
}

TEST(PhysicsShapeTest, RayHitPointLiesOnTheSurfaceWithAnOutwardNormal) {
    RandomShapes rnd(31337);
    int hits = 0;
    for (int n = 0; n < 1000; ++n) {
        Shape target = rnd.Any(1.0f);
        Vector3 origin = rnd.InCube(1.5f) + Vector3(0, 0, -5);
        // Aiming at a point near the target's centre makes hits frequent while still allowing some
        // misses.
        Vector3 dir = glm::normalize(target.center + rnd.InCube(1.0f) - origin);
        float t;
        Vector3 normal;
        if (!target.Raycast(origin, dir, 20.0f, t, normal)) continue;
        ++hits;
        Vector3 p = origin + dir * t;
        SCOPED_TRACE(std::string(KindName(target)) + " #" + std::to_string(n));
        // A point inside the shape would pass this too, since its closest point is itself. The
        // next check rules that out: 0.01 earlier the ray must still be outside, so p is where it
        // enters.
        ASSERT_LT(glm::length(target.ClosestPoint(p) - p), 1e-3f) << "on or inside the surface";
        ASSERT_FALSE(target.Contains(p - dir * 0.01f)) << "entered there, not later";
        ASSERT_NEAR(glm::length(normal), 1.0f, 1e-4f);
        // A grazing ray is at right angles to the normal, hence the small allowance above 0.
        ASSERT_LE(glm::dot(normal, dir), 1e-4f) << "faces the ray";
        ASSERT_FALSE(target.Contains(p + normal * 0.01f)) << "points out";
    }
    EXPECT_GT(hits, 200);
}

// The same shape grown (or shrunk) by `by` all round.
Shape Grown(Shape s, float by) {
    // Box half extents and radii stop at 0 when shrunk. Box corners stay sharp and so move by more
    // than the given amount, about 0.0035 for 0.002, while a capsule's core keeps its length.
    if (s.kind == Shape::Kind::Box) s.halfExtents = glm::max(s.halfExtents + Vector3(by), Vector3(0.0f));
    else s.radius = std::max(0.0f, s.radius + by);
    return s;
}

TEST(PhysicsShapeTest, SweepFindsTheStretchOfTheSlideWhereTheShapesTouch) {
    RandomShapes rnd(31337);
    int touched = 0, passedThrough = 0;
    for (int n = 0; n < 1500; ++n) {
        Shape a = rnd.Any(1.5f), b = rnd.Any(1.5f);
        // Slides from a stretch of the box to many times the shapes' size, so that most pass right through.
        Vector3 delta = rnd.InCube(1.0f) * rnd.Uniform(0.5f, 12.0f);
        // Moves the start back by a random part of the slide, so the path leads through the place
        // first drawn. If the shapes overlapped there, the sweep must report a touch.
        a = a.Translated(-delta * rnd.Uniform(0.0f, 1.0f));
        float enter = -1.0f, exit = -1.0f;
        // The results are fractions of delta, from 0 at the start to 1 at the end, not distances.
        bool hit = Shape::Sweep(a, delta, b, enter, exit);
        SCOPED_TRACE(std::string(KindName(a)) + " past " + KindName(b) + " #" + std::to_string(n));
        constexpr float kEps = 2e-3f;
        const float len = glm::length(delta);
        bool sampledTouch = false;
        for (int i = 0; i <= 2000; ++i) {
            float s = i / 2000.0f;
            // Shrinking the shape leaves out contacts that exist only within the tolerance, so
            // whatever remains must be reported by the sweep.
            if (!Shape::Overlap(Grown(a.Translated(delta * s), -kEps), b)) continue;
            sampledTouch = true;
            ASSERT_TRUE(hit) << "touching at " << s << ", yet the slide is said to miss";
            // Dividing by the slide's length turns the distance tolerance into a fraction: 0.002
            // over a slide of 4 units is 0.0005.
            ASSERT_GE(s, enter - kEps / len) << "touching before the reported first touch";
            ASSERT_LE(s, exit + kEps / len) << "touching after the reported last touch";
        }
        if (!hit) continue;
        ++touched;
        ASSERT_TRUE(enter >= 0.0f && enter <= exit && exit <= 1.0f) << enter << " " << exit;
        ASSERT_TRUE(Shape::Overlap(Grown(a.Translated(delta * enter), kEps), b)) << "not touching at " << enter;
        ASSERT_TRUE(Shape::Overlap(Grown(a.Translated(delta * exit), kEps), b)) << "not touching at " << exit;
        // Counts slides that are clear at both ends but touch in between, which a test of the end
        // positions alone would miss.
        if (sampledTouch && !Shape::Overlap(a, b) && !Shape::Overlap(a.Translated(delta), b)) ++passedThrough;
    }
    EXPECT_GT(touched, 300);
    EXPECT_GT(passedThrough, 100) << "the slides must pass right through often";
}

TEST(PhysicsShapeTest, SweepOfAStillOrParallelSlideIsWhatTheShapesDoWhereTheyStand) {
    const Shape box = Shape::Box(Vector3(0.0f), Quaternion(1, 0, 0, 0), Vector3(1.0f));
    for (const Shape& s : {Shape::Sphere(Vector3(0, 0, 0.5f), 0.5f), Shape::Box(Vector3(0, 0, 0.5f), Quaternion(1, 0, 0, 0), Vector3(0.5f))}) {
        SCOPED_TRACE(KindName(s));
        float enter, exit;
        // A zero slide has no direction and no length to divide by. Shapes that already overlap
        // then touch for the whole stretch, 0 to 1.
        ASSERT_TRUE(Shape::Sweep(s, Vector3(0.0f), box, enter, exit)) << "inside and not moving";
        EXPECT_EQ(enter, 0.0f);
        EXPECT_EQ(exit, 1.0f);
        // Alongside the box, a hair's breadth away, all the way: never touches.
        EXPECT_FALSE(Shape::Sweep(s.Translated(Vector3(2.01f, 0, -5)), Vector3(0, 0, 10), box, enter, exit));
        // Moving away from it.
        EXPECT_FALSE(Shape::Sweep(s.Translated(Vector3(0, 0, 3)), Vector3(0, 0, 10), box, enter, exit));
    }
}

TEST(PhysicsShapeTest, DegenerateShapesStayFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Shape point = Shape::Sphere(Vector3(0.0f), 0.0f);
    Shape flat = Shape::Box(Vector3(0.0f), Quaternion(1, 0, 0, 0), Vector3(1, 0, 1));
    Shape needle = Shape::Capsule(Vector3(0.0f), Vector3(0.0f), 1.0f, 0.0f);   // no axis: upright
    Shape same = Shape::Sphere(Vector3(0.0f), 1.0f);
    // Runs all 16 ordered pairs, each shape against itself included. They share one centre, so no
    // direction between centres is available and a normal has to come from elsewhere.
    for (const Shape* a : {&point, &flat, &needle, &same})
        for (const Shape* b : {&point, &flat, &needle, &same}) {
            Vector3 n;
            float d;
            // Whether such shapes count as overlapping is left open. If they do, the depth must be
            // finite and the normal of unit length.
            if (Shape::Penetration(*a, *b, n, d)) {
                EXPECT_TRUE(std::isfinite(d));
                EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << KindName(*a) << " " << KindName(*b);
            }
            // NaN is not equal to itself, so this comparison fails if any component of the size is
            // NaN.
            EXPECT_TRUE(a->WorldBounds().Size() == a->WorldBounds().Size());
        }
    EXPECT_EQ(needle.axis, Vector3(0, 1, 0));
    EXPECT_FALSE(Shape::Sphere(Vector3(nan), 1.0f).IsFinite());
    EXPECT_FALSE(Shape::Box(Vector3(0.0f), Quaternion(1, 0, 0, 0), Vector3(nan)).IsFinite());
    // A negative radius is taken by its magnitude.
    EXPECT_EQ(Shape::Sphere(Vector3(0.0f), -2.0f).radius, 2.0f);
}

}  // namespace
