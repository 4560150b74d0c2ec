// Ray, sphere-cast and overlap queries against colliders laid out like a road.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/services/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/engine/physics/PhysicsTestScene.hpp"

using namespace Engine;
using namespace PhysicsTest;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own runtime and an empty
// scene.
class PhysicsQueryTest : public ::testing::Test, public PhysicsScene {
protected:
    GameObject& BoxAt(const std::string& name, const Vector3& pos, const Vector3& size = Vector3(1.0f),
                      bool trigger = false) {
        GameObject& o = Object(name, pos);
        Box(o, size, trigger);
        return o;
    }
    // Keeps the order of the hits, so comparing the names also checks the sorting by distance.
    // Each hit must carry a collider.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider->gameObject().Name());
        return out;
    }
};

TEST_F(PhysicsQueryTest, RaycastReportsTheNearestHitWithPointNormalAndDistance) {
    BoxAt("Far", Vector3(0, 0, 15));
    BoxAt("Near", Vector3(0, 0, 5));
    BoxAt("Mid", Vector3(0, 0, 10));
    BoxAt("Aside", Vector3(3, 0, 2));
    RaycastHit hit;
    // A unit box centred at z 5 has its front face at 4.5, which gives the expected distance. Far
    // is created before Near, so reporting the first collider made would fail, and Aside starts at
    // x 2.5, clear of the ray.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Math::Forward, 100.0f, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    EXPECT_EQ(hit.transform(), &hit.collider->transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);

    // The reach of 4 ends half a unit before Near's face at 4.5.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Math::Forward, 4.0f, Physics::AllLayers, hit)) << "out of reach";
    EXPECT_EQ(Names(Physics::RaycastAll(Vector3(0.0f), Math::Forward)), (std::vector<std::string>{"Near", "Mid", "Far"}));
    // Looking back from z 20, Far's face at 15.5 is 4.5 away and Mid's at 10.5 is 9.5 away. Near's
    // at 5.5 would need 14.5, beyond the limit of 10.
    EXPECT_EQ(Names(Physics::RaycastAll(Vector3(0, 0, 20), -Math::Forward, 10.0f)), (std::vector<std::string>{"Far", "Mid"}));
}

TEST_F(PhysicsQueryTest, LayerMaskAndTriggerSettingChooseWhatIsHit) {
    BoxAt("Zone", Vector3(0, 0, 3), Vector3(1.0f), true);
    BoxAt("Door", Vector3(0, 0, 6)).SetLayer(5);
    BoxAt("Wall", Vector3(0, 0, 9));
    RaycastHit hit;
    // Gives the name of the nearest hit, or a dash for none, so each filter combination reads as
    // one comparison.
    auto first = [&](int mask, QueryTriggerInteraction q) {
        return Physics::Raycast(Vector3(0.0f), Math::Forward, 50.0f, mask, hit, q) ? hit.collider->gameObject().Name()
                                                                                  : std::string("-");
    };
    // UseGlobal follows the world's setting, which lets queries hit triggers until it is changed
    // below.
    EXPECT_EQ(first(Physics::AllLayers, QueryTriggerInteraction::UseGlobal), "Zone");
    EXPECT_EQ(first(Physics::AllLayers, QueryTriggerInteraction::Ignore), "Door");
    // The mask holds each layer's bit except bit 5, so the ray passes Door. Zone is left out as a
    // trigger, and Wall remains.
    EXPECT_EQ(first(~(1 << 5), QueryTriggerInteraction::Ignore), "Wall");
    EXPECT_EQ(first(1 << 5, QueryTriggerInteraction::Collide), "Door");
    EXPECT_EQ(first(1 << 7, QueryTriggerInteraction::Collide), "-");
    // Switching the world setting changes only what UseGlobal means. An explicit Collide still
    // finds Zone.
    world().SetQueriesHitTriggers(false);
    EXPECT_EQ(first(Physics::AllLayers, QueryTriggerInteraction::UseGlobal), "Door");
    EXPECT_EQ(first(Physics::AllLayers, QueryTriggerInteraction::Collide), "Zone");
}

TEST_F(PhysicsQueryTest, RayFromInsideAColliderSeesWhatLiesBeyond) {
    GameObject& runner = BoxAt("Runner", Vector3(0.0f), Vector3(2.0f));
    Body(runner, BodyKind::Kinematic);
    BoxAt("Wall", Vector3(0, 0, 5));
    RaycastHit hit;
    // Runner reaches from z -1 to 1 around the ray's origin. Neither its near side nor its back
    // face at z 1 may be reported, so a character can cast from its own centre.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Math::Forward, 50.0f, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Wall");
}

// One ray along +Z against a target centred at z 10, with the distance and surface normal it must
// report.
struct ShapeRayCase {
    const char* name;
    int shape;            // 0 sphere r 1, 1 capsule r 0.5 h 4 along X, 2 box 2x2x2 turned 45° about Y
    Vector3 origin;
    float distance;
    Vector3 normal;
};

TEST_F(PhysicsQueryTest, RaycastAgainstEachShape) {
    // Half the diagonal of the box's 2 by 2 footprint. Turned by 45 degrees, its front edge stands
    // at z 10 - 1.414 = 8.586, and a ray 0.1 beside it meets the sloping face 0.1 later, at 8.686.
    const float diag = std::sqrt(2.0f);
    // The capsule's height includes its caps, so its core reaches 2 - 0.5 = 1.5 from the centre.
    // At x 1.8 the ray is 0.3 past the core's end, the cap is sqrt(0.25 - 0.09) = 0.4 deep there,
    // and the distance is 9.6. Dividing (0.3, -0.4) by the radius gives the normal (0.6, -0.8).
    const ShapeRayCase cases[] = {
        {"sphere, straight on", 0, {0, 0, 0}, 9.0f, {0, 0, -1}},
        {"sphere, off centre", 0, {0, 0.6f, 0}, 10.0f - 0.8f, {0, 0.6f, -0.8f}},
        {"capsule side", 1, {0, 0, 0}, 9.5f, {0, 0, -1}},
        {"capsule cap", 1, {1.5f, 0, 0}, 9.5f, {0, 0, -1}},
        {"capsule round end", 1, {1.8f, 0, 0}, 9.6f, {0.6f, 0, -0.8f}},
        {"turned box, face beside the front edge", 2, {0.1f, 0, 0}, 10.0f - diag + 0.1f, {std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene per case keeps earlier targets out of the ray's way. It lives beside the
        // fixture's own empty runtime, and the query must find the target in this one.
        PhysicsScene s;
        GameObject& o = s.Object("Target", Vector3(0, 0, 10));
        if (c.shape == 0) Sphere(o, 1.0f);
        else if (c.shape == 1) Capsule(o, 0.5f, 4.0f, CapsuleDirection::X);
        else {
            Box(o, Vector3(2.0f));
            o.transform().SetEulerAngles(Vector3(0, 45, 0));
        }
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, Math::Forward, 50.0f, Physics::AllLayers, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 2e-3f) << hit.normal.x << " " << hit.normal.z;
    }
}

TEST_F(PhysicsQueryTest, SphereCastAllAlongARoad) {
    // Objects along the road at various sideways offsets; a sphere of radius 1 rolls down the middle.
    GameObject& start = Object("Start", Vector3(0.3f, 0, 0));   // overlaps the sphere where it starts
    Sphere(start, 0.5f);
    GameObject& pickup = Object("Pickup", Vector3(0.5f, 0, 10));
    Sphere(pickup, 0.5f);
    BoxAt("Post", Vector3(1.4f, 0, 20));    // box x from 0.9: the sphere meets its near vertical edge
    BoxAt("Far aside", Vector3(3.0f, 0, 30));
    GameObject& arm = Object("Arm", Vector3(-1.2f, 0, 40));
    Capsule(arm, 0.25f, 3.0f, CapsuleDirection::Z);   // core from z 38.75 to 41.25, 1.2 to the left
    BoxAt("Behind", Vector3(0, 0, -10));
    BoxAt("Trigger", Vector3(0, 0, 50), Vector3(1.0f), true);

    // With triggers ignored and the path ending at 45, Trigger is out on both counts. Far aside
    // begins at x 2.5, outside the sphere's radius of 1, and Behind lies against the direction of
    // travel.
    auto hits = Physics::SphereCastAll(Vector3(0.0f), 1.0f, Math::Forward, 45.0f, Physics::AllLayers,
                                       QueryTriggerInteraction::Ignore);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Start", "Pickup", "Post", "Arm"}));
    // A collider already touching the sphere at its origin is reported with distance 0, unlike a
    // ray that starts inside one.
    EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
    // Two spheres touch when their centres are 1 + 0.5 = 1.5 apart. With 0.5 of that sideways,
    // 1.414 remains along the road, so the cast stops at 8.586.
    EXPECT_NEAR(hits[1].distance, 10.0f - std::sqrt(1.5f * 1.5f - 0.5f * 0.5f), 1e-3f);
    // The edge at x 0.9, z 19.5 is touched when the centre is sqrt(1 - 0.81) = 0.436 short of it,
    // at about 19.064.
    EXPECT_NEAR(hits[2].distance, 19.5f - std::sqrt(1.0f - 0.9f * 0.9f), 1e-3f);
    EXPECT_NEAR(hits[2].point.x, 0.9f, 1e-3f);
    EXPECT_NEAR(hits[2].point.z, 19.5f, 1e-3f);
    // Touch comes at 1 + 0.25 = 1.25 from the core's near end. With 1.2 sideways, 0.35 is left
    // along the road, giving 38.4.
    EXPECT_NEAR(hits[3].distance, 38.75f - std::sqrt(1.25f * 1.25f - 1.2f * 1.2f), 1e-3f);
    // The hit point lies on the collider, the normal points back at the sphere's centre.
    Vector3 c = Vector3(0, 0, hits[1].distance);
    EXPECT_NEAR(glm::length(hits[1].point - Vector3(0.5f, 0, 10)), 0.5f, 1e-3f);
    EXPECT_NEAR(glm::dot(hits[1].normal, glm::normalize(c - hits[1].point)), 1.0f, 1e-3f);

    // Without a limit the trigger at the end counts when triggers are asked for.
    auto all = Physics::SphereCastAll(Ray{Vector3(0.0f), Math::Forward}, 1.0f);
    // Hits are sorted, so the last is the farthest. The sphere meets Trigger's face at 49.5 when
    // its centre is at 48.5.
    EXPECT_EQ(all.back().collider->gameObject().Name(), "Trigger");

    // A small buffer keeps the nearest.
    RaycastHit buffer[2];
    // Five colliders lie on this unlimited path, but the return value counts the hits written,
    // which the buffer holds to 2.
    EXPECT_EQ(Physics::SphereCastNonAlloc(Ray{Vector3(0.0f), Math::Forward}, 1.0f, buffer), 2u);
    EXPECT_EQ(Names({buffer[0], buffer[1]}), (std::vector<std::string>{"Start", "Pickup"}));
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsWhatTouchesIt) {
    BoxAt("A", Vector3(1.4f, 0, 0));
    BoxAt("B", Vector3(0, 0, 2.0f));
    BoxAt("Z", Vector3(0, 0, -1.0f), Vector3(1.0f), true);
    GameObject& c = Object("C", Vector3(0, 1.2f, 0));
    Sphere(c, 0.3f);
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* x : cs) out.push_back(x->gameObject().Name());
        return out;
    };
    // A's face at x 0.9 and C's lowest point at y 0.9 are inside the radius of 1, and Z spans -1.5
    // to -0.5. B begins at z 1.5 and stays out. The expected order is the order of creation.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0.0f), 1.0f)), (std::vector<std::string>{"A", "Z", "C"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0.0f), 1.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0.0f), -1.0f).empty());
}

TEST_F(PhysicsQueryTest, QueriesSeeNewCollidersAtOnceAndNeverDeadOrDisabledOnes) {
    GameObject& a = BoxAt("A", Vector3(0, 0, 5));   // configured after it joined the world
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Math::Forward, 50.0f, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "A");
    BoxAt("B", Vector3(0, 0, 8));
    Step();
    // No step follows, so disabling must reach the next query by itself. The same holds for the
    // Destroy below, which removes only B's collider, not its object.
    a.GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Math::Forward, 50.0f, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "B");
    Scene::Destroy(hit.collider);
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Math::Forward, 50.0f, Physics::AllLayers, hit));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 8), 1.0f).empty());
}

TEST_F(PhysicsQueryTest, MovedCollidersAreSeenAfterTheStepOrASync) {
    GameObject& a = BoxAt("A", Vector3(0, 0, 5));
    Step();
    // Only the transform changes here. Queries go on using the pose taken by the last step until
    // SyncTransforms or another step reads the new one.
    a.transform().SetPosition(Vector3(10, 0, 5));
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f), Math::Forward, 50.0f, Physics::AllLayers, hit))
        << "still where the last step saw it";
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Math::Forward, 50.0f, Physics::AllLayers, hit));
}

TEST_F(PhysicsQueryTest, BadQueryInputFindsNothing) {
    LogCapture log;
    BoxAt("A", Vector3(0, 0, 5));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(nan), Math::Forward, 50.0f, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vector3(0.0f), 50.0f, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Math::Forward, -1.0f, Physics::AllLayers, hit));
    EXPECT_TRUE(Physics::SphereCastAll(Vector3(0.0f), nan, Math::Forward).empty());
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0.0f), nan).empty());
    // Five queries are refused above but exactly three warnings are expected, so some bad input is
    // turned down silently. A change in what gets logged shows up here.
    EXPECT_EQ(log.Warnings().size(), 3u);
    // An unnormalised direction is fine.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 7), 50.0f, Physics::AllLayers, hit));
    // Distance is in world units, not multiples of the given vector. Without normalising, a
    // direction of length 7 would give about 0.64.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
}

// A plain TEST, because the fixture would bring a runtime with it.
TEST(PhysicsQueryWithoutRuntime, FindsNothingAndSaysWhy) {
    LogCapture log;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Math::Forward, 1.0f, Physics::AllLayers, hit));
    EXPECT_TRUE(log.Contains("no runtime"));
}

}  // namespace
