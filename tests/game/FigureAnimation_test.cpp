// The running figure's body language, read from its own motion: legs in step with the ground it covers,
// a stagger while a knock-back drives it backwards, tucked legs while a bump throws it up, and a standing
// pose when it stops. The shipped figure template is used, with its own clips.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "support/TestContent.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct MovingFigure {
    TestSupport::ShippedContent content;
    Engine::Runtime rt;
    Engine::GameObject* figure = nullptr;

    MovingFigure() {
        figure = &rt.GetScene().Instantiate("player/Figure");
        rt.Step(kDt);
    }
    // Moves the figure by `velocity` every frame for `frames` frames.
    void Move(const Engine::Vector3& velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            figure->transform().SetPosition(figure->transform().Position() + velocity * kDt);
            rt.Step(kDt);
        }
    }
    std::string State() const { return std::string(figure->GetComponent<Engine::Animator>()->CurrentStateName()); }
    // The left leg's swing, forwards positive, in degrees from -180 to 180.
    float LegSwing() const {
        const float x = Engine::Math::EulerAngles(figure->transform().Find("LegLeft")->LocalRotation()).x;
        return x > 180.0f ? x - 360.0f : x;
    }
};

TEST(FigureAnimation, TheFigureShowsHowItMoves) {
    struct Case {
        const char* what;
        Engine::Vector3 velocity;
        const char* state;
    };
    const Case cases[] = {
        {"running forward", {0, 0, 10}, "Run"},
        {"running slowly", {0, 0, 1}, "Run"},
        {"steering only", {6, 0, 0}, "Stand"},
        {"standing", {0, 0, 0}, "Stand"},
        {"knocked back", {0, 0, -12}, "Stagger"},
        {"thrown up by a bump", {0, 6, 10}, "Hop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovingFigure f;
        f.Move({0, 0, 10}, 20);   // from a run
        f.Move(c.velocity, 12);
        EXPECT_EQ(f.State(), c.state);
    }
}

TEST(FigureAnimation, TheLegsCoverTheGroundTheyPassWhateverTheSpeed) {
    // The same 3 units at two speeds end in the same stride pose; the legs really swing on the way.
    MovingFigure slow, fast;
    slow.Move({0, 0, 5}, 36);
    fast.Move({0, 0, 10}, 18);
    EXPECT_NEAR(slow.LegSwing(), fast.LegSwing(), 1.0f);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 30; ++i) {
        fast.Move({0, 0, 10}, 1);
        lowest = std::min(lowest, fast.LegSwing());
        highest = std::max(highest, fast.LegSwing());
    }
    EXPECT_GT(highest - lowest, 50.0f) << "the legs hardly swing";
}

TEST(FigureAnimation, AHopIsHeldBrieflyAndAKnockBackLastsWhileTheFigureSlidesBack) {
    MovingFigure f;
    f.Move({0, 0, 10}, 20);
    f.Move({0, 8, 10}, 2);    // the bump's quick rise
    f.Move({0, -8, 10}, 2);   // and fall
    EXPECT_EQ(f.State(), "Hop");
    f.Move({0, 0, 10}, 30);   // half a second later it runs again
    EXPECT_EQ(f.State(), "Run");
    // A knock-back: backwards at once, then slowing down for about a second; the stagger holds all along.
    float speed = -15.0f;
    for (int i = 0; i < 55; ++i, speed += 15.0f * kDt) {
        f.Move({0, 0, speed}, 1);
        ASSERT_EQ(f.State(), "Stagger") << "at speed " << speed;
    }
    f.Move({0, 0, 10}, 5);
    EXPECT_EQ(f.State(), "Run");
}

}  // namespace
