/*
 * Runs the chain from logo to loading to game scene in simulated time and checks when the loading
 * flag goes up and down, then covers the animated loading text and the filter on links. The
 * fixture writes a small project to temporary files, and the tests step the runtime at 60 frames a
 * second, so waits are counted in frames and not by the clock. The loading flag is static and
 * outlives a runtime, which is why writing the project also lowers it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Text.hpp"
#include "framework/presentation/loading/BetweenScenesValueSetter.hpp"
#include "framework/presentation/loading/LoadingScreenAnimation.hpp"
#include "framework/presentation/loading/LoadingStateHandler.hpp"
#include "framework/presentation/loading/SceneLoader.hpp"
#include "support/TestContent.hpp"

using namespace OrvaneCore::LoadingScreenSystems;

namespace {

class SceneChainTest : public ::testing::Test {
protected:
    void Write(bool withSetter, bool canDelay) {
        content.Write("project.json", R"({"scenes": ["Logo", "Loading", "GameScene"]})");
        content.Write("scenes/Logo.json", R"({"objects": [{"name": "Logo", "components": [{"type": "LogoScreen"}]}]})");
        // The trailing comma belongs to the optional object, so the list below stays valid JSON
        // with or without it.
        std::string setter = withSetter ? R"({"name": "Setter", "components": [{"type": "BetweenScenesValueSetter"}]},)" : "";
        content.Write("scenes/Loading.json", R"({"objects": [)" + setter + R"(
            {"name": "Overlay", "active": false},
            {"name": "Loader", "components": [{"type": "SceneLoader", "canDelay": )" + (canDelay ? "true" : "false") +
                                                 R"(, "canvasGO": {"path": "Overlay"}}]}]})");
        content.Write("scenes/GameScene.json", R"({"objects": [{"name": "Game"}]})");
        // An earlier test may have ended with the flag up.
        LoadingStateHandler::SetInLoadingScreen(false);
    }
    // Steps until the active scene changes or the time runs out; returns the seconds waited.
    double StepUntilSceneIs(const std::string& name, double limit = 10.0) {
        double t = 0;
        // The limit turns a scene that never arrives into a failed time check instead of an
        // endless loop. Time is added per step, so 120 steps count as 2 seconds.
        while (rt.GetScene().ActiveSceneName() != name && t < limit) {
            rt.Step(1.0f / 60);
            t += 1.0 / 60;
        }
        return t;
    }
    // Declared before the runtime so that it is destroyed after it: the files exist for as long as
    // the runtime does.
    TestSupport::TempContent content;
    Engine::Runtime rt;
};

TEST_F(SceneChainTest, LogoThenLoadingThenTheGameSceneWithTheFlagUpInBetween) {
    Write(true, false);
    rt.GetScene().LoadSceneNow("Logo");
    EXPECT_NEAR(StepUntilSceneIs("Loading"), 2.0, 0.05);
    rt.Step(1.0f / 60);  // the loader's first frame
    EXPECT_TRUE(LoadingStateHandler::InLoadingScreen());
    EXPECT_TRUE(rt.GetScene().FindGameObject("Overlay")->ActiveSelf());
    // Counted from after the loader's first frame. The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(StepUntilSceneIs("GameScene"), 5.0, 0.05);
    EXPECT_TRUE(LoadingStateHandler::InLoadingScreen());
    TestSupport::StepFrames(rt, 15);  // 0.25 s
    EXPECT_TRUE(LoadingStateHandler::InLoadingScreen());
    // 15 and 6 frames make 21, or 0.35 s since the game scene arrived.
    TestSupport::StepFrames(rt, 6);   // past 0.3 s
    EXPECT_FALSE(LoadingStateHandler::InLoadingScreen());
    EXPECT_NE(rt.GetScene().FindGameObject("Setter"), nullptr);  // it survived the load
}

TEST_F(SceneChainTest, WithoutALateSetterTheFlagClearsWhenTheGameSceneArrivesAndCanDelayWaitsOneSecond) {
    Write(false, true);
    rt.GetScene().LoadSceneNow("Loading");
    rt.Step(1.0f / 60);
    EXPECT_TRUE(LoadingStateHandler::InLoadingScreen());
    // With canDelay on, the wait is 1 second, against 5 in the test above. With no setter in the
    // scene, the flag is already down when the game scene becomes active.
    EXPECT_NEAR(StepUntilSceneIs("GameScene"), 1.0, 0.05);
    EXPECT_FALSE(LoadingStateHandler::InLoadingScreen());
}

TEST_F(SceneChainTest, OnlyTheLastDelayedChangeCountsAndASecondSetterRemovesItself) {
    Write(true, false);
    rt.GetScene().LoadSceneNow("Loading");
    auto* setter = BetweenScenesValueSetter::Instance();
    // Stops the test here if there is no setter, because the pointer is used without further
    // checks.
    ASSERT_NE(setter, nullptr);
    std::vector<bool> heard;
    auto c = LoadingStateHandler::OnLoadingStatusChanged().Add([&](bool v) { heard.push_back(v); });
    setter->SetLoadingScreenValueLate(0.2f, true);
    // Replaces the change asked for just above, although both have the same delay.
    setter->SetLoadingScreenValueLate(0.2f, false);
    // 20 frames are about 0.33 s, enough for a 0.2 s delay to run out.
    TestSupport::StepFrames(rt, 20);
    EXPECT_EQ(heard.back(), false);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), true), 1);  // only the loader's own raise

    auto& second = rt.GetScene().CreateGameObject("Another").AddComponent<BetweenScenesValueSetter>();
    Engine::Ref<BetweenScenesValueSetter> ref(&second);
    // The duplicate is gone as soon as AddComponent returns, without a frame being stepped, so the
    // returned reference serves only to build this Ref.
    EXPECT_FALSE(ref);
    EXPECT_EQ(BetweenScenesValueSetter::Instance(), setter);

    // Disabled with a change pending: the change happens at once instead of being lost.
    setter->SetLoadingScreenValueLate(5.0f, true);
    // The last change left the flag down and no frame runs after the call above, so only disabling
    // the setter can raise it.
    setter->SetEnabled(false);
    EXPECT_TRUE(LoadingStateHandler::InLoadingScreen());
}

TEST(LoadingScreenAnimationTest, CyclesItsPatternsSafelyAndAnEmptyListKeepsThePlainText) {
    struct Case {
        // Extra JSON fields with their leading comma, pasted in behind loadingText.
        std::string fields;
        std::vector<std::string> shown;  // at 0.3 s, 0.6 s, ...
    } cases[] = {
        {"", {"Loading.", "Loading..", "Loading...", "Loading", "Loading."}},
        {R"(, "stringPatternList": ["A", "B"])", {"B", "A", "B"}},
        {R"(, "texts": ["Only"])", {"Only", "Only"}},
        {R"(, "texts": [])", {"Please wait", "Please wait"}},
    };
    // The position moves on before a text is shown: with A and B, the first change shows B and the
    // next wraps round to A. A list of one wraps onto itself, and an empty list leaves the
    // authored text alone.
    for (const auto& c : cases) {
        TestSupport::TempContent content;
        content.Write("templates/Loading.json", R"({"components": [{"type": "Text", "text": "Please wait"},
            {"type": "LoadingScreenAnimation", "loadingText": {"path": "", "component": "Text"})" + c.fields + "}]}");
        Engine::Runtime rt;
        auto& obj = rt.GetScene().Instantiate("Loading");
        auto* text = obj.GetComponent<Engine::UI::Text>();
        std::vector<std::string> shown;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            // 18 frames for each expected text, so the text is read once per change.
            TestSupport::StepFrames(rt, 18);  // 0.3 s at 60 fps
            shown.push_back(text->text);
        }
        EXPECT_EQ(shown, c.shown) << c.fields;
    }
}

}  // namespace

#include "framework/presentation/OpenURL.hpp"

TEST(OpenURLTest, OnlyWebAddressesAreOpened) {
    using OrvaneEssential::MonetizationSystems::Utils::OpenURL;
    struct Case {
        const char* url;
        bool web;
    } cases[] = {{"https://example.org/privacy", true}, {"http://example.org", true}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false}, {"https://a b", false}, {"", false}, {"/usr/bin/xterm", false}};
    for (const auto& c : cases) EXPECT_EQ(OpenURL::IsWebAddress(c.url), c.web) << c.url;
    Engine::Runtime rt;
    Engine::LogCapture log;
    auto& link = rt.GetScene().CreateGameObject("Link").AddComponent<OpenURL>();
    // A refused address is used on purpose, so the test covers the refusal and its log message
    // without opening anything.
    link.url = "file:///etc/passwd";
    EXPECT_FALSE(link.Open());
    EXPECT_TRUE(log.Contains("not a web address"));
}
