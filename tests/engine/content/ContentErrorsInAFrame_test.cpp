// A template found broken while the game runs ends the frame wherever the game asked for it: in a hook,
// a routine (nested or not) or a tween's callback. Any other failure there is logged and the frame goes on.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/content/Content.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "support/TestContent.hpp"

using namespace Engine;

namespace {

enum class Failure { BrokenTemplate, OtherError };

// What the game would do: build a template (here a broken one), or fail some other way.
void Fail(Scene& scene, Failure f) {
    if (f == Failure::BrokenTemplate) scene.Instantiate("Broken");
    else throw std::runtime_error("an ordinary failure");
}

class Actor : public Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
};

Routine FailNextFrame(Scene& scene, Failure f) {
    co_await NextFrame{};
    Fail(scene, f);
}

Routine AwaitFailingChild(Scene& scene, Failure f) { co_await FailNextFrame(scene, f); }

struct Place {
    const char* name;
    std::function<void(Actor&, Failure)> arrange;
};

const Place kPlaces[] = {
    {"a hook", [](Actor& a, Failure f) { a.onUpdate = [&a, f] { Fail(a.gameObject().scene(), f); }; }},
    {"a routine", [](Actor& a, Failure f) { a.StartRoutine(FailNextFrame(a.gameObject().scene(), f)); }},
    {"a nested routine", [](Actor& a, Failure f) { a.StartRoutine(AwaitFailingChild(a.gameObject().scene(), f)); }},
    {"a tween callback", [](Actor& a, Failure f) { Tweens::Get().DelayedCall(0.05f, [&a, f] { Fail(a.gameObject().scene(), f); }); }},
    {"a tween's kill callback",
     [](Actor& a, Failure f) { Tweens::Get().DelayedCall(0.05f, [] {}).OnKill([&a, f] { Fail(a.gameObject().scene(), f); }); }},
};

TEST(ContentErrorsInAFrame, ABrokenTemplateEndsTheFrameWhereverItIsBuiltAndOtherFailuresAreLogged) {
    TestSupport::TempContent content;
    content.Write("templates/Broken.json", R"({"components": [{"type": "Transform"}]})");
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        {
            Runtime rt;
            Actor& actor = rt.GetScene().CreateGameObject("Actor").AddComponent<Actor>();
            place.arrange(actor, Failure::BrokenTemplate);
            try {
                TestSupport::StepFrames(rt, 10);
                ADD_FAILURE() << "the broken template did not end the frame";
            } catch (const ContentError& e) {
                EXPECT_NE(std::string(e.what()).find("templates/Broken.json: /components/0/type"), std::string::npos) << e.what();
            }
        }
        {
            LogCapture log;
            Runtime rt;
            Actor& actor = rt.GetScene().CreateGameObject("Actor").AddComponent<Actor>();
            place.arrange(actor, Failure::OtherError);
            EXPECT_NO_THROW(TestSupport::StepFrames(rt, 10));
            EXPECT_TRUE(log.Contains("an ordinary failure"));
            EXPECT_EQ(rt.GetScene().FindGameObject("Actor"), &actor.gameObject());   // the game goes on
        }
    }
}

}  // namespace
