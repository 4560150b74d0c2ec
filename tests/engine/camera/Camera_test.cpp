/*
 * Checks the maths between world space, pixels and viewport shares for a camera in a running
 * scene, and the rule by which Camera::Main() picks a camera. The projection tests share a fixture
 * that fixes a 540x960 screen and works out expected pixels from the lens by hand, so they do not
 * lean on the matrices under test. They read results straight after changing the transform or
 * lens, with no Step between. The selection test builds its own Runtime, because it has to start
 * from a scene with no camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Runtime.hpp"
#include "engine/services/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "CameraTestSupport.hpp"

using namespace Engine;
using CameraTest::ExpectNear;
using CameraTest::Finite;

namespace {

class CameraProjectionTest : public ::testing::Test {
protected:
    // Members are built in this order and torn down in reverse, so the screen has its size before
    // the Runtime exists and gets it back after a test that resized it. cam has to come after rt,
    // whose scene it is made in.
    CameraTest::PortraitScreen screen;
    Runtime rt;
    Camera& cam = CameraTest::MakeMainCamera(rt);
    // tan 30 is about 0.577, so at depth 10 the view reaches 5.77 units above the axis and, times
    // the aspect of 0.5625, 3.25 units to the side. The expected pixels hold only while the
    // camera's default field of view is 60.
    const float tanHalf = std::tan(30.0f * Math::Deg2Rad);   // 60 degree vertical field of view
    const float aspect = 540.0f / 960.0f;
};

TEST_F(CameraProjectionTest, WorldPointsLandWhereALeftHandedCameraSeesThemOnA540x960Screen) {
    // An offset is divided by the half extent of the view at its depth, then scaled by half the
    // screen. One unit right at depth 10 gives 270 + 270 / 3.25, about 353; at depth 20 the shift
    // halves, to about 312.
    struct Case {
        const char* what;
        Vector3 world;
        Vector3 screen;   // pixels from the top-left corner, y down; z = depth
    } cases[] = {
        {"straight ahead: the centre", {0, 0, 10}, {270, 480, 10}},
        {"+X is right of centre", {1, 0, 10}, {270 + 270 / (10 * tanHalf * aspect), 480, 10}},
        {"+Y is above the centre (smaller y)", {0, 1, 10}, {270, 480 - 480 / (10 * tanHalf), 10}},
        {"the top edge of the view", {0, 10 * tanHalf, 10}, {270, 0, 10}},
        {"the bottom-right corner", {10 * tanHalf * aspect, -10 * tanHalf, 10}, {540, 960, 10}},
        {"further away: nearer the centre", {1, 0, 20}, {270 + 270 / (20 * tanHalf * aspect), 480, 20}},
        {"behind the camera: negative depth", {0, 0, -5}, {270, 480, -5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, 1e-2f);
    }
}

TEST_F(CameraProjectionTest, ATurnedCameraKeepsTheLeftHandedFrame) {
    cam.transform().SetPosition({0, 2, 0});
    cam.transform().SetEulerAngles({0, 90, 0});   // looks along +X; its right is -Z
    ExpectNear(cam.WorldToScreenPoint({10, 2, 0}), {270, 480, 10}, 1e-2f);
    EXPECT_GT(cam.WorldToScreenPoint({10, 2, -1}).x, 270.0f);
    EXPECT_LT(cam.WorldToScreenPoint({10, 2, 1}).x, 270.0f);
    // Pitching down (positive X) brings a point below the old centre to the middle.
    cam.transform().SetEulerAngles({45, 0, 0});
    // Seen from (0, 2, 0) the point is 10 down and 10 ahead, exactly 45 degrees below the horizon,
    // and its depth is the length of that offset, about 14.14.
    ExpectNear(cam.WorldToScreenPoint({0, -8, 10}), {270, 480, 10 * std::sqrt(2.0f)}, 1e-2f);
    // The depth range of the projection is the near plane at -1 and the far plane at +1.
    cam.transform().SetEulerAngles({0, 0, 0});
    // The y of 2 is the camera's own height and the rotation is back to zero, so the point sits on
    // the view axis and its world z equals its depth.
    auto ndcZ = [&](float depth) {
        Vector4 clip = cam.ProjectionMatrix() * cam.ViewMatrix() * Vector4(0, 2, depth, 1);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(ndcZ(cam.nearClipPlane), -1.0f, 1e-4f);
    EXPECT_NEAR(ndcZ(cam.farClipPlane), 1.0f, 1e-3f);
}

TEST_F(CameraProjectionTest, ScreenPointsRoundTripThroughRaysAndWorldPoints) {
    cam.transform().SetPosition({1, 2, -5});
    cam.transform().SetEulerAngles({20, -30, 5});
    const Vector2 points[] = {{0, 0}, {540, 960}, {270, 480}, {100, 700}, {539, 1}};
    for (const Vector2& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        Ray ray = cam.ScreenPointToRay(p);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray starts on the near plane and every point along it shows at the same pixel.
        EXPECT_NEAR(cam.WorldToScreenPoint(ray.origin).z, cam.nearClipPlane, 1e-4f);
        for (float d : {1.0f, 7.0f, 40.0f}) {
            Vector3 s = cam.WorldToScreenPoint(ray.GetPoint(d));
            EXPECT_NEAR(s.x, p.x, 2e-2f);
            EXPECT_NEAR(s.y, p.y, 2e-2f);
        }
        // The z passed in is depth along the forward axis, not distance along the ray, so 12 comes
        // back as 12 even for the corner pixels.
        ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint({p.x, p.y, 12})), {p.x, p.y, 12}, 2e-2f);
    }
    // The viewport centre at some depth is straight along the camera's forward axis.
    ExpectNear(cam.ViewportToWorldPoint({0.5f, 0.5f, 6}), cam.transform().Position() + cam.transform().Forward() * 6.0f);
    ExpectNear(cam.WorldToViewportPoint(cam.ViewportToWorldPoint({0.25f, 0.9f, 3})), {0.25f, 0.9f, 3});
}

TEST_F(CameraProjectionTest, BrokenLensesAndTinyScreensNeverGiveNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Lens {
        float fov, nearPlane, farPlane;
    } lenses[] = {{0, 0.3f, 1000}, {-10, 0.3f, 1000}, {500, 0.3f, 1000}, {nan, 0.3f, 1000},
                  {60, 0, 1000},   {60, -1, 1000},    {60, 5, 5},        {60, 5, 1},       {60, nan, nan}};
    const int screens[][2] = {{540, 960}, {1, 1}, {1, 4000}, {4000, 1}};
    for (const auto& s : screens) {
        Screen::SetSize(s[0], s[1]);
        for (const Lens& l : lenses) {
            SCOPED_TRACE(testing::Message() << "screen " << s[0] << "x" << s[1] << " fov " << l.fov << " near "
                                            << l.nearPlane << " far " << l.farPlane);
            cam.fieldOfView = l.fov;
            cam.nearClipPlane = l.nearPlane;
            cam.farClipPlane = l.farPlane;
            EXPECT_TRUE(Finite(cam.WorldToScreenPoint({1, 2, 10})));
            // A point at the camera has depth zero, where a plain perspective divide would divide
            // by zero.
            EXPECT_TRUE(Finite(cam.WorldToScreenPoint({0, 0, 0})));   // on the camera itself
            EXPECT_TRUE(Finite(cam.ScreenToWorldPoint({10, 20, 5})));
            Ray r = cam.ScreenPointToRay(Vector2{0, 0});
            EXPECT_TRUE(Finite(r.origin));
            EXPECT_TRUE(Finite(r.direction));
            const Matrix4 m = cam.ProjectionMatrix() * cam.ViewMatrix();
            // Vector3(m[i]) keeps only x, y and z of the column, so w is checked separately.
            for (int i = 0; i < 4; ++i) EXPECT_TRUE(Finite(Vector3(m[i])) && std::isfinite(m[i].w));
        }
    }
}

TEST(CameraMainTest, MainIsTheFlaggedOrTaggedCameraElseTheFirstLiveOne) {
    Runtime rt;
    Scene& scene = rt.GetScene();
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& plain = scene.CreateGameObject("Plain").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &plain);   // the only camera

    GameObject& taggedObj = scene.CreateGameObject("Tagged");
    taggedObj.SetTag("MainCamera");
    auto& tagged = taggedObj.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &tagged);

    auto& flagged = scene.CreateGameObject("Flagged").AddComponent<Camera>();
    flagged.isMain = true;
    EXPECT_EQ(Camera::Main(), &tagged);   // the first in creation order of the marked ones
    // An inactive object and a disabled component both take a camera out of the choice. With the
    // two marked cameras gone, the unmarked one is used again.
    taggedObj.SetActive(false);
    EXPECT_EQ(Camera::Main(), &flagged);
    flagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &plain);
    // The destroyed camera has to be passed over at once, before the Step below has had a chance
    // to clean up.
    Scene::Destroy(&plain.gameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    rt.Step(1.0f / 60);   // the dead entry is dropped without harm
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
