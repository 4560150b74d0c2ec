// The world renderer leaves out what cannot be seen and cuts small curved shapes coarser, without losing
// anything a player would see: a sphere reaching in from beyond the screen's edge still shows its part,
// one wholly off the screen or too far to cover a pixel adds nothing, and a distant one costs fewer faces
// than the same sphere close up.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.hpp"
#include "render/SoftwareTarget.hpp"
#include "support/TestContent.hpp"

namespace {

struct Drawn {
    int items = 0;
    int edgePixels = 0;   // red pixels in the screen's leftmost column
};

Drawn DrawSphereAt(float x, float z, float scale) {
    TestSupport::TempContent content;
    content.Write("templates/World.json", std::string(R"({"name": "World", "children": [
      {"name": "Ball", "transform": {"position": [)") + std::to_string(x) + ", 0, " + std::to_string(z) +
                                              R"(], "scale": [)" + std::to_string(scale) + ", " + std::to_string(scale) + ", " +
                                              std::to_string(scale) + R"(]},
       "components": [{"type": "MeshRenderer", "primitive": "Sphere", "lit": false, "materials": [{"color": "#FF0000"}]}]},
      {"name": "Camera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "isMain": true, "fieldOfView": 60, "farClipPlane": 1000}]}]})");
    Engine::Runtime rt;
    rt.GetScene().Instantiate("World");
    TestSupport::StepFrames(rt, 1);
    RenderTest::SoftwareTarget target(540, 960);
    target.Draw(rt);
    Drawn d;
    d.items = target.Frame().World().LastStats().items;
    for (int y = 0; y < 960; ++y) {
        const RenderTest::Rgb c = target.At(0, y);
        d.edgePixels += c.r > 200 && c.g < 40 && c.b < 40;
    }
    return d;
}

TEST(WorldCulling, WhatCannotBeSeenIsLeftOutAndWhatCanIsDrawn) {
    // The screen's left edge at depth 10 lies at x = -10·tan(30°)·540/960 ≈ -3.25.
    const Drawn reaching = DrawSphereAt(-4.1f, 0.0f, 2.0f);   // centre off the screen, rim 0.85 inside
    EXPECT_GT(reaching.edgePixels, 20) << "the part on the screen is missing";
    EXPECT_EQ(DrawSphereAt(-9.0f, 0.0f, 2.0f).items, 0) << "drawn though wholly off the screen";
    EXPECT_EQ(DrawSphereAt(0.0f, 900.0f, 0.5f).items, 0) << "drawn though smaller than a pixel";
    EXPECT_EQ(DrawSphereAt(0.0f, -10.5f, 0.5f).items, 0) << "drawn though behind the camera";

    const int near = DrawSphereAt(0.0f, 0.0f, 4.0f).items, far = DrawSphereAt(0.0f, 150.0f, 4.0f).items;
    EXPECT_GT(far, 0);
    EXPECT_LT(far * 3, near) << "a distant sphere costs as much as a near one";
}

}  // namespace
