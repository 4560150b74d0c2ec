// The screen cover as a player meets it: the shape of its fades, and that a fade cut short, by a level
// load killing its tween or by the cover being switched off mid-way, always ends clear or covered, never
// half dark, busy, or catching taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Raycast.hpp"
#include "framework/presentation/Fader.hpp"
#include "support/TestContent.hpp"

using OrvaneCore::Managers::Fader;

namespace {

constexpr float Dt = 1.0f / 60.0f;

// One full-screen cover on its own canvas.
class Cover {
public:
    Cover() {
        // Durations of whole seconds, so a frame of 1/60 s is a small step along the curve.
        content.Write("templates/Cover.json", R"({"name": "Cover", "components": [{"type": "Canvas"}], "children": [
          {"name": "Fader", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": "#000000", "raycastTarget": true, "enabled": false},
            {"type": "CanvasGroup", "alpha": 0},
            {"type": "Fader", "fadeInDuration": 1, "waitDuration": 0.5, "fadeOutDuration": 1}]}]})");
        auto& root = rt.GetScene().Instantiate("Cover");
        fader = root.transform().GetChild(0)->gameObject().GetComponent<Fader>();
        image = fader->GetComponent<Engine::UI::Image>();
    }
    void Step(int frames) { TestSupport::StepFrames(rt, frames, Dt); }
    bool CatchesTaps() { return Engine::UI::IsPointerOverUI({270, 480}); }

    // Clear (nothing drawn, taps go through) or covered (all black, taps caught), and free for the next fade.
    void ExpectAtRest(const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_FALSE(fader->IsFading());
        if (fader->IsFadeIn()) {
            EXPECT_EQ(fader->Alpha(), 1.0f);
            EXPECT_TRUE(image->Enabled());
        } else {
            EXPECT_EQ(fader->Alpha(), 0.0f);
            EXPECT_FALSE(image->Enabled());
            EXPECT_FALSE(CatchesTaps());
        }
    }

    // Steps `frames` frames and returns how far the alpha strayed, at worst, from `expected` of the time
    // since the call.
    template <class Expected>
    std::string WorstStray(int frames, Expected expected) {
        const double start = Engine::Time::CurrentTime();
        float worst = 0.0f;
        double at = 0.0;
        for (int i = 0; i < frames; ++i) {
            Step(1);
            const double t = Engine::Time::CurrentTime() - start;
            const float stray = std::fabs(fader->Alpha() - expected(t));
            if (stray > worst) worst = stray, at = t;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%.3f at %.3f s", worst, at);
        return worst <= Slack ? std::string("within") : std::string(text);
    }
    // A frame's worth of the curve's slope; a straight line strays up to 0.1 from it.
    static constexpr float Slack = 0.03f;

    TestSupport::TempContent content;
    Engine::Runtime rt;
    Fader* fader = nullptr;
    Engine::UI::Image* image = nullptr;
};

class FaderTest : public ::testing::Test, public Cover {};

float EaseInOut(double u) {
    u = std::clamp(u, 0.0, 1.0);
    return static_cast<float>(u * u * (3.0 - 2.0 * u));
}

TEST_F(FaderTest, BothFadesFollowAnEaseInOutCurveThatStartsAndEndsGently) {
    auto in = [](double t) { return EaseInOut(t); };
    auto out = [](double t) { return 1.0f - EaseInOut(t); };
    fader->Fade();
    EXPECT_EQ(WorstStray(60, in), "within") << "covering";
    Step(2);
    ASSERT_EQ(fader->Alpha(), 1.0f);
    fader->Fade();
    EXPECT_EQ(WorstStray(60, out), "within") << "uncovering";
    Step(2);
    ExpectAtRest("after the round trip");

    // The cover-hold-uncover routine: in, hold half a second, out.
    fader->FadeInOut();
    EXPECT_EQ(WorstStray(60, in), "within") << "in and out, covering";
    Step(30);
    EXPECT_EQ(fader->Alpha(), 1.0f);
    EXPECT_EQ(WorstStray(58, [](double t) { return 1.0f - EaseInOut(t - 1.0 / 60.0); }), "within") << "in and out, uncovering";
    Step(4);
    ExpectAtRest("after in and out");
}

TEST_F(FaderTest, ASecondFadeWhileOneRunsIsIgnored) {
    fader->Fade();
    Step(10);
    const float alpha = fader->Alpha();
    fader->Fade();
    EXPECT_TRUE(fader->IsFadeIn());
    Step(1);
    EXPECT_GT(fader->Alpha(), alpha);   // still covering
    Step(60);
    ExpectAtRest("covered");
    EXPECT_TRUE(fader->IsFadeIn());
}

// Cut short at every phase of both fades, by switching the cover off or by a level load's kill of every
// tween: it comes to rest at once, and the next fade still runs.
TEST(Fader, AFadeCutShortEndsAtRestAndTheNextFadeRuns) {
    enum class Start { Cover, Uncover, InOut };
    enum class Cut { Disable, KillTweens };
    struct Case {
        const char* name;
        Start start;
        int framesIn;
        Cut cut;
    };
    const Case cases[] = {
        {"covering, switched off", Start::Cover, 20, Cut::Disable},
        {"uncovering, switched off", Start::Uncover, 20, Cut::Disable},
        {"covering, tweens killed", Start::Cover, 20, Cut::KillTweens},
        {"in and out while covering, switched off", Start::InOut, 20, Cut::Disable},
        {"in and out while holding, switched off", Start::InOut, 75, Cut::Disable},
        {"in and out while uncovering, switched off", Start::InOut, 110, Cut::Disable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cover cover;
        auto* fader = cover.fader;
        auto Step = [&](int frames) { cover.Step(frames); };
        auto ExpectAtRest = [&](const std::string& where) { cover.ExpectAtRest(where); };
        if (c.start == Start::Uncover) {
            fader->Fade();
            Step(70);
            ASSERT_TRUE(fader->IsFadeIn());
        }
        if (c.start == Start::InOut) fader->FadeInOut();
        else fader->Fade();
        Step(c.framesIn);
        ASSERT_GT(fader->Alpha(), 0.0f);   // under way

        if (c.cut == Cut::Disable) fader->SetEnabled(false);
        else Engine::Tweens::Get().KillAll(false);
        ExpectAtRest("at the cut");
        Step(120);
        ExpectAtRest("two seconds later");

        fader->SetEnabled(true);
        const bool wasCovered = fader->IsFadeIn();
        fader->Fade();
        Step(70);
        EXPECT_EQ(fader->IsFadeIn(), !wasCovered);
        ExpectAtRest("after the next fade");
    }
}

}  // namespace
