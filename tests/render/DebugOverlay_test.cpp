// What the developer's overlay says, with and without the game's managers in the scene.
#include <gtest/gtest.h>

#include <cmath>

#include "app/render/DebugOverlay.hpp"
#include "support/TestContent.hpp"

namespace {

// Fills the overlay's figures by hand and compares the text lines made from them, then collects
// figures from a bare scene. The frame rate is derived from the frame time: 1000 / 16.666 gives
// 60.
TEST(DebugOverlay, LinesNameFrameTimeStateMoneyAndObjects) {
    Render::OverlayStats s;
    s.frameMs = 16.666f;
    s.workMs = 2.25f;
    s.state = "InGame";
    s.hasMoney = true;
    s.money = 1250.5f;
    s.objects = 321;
    EXPECT_EQ(Render::OverlayLines(s),
              (std::vector<std::string>{"frame 16.7 ms (60 fps), work 2.2 ms", "state InGame", "money 1250.5", "objects 321"}));
    // A frame time that is not a number must print as zeros, and without money the line shows a
    // dash although the field still holds 1250.5.
    s.frameMs = NAN;
    s.hasMoney = false;
    EXPECT_EQ(Render::OverlayLines(s)[0], "frame 0.0 ms (0 fps), work 2.2 ms");
    EXPECT_EQ(Render::OverlayLines(s)[2], "money -");
}

TEST(DebugOverlay, ASceneWithoutManagersShowsNoStateAndNoMoney) {
    Engine::Runtime rt;
    rt.GetScene().CreateGameObject("A");
    rt.GetScene().CreateGameObject("B");
    const Render::OverlayStats s = Render::CollectOverlayStats(rt.GetScene(), 16.0f, 1.0f);
    EXPECT_EQ(s.state, "none");
    EXPECT_FALSE(s.hasMoney);
    EXPECT_EQ(s.objects, 2u);
}

}  // namespace
