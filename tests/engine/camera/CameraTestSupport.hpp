// Shared pieces of the camera suites: vector comparisons and a main camera in a fresh scene.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"

namespace CameraTest {

inline void ExpectNear(const Engine::Vector3& a, const Engine::Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

inline bool Finite(const Engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const Engine::Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

inline Engine::Camera& MakeMainCamera(Engine::Runtime& rt, const char* name = "Main Camera") {
    auto& cam = rt.GetScene().CreateGameObject(name).AddComponent<Engine::Camera>();
    cam.isMain = true;
    return cam;
}

// Puts the screen back to the portrait default whatever a test did to it.
class PortraitScreen {
public:
    PortraitScreen() { Engine::Screen::SetSize(540, 960); }
    ~PortraitScreen() { Engine::Screen::SetSize(540, 960); }
};

}  // namespace CameraTest
