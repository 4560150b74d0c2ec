/*
 * Runs state driven camera rigs through scene steps and checks what the main camera ends up
 * showing. A rig is written as a JSON template, instantiated and stepped once so that its first
 * camera cuts in; after that a test switches states or changes priorities, steps a known number of
 * frames and compares the main camera's position with a blend worked out by hand. The template has
 * to be written before it is instantiated, and blend settings have to be in place before the
 * switch that uses them. Other tests cover the choice among designer blends and the messages for
 * rig content that is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "CameraTestSupport.hpp"
#include "engine/content/Fields.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/camera/CameraBlend.hpp"
#include "engine/camera/CameraSystem.hpp"
#include "engine/camera/StateDrivenCamera.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "support/TestContent.hpp"

using namespace Engine;
using CameraTest::ExpectNear;
using CameraTest::Finite;

namespace {

// Frame counts in the tests stand for time at this step: 15 frames are 0.25 s and 60 are one
// second, the default blend time of both rigs below.
constexpr float Dt = 1.0f / 60.0f;

// Three cameras a rig blends between: Near at the origin, Side 12 to the right, High 24 up.
constexpr const char* RigTemplate = R"({
  "name": "Rig",
  "components": [{"type": "StateDrivenCamera", "defaultBlendTime": 1, "defaultBlendStyle": "Linear",
    "states": [
      {"state": "Preparing", "camera": {"path": "Near", "component": "VirtualCamera"}},
      {"state": "Game", "camera": {"path": "Side", "component": "VirtualCamera"}},
      {"state": "Bonus", "camera": {"path": "High", "component": "VirtualCamera"}}],
    "customBlends": [{"from": "Game", "to": "Bonus", "style": "Linear", "time": 0.5},
                     {"from": "*", "to": "Preparing", "style": "Cut", "time": 1}]}],
  "children": [
    {"name": "Near", "components": [{"type": "VirtualCamera", "fieldOfView": 40}]},
    {"name": "Side", "transform": {"position": [12, 0, 0]}, "components": [{"type": "VirtualCamera", "fieldOfView": 80}]},
    {"name": "High", "transform": {"position": [0, 24, 0]}, "components": [{"type": "VirtualCamera"}]}]})";

// Gives each test a rig already settled on Near with an empty switch log. The cameras sit on
// different axes, Side on x and High on y, so a blended position shows how much of each went into
// it.
class StateDrivenCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.Write("templates/Rig.json", RigTemplate);
        rig = rt.GetScene().Instantiate("Rig").GetComponent<StateDrivenCamera>();
        ASSERT_NE(rig, nullptr);
        // The callback writes into this fixture through the captured pointer. Its connection is
        // the last member, so it is destroyed before the log and the Runtime it refers to.
        _switches = rig->OnActiveCameraChanged.Add(
            [this](VirtualCamera* from, VirtualCamera* to) { switches.emplace_back(Name(from), Name(to)); });
        rt.Step(Dt);   // the first state cuts in
        // The step above announced the switch from no camera to Near; clearing it lets tests count
        // only the switches they make themselves.
        switches.clear();
    }
    // The first activation has no previous camera, so a null pointer is a normal input here.
    static std::string Name(const VirtualCamera* cam) { return cam ? cam->gameObject().Name() : "none"; }
    // Both lookups are dereferenced unchecked, so the name must belong to a child that still
    // exists and has a VirtualCamera. A test that destroys a child must not ask for it afterwards.
    VirtualCamera& Cam(const char* name) const {
        return *rig->transform().Find(name)->gameObject().GetComponent<VirtualCamera>();
    }
    // Reads the main camera and not a virtual one, so the result includes any blend in progress.
    Vector3 Seen() const { return main.transform().Position(); }

    // Built before the Runtime and destroyed after it, so the template directory outlives the
    // scene that loads from it.
    TestSupport::TempContent content;
    Runtime rt;
    Camera& main = CameraTest::MakeMainCamera(rt);
    StateDrivenCamera* rig = nullptr;
    std::vector<std::pair<std::string, std::string>> switches;

private:
    Connection _switches;
};

// The fixture has already used up its rig's first step, so this test builds a second Runtime. The
// listener is added after Instantiate and still hears the first activation, which therefore
// happens in Step and not while the template loads.
TEST_F(StateDrivenCameraTest, TheFirstStateCutsInAndIsAnnounced) {
    TestSupport::TempContent fresh;
    fresh.Write("templates/Rig.json", RigTemplate);
    Runtime local;
    Camera& cam = CameraTest::MakeMainCamera(local);
    auto* r = local.GetScene().Instantiate("Rig").GetComponent<StateDrivenCamera>();
    std::vector<std::string> seen;
    Connection c = r->OnActiveCameraChanged.Add([&](VirtualCamera* from, VirtualCamera* to) { seen.push_back(Name(from) + ">" + Name(to)); });
    local.Step(Dt);
    EXPECT_EQ(r->CurrentState(), "Preparing");
    EXPECT_FALSE(r->IsBlending());
    ExpectNear(cam.transform().Position(), {0, 0, 0});
    EXPECT_FLOAT_EQ(cam.fieldOfView, 40.0f);
    EXPECT_EQ(seen, std::vector<std::string>{"none>Near"});
    // The fixture's Runtime is still alive at this point, so Current() has to give the system of
    // the one created last.
    EXPECT_EQ(CameraSystem::Current()->DrivingRig(), r);
}

// EaseInOut follows 3t^2 - 2t^3: a quarter of the way in time gives 0.1875 - 0.03125 = 0.15625 of
// the distance, and three quarters gives the mirrored 0.84375. The lens blends by the same share,
// so Linear after 15 frames shows x = 3 and a field of view of 50.
TEST_F(StateDrivenCameraTest, AStateSwitchBlendsOverTheDefaultTimeInTheChosenStyle) {
    struct Case {
        CameraBlendStyle style;
        int frames;        // of the 60 the one-second blend takes
        float expected;    // share of the way from Near to Side
    } cases[] = {{CameraBlendStyle::Linear, 15, 0.25f},   {CameraBlendStyle::Linear, 30, 0.5f},
                 {CameraBlendStyle::EaseInOut, 15, 0.15625f}, {CameraBlendStyle::EaseInOut, 30, 0.5f},
                 {CameraBlendStyle::EaseInOut, 45, 0.84375f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumToString(c.style) << " after " << c.frames << " frames");
        rig->defaultBlendStyle = c.style;
        ASSERT_TRUE(rig->SetState("Game"));
        TestSupport::StepFrames(rt, c.frames);
        EXPECT_TRUE(rig->IsBlending());
        ExpectNear(Seen(), {12 * c.expected, 0, 0});
        EXPECT_NEAR(main.fieldOfView, 40 + 40 * c.expected, 1e-3f);
        TestSupport::StepFrames(rt, 60 - c.frames);
        EXPECT_FALSE(rig->IsBlending());
        ExpectNear(Seen(), {12, 0, 0});
        EXPECT_EQ(rig->ActiveCamera(), &Cam("Side"));
        // The template's "*" to "Preparing" entry wins over the default style under test, so a
        // single step brings back the same starting pose for the next case.
        rig->SetState("Preparing");   // a cut back (custom blend)
        rt.Step(Dt);
        ExpectNear(Seen(), {0, 0, 0});
    }
    EXPECT_EQ(switches.front(), std::make_pair(std::string("Near"), std::string("Side")));
}

TEST_F(StateDrivenCameraTest, ACustomPairUsesItsOwnTime) {
    rig->SetState("Game");
    TestSupport::StepFrames(rt, 60);
    // Without the designer's entry for this pair the default of one second would apply, and 15
    // frames would cover a quarter of the way. With 0.5 s they cover half: midway between (12, 0,
    // 0) and (0, 24, 0) is (6, 12, 0).
    rig->SetState("Bonus");   // Game -> Bonus: 0.5 s
    TestSupport::StepFrames(rt, 15);
    ExpectNear(Seen(), {6, 12, 0});
    TestSupport::StepFrames(rt, 15);
    EXPECT_FALSE(rig->IsBlending());
    ExpectNear(Seen(), {0, 24, 0});
}

TEST(CameraBlendTest, TheMostSpecificDesignerBlendWins) {
    // Leaves the style at its default, which must not be Cut if the last check of the test is to
    // hold.
    auto blend = [](const char* from, const char* to, float time) {
        CameraBlendDefinition b;
        b.from = from;
        b.to = to;
        b.time = time;
        return b;
    };
    // Each time doubles as the identity of its entry. The list runs from least to most specific,
    // so taking the first match would give 4 throughout. The cases fix the ranking: the exact
    // pair, then a named "from", then a named "to", then both wildcards.
    const std::vector<CameraBlendDefinition> custom = {blend("*", "*", 4), blend("*", "Bonus", 3), blend("Game", "*", 2),
                                                       blend("Game", "Bonus", 1)};
    const CameraBlendDefinition fallback = blend("*", "*", 9);
    struct Case {
        const char *from, *to;
        float time;
    } cases[] = {{"Game", "Bonus", 1}, {"Game", "Finish", 2}, {"Start", "Bonus", 3}, {"Start", "Finish", 4}};
    for (const auto& c : cases) EXPECT_EQ(FindCameraBlend(custom, c.from, c.to, fallback).time, c.time) << c.from << c.to;
    // With no designer blends at all the fallback is returned.
    EXPECT_EQ(FindCameraBlend({}, "Game", "Bonus", fallback).time, 9);
    // Cuts: the style, or a time that is not positive.
    CameraBlendDefinition cut = blend("a", "b", 1);
    cut.style = CameraBlendStyle::Cut;
    EXPECT_TRUE(cut.IsCut());
    EXPECT_TRUE(blend("a", "b", 0).IsCut());
    // Comparisons with NaN are false, so a test for time <= 0 would miss this case; the time has
    // to be required to be greater than zero.
    EXPECT_TRUE(blend("a", "b", std::nanf("")).IsCut());
    EXPECT_FALSE(blend("a", "b", 0.1f).IsCut());
}

TEST_F(StateDrivenCameraTest, ACutLandsAtOnceAndTheBlendIsFixedWhenTheSwitchIsMade) {
    struct Case {
        const char* what;
        CameraBlendStyle style;
        float time;
    } cases[] = {{"cut style", CameraBlendStyle::Cut, 1}, {"zero time", CameraBlendStyle::Linear, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rig->defaultBlendStyle = c.style;
        rig->defaultBlendTime = c.time;
        // The style and time are read during this call. If the rig read them in the next Step
        // instead, it would find the linear 0.5 s set below and start a blend.
        rig->SetState("Game");
        // Setting the blend time back right after the switch does not turn the cut into a blend.
        rig->defaultBlendStyle = CameraBlendStyle::Linear;
        rig->defaultBlendTime = 0.5f;
        rt.Step(Dt);
        EXPECT_FALSE(rig->IsBlending());
        ExpectNear(Seen(), {12, 0, 0});
        // The template's own cut to Preparing applies whatever the defaults are now, so the next
        // case starts from Near again.
        rig->SetState("Preparing");
        rt.Step(Dt);
    }
}

TEST_F(StateDrivenCameraTest, InterruptingABlendStartsFromTheBlendInProgress) {
    rig->SetState("Game");             // Near -> Side over 1 s
    TestSupport::StepFrames(rt, 24);   // 40 % of the way
    const Vector3 before = Seen();
    ExpectNear(before, {4.8f, 0, 0});
    rig->SetState("Bonus");            // -> High over 0.5 s, from the blend still under way
    // No Step has run since the switch, so the new blend must begin at exactly the pose last
    // shown, neither at Side nor at Near.
    EXPECT_EQ(rig->CurrentPose().position, before);

    float largestStep = glm::length(Seen() - before);
    Vector3 last = Seen();
    // These 15 frames are half of the 0.5 s blend to High. The interrupted blend keeps running
    // underneath, from 0.4 s to 0.65 s, so its x is 7.8 and the mix of the two lands at (3.9, 12,
    // 0).
    for (int i = 0; i < 15; ++i) {
        rt.Step(Dt);
        largestStep = std::max(largestStep, glm::length(Seen() - last));
        last = Seen();
    }
    // A quarter second on, the underlying Near -> Side blend is at 65 % and the new one at half way.
    ExpectNear(Seen(), Math::Lerp(Vector3(12 * 0.65f, 0, 0), Vector3(0, 24, 0), 0.5f));
    // Back to Side mid-way: once more no jump.
    rig->SetState("Game");
    // Only Game to Bonus has a time of its own. The way back uses the one-second default, which
    // these 60 frames just complete.
    for (int i = 0; i < 60; ++i) {
        rt.Step(Dt);
        largestStep = std::max(largestStep, glm::length(Seen() - last));
        last = Seen();
    }
    // The fastest leg covers about 25 units in half a second: under a unit a frame. A jump would be several.
    EXPECT_LT(largestStep, 1.0f);
    EXPECT_FALSE(rig->IsBlending());
    ExpectNear(Seen(), {12, 0, 0});
    // Each interruption counts as one switch: to Side, to High and back to Side.
    EXPECT_EQ(switches.size(), 3u);
}

TEST_F(StateDrivenCameraTest, BurstsOfSwitchesStayContinuousAndSettle) {
    // Each state is held for three frames, 0.05 s, while the blends take 0.5 s or 1 s. None of
    // them finishes during the burst, so each switch interrupts a blend that is itself built on
    // interrupted ones.
    const char* order[] = {"Game", "Bonus", "Game", "Bonus", "Game", "Bonus", "Game", "Bonus"};
    Vector3 last = Seen();
    float largestStep = 0;
    for (const char* state : order) {
        rig->SetState(state);
        for (int i = 0; i < 3; ++i) {
            rt.Step(Dt);
            largestStep = std::max(largestStep, glm::length(Seen() - last));
            last = Seen();
        }
    }
    EXPECT_LT(largestStep, 1.5f);
    // Two seconds are longer than any blend in the rig, so the chain must have run out and left
    // only the last state, Bonus, with its camera High.
    TestSupport::StepFrames(rt, 120);
    EXPECT_FALSE(rig->IsBlending());
    ExpectNear(Seen(), {0, 24, 0});
}

TEST_F(StateDrivenCameraTest, BlendsRunOnUnscaledTimeSoAPauseNeverFreezesThemHalfWay) {
    // With a scale of zero the scaled frame time is zero, and a blend that counted it would stay
    // at Near.
    Time::SetTimeScale(0.0f);
    rig->SetState("Game");
    TestSupport::StepFrames(rt, 30);
    ExpectNear(Seen(), {6, 0, 0});
    TestSupport::StepFrames(rt, 30);
    ExpectNear(Seen(), {12, 0, 0});
    // The scale is set through a static call and not on rt, so it is put back for whatever runs
    // next.
    Time::SetTimeScale(1.0f);
}

TEST_F(StateDrivenCameraTest, StatesResolveByBindingChildNameOrIndexAndBadOnesChangeNothing) {
    LogCapture log;
    EXPECT_FALSE(rig->SetState("Nowhere"));
    EXPECT_TRUE(log.Contains("no camera for state 'Nowhere'"));
    // The rig has three child cameras, so valid indices are 0 to 2; one past the end and a
    // negative one are both refused.
    EXPECT_FALSE(rig->SetState(7));
    EXPECT_FALSE(rig->SetState(-1));
    EXPECT_TRUE(log.Contains("no child camera at index 7"));
    // A refused switch must not be left pending either, so a frame is run before the state is
    // checked.
    rt.Step(Dt);
    EXPECT_EQ(rig->CurrentState(), "Preparing");
    EXPECT_TRUE(switches.empty());
    EXPECT_FALSE(rig->IsBlending());

    EXPECT_TRUE(rig->SetState(1));   // child order: Near, Side, High
    // Choosing by index still reports the state bound to that camera, not the child's name "Side".
    EXPECT_EQ(rig->CurrentState(), "Game");
    EXPECT_TRUE(rig->SetState("Game"));   // the same state again: nothing new
    EXPECT_TRUE(rig->SetState("High"));   // no binding of that name: the child camera called so
    EXPECT_EQ(rig->ActiveCamera(), &Cam("High"));
    // No Step runs between the calls and this check, so the event fires inside SetState. Asking
    // for "Game" a second time succeeded but added no entry.
    EXPECT_EQ(switches, (std::vector<std::pair<std::string, std::string>>{{"Near", "Side"}, {"Side", "High"}}));
    EXPECT_EQ(rig->ChildCameras(), (std::vector<VirtualCamera*>{&Cam("Near"), &Cam("Side"), &Cam("High")}));
}

TEST_F(StateDrivenCameraTest, ADestroyedCameraOrTargetIsHarmless) {
    // The camera being blended to goes half-way: the blend goes on to where it was last seen.
    rig->SetState("Game");
    // Half of the one-second blend is done when Side goes. After 15 more frames it stands at 0.75,
    // and 0.75 * 12 gives x = 9, so the end point must have been kept apart from the destroyed
    // object.
    TestSupport::StepFrames(rt, 30);
    Scene::Destroy(&Cam("Side").gameObject());
    TestSupport::StepFrames(rt, 15);
    ExpectNear(Seen(), {9, 0, 0});
    TestSupport::StepFrames(rt, 30);
    ExpectNear(Seen(), {12, 0, 0});
    EXPECT_EQ(rig->ActiveCamera(), nullptr);
    LogCapture log;
    EXPECT_FALSE(rig->SetState("Game"));   // its binding is gone
    EXPECT_TRUE(log.Contains("no camera for state 'Game'"));

    // The rig's own follow target, inherited by Near, goes while followed.
    Transform& target = rt.GetScene().CreateGameObject("Target").transform();
    // Near has no follow target of its own, so it takes over the rig's. With the target at the
    // origin it moves to z = -10, and with the target at 5 to z = -5, where it has to stay once
    // the target is destroyed.
    rig->follow = &target;
    rig->SetState("Preparing");
    rt.Step(Dt);
    ExpectNear(Seen(), {0, 0, -10});   // Near follows at its default offset
    target.SetPosition({0, 0, 5});
    rt.Step(Dt);
    Scene::Destroy(&target.gameObject());
    TestSupport::StepFrames(rt, 10);
    ExpectNear(Seen(), {0, 0, -5});
    EXPECT_TRUE(Finite(main.transform().Rotation()));

    // And the whole rig: the main camera stays put.
    Scene::Destroy(&rig->gameObject());
    // With no rig left to drive it, the main camera must keep its last pose and not jump back to a
    // default.
    TestSupport::StepFrames(rt, 3);
    ExpectNear(Seen(), {0, 0, -5});
}

TEST_F(StateDrivenCameraTest, ChildCamerasInheritTheRigsTargetsUnlessTheyHaveTheirOwn) {
    Transform& shared = rt.GetScene().CreateGameObject("Shared").transform();
    shared.SetPosition({0, 0, 100});
    Transform& own = rt.GetScene().CreateGameObject("Own").transform();
    own.SetPosition({50, 0, 0});
    rig->follow = &shared;
    rig->lookAt = &shared;
    // Only the follow target is replaced. Side still has no aim of its own, so the two targets are
    // inherited separately.
    Cam("Side").follow = &own;
    Cam("Side").followOffset = {0, 3, 0};
    rt.Step(Dt);
    ExpectNear(Cam("Near").transform().Position(), {0, 0, 90});
    ExpectNear(Cam("Near").transform().Forward(), {0, 0, 1});
    // Near is the camera in use and no state is changed here, so child cameras follow their
    // targets even while they are not shown.
    ExpectNear(Cam("Side").transform().Position(), {50, 3, 0});
    ExpectNear(Cam("Side").transform().Forward(), glm::normalize(Vector3(-50, -3, 100)));   // aims at the rig's target
    ExpectNear(Seen(), {0, 0, 90});
}

// The child with the highest priority is in the middle, so picking by child order, from either
// end, would give the wrong camera.
constexpr const char* PriorityRig = R"({
  "name": "Manual",
  "components": [{"type": "StateDrivenCamera", "selection": "Priority", "defaultBlendTime": 1, "defaultBlendStyle": "Linear"}],
  "children": [
    {"name": "A", "components": [{"type": "VirtualCamera", "priority": 10}]},
    {"name": "B", "transform": {"position": [10, 0, 0]}, "components": [{"type": "VirtualCamera", "priority": 30}]},
    {"name": "C", "transform": {"position": [0, 10, 0]}, "components": [{"type": "VirtualCamera", "priority": 20}]}]})";

TEST(StateDrivenCameraPriorityTest, TheHighestPriorityLiveChildWinsAndChangesBlend) {
    TestSupport::TempContent content;
    content.Write("templates/Manual.json", PriorityRig);
    Runtime rt;
    Camera& main = CameraTest::MakeMainCamera(rt);
    auto* rig = rt.GetScene().Instantiate("Manual").GetComponent<StateDrivenCamera>();
    auto cam = [&](const char* n) -> VirtualCamera& { return *rig->transform().Find(n)->gameObject().GetComponent<VirtualCamera>(); };
    rt.Step(Dt);
    EXPECT_EQ(rig->ActiveCamera(), &cam("B"));
    ExpectNear(main.transform().Position(), {10, 0, 0});

    cam("B").gameObject().SetActive(false);   // as the manual camera manager switches
    // Nobody calls SetState: the rig notices the inactive child during a step and starts the blend
    // itself. At 10 units a second along each axis a frame is worth about 0.17, which the
    // tolerance of 0.2 below covers.
    TestSupport::StepFrames(rt, 30);
    EXPECT_EQ(rig->ActiveCamera(), &cam("C"));
    EXPECT_TRUE(rig->IsBlending());
    ExpectNear(main.transform().Position(), {5, 5, 0}, 0.2f);   // about half-way (the switch was seen a frame in)
    // One frame more than the second half needs, to make up for the frame in which the change was
    // noticed.
    TestSupport::StepFrames(rt, 31);
    ExpectNear(main.transform().Position(), {0, 10, 0});

    cam("C").SetEnabled(false);
    rt.Step(Dt);
    EXPECT_EQ(rig->ActiveCamera(), &cam("A"));
    cam("A").SetEnabled(false);
    TestSupport::StepFrames(rt, 5);   // nothing live: the picture holds
    // With no candidate left the rig keeps its last choice, although that camera is disabled.
    EXPECT_EQ(rig->ActiveCamera(), &cam("A"));
    EXPECT_TRUE(Finite(main.transform().Position()));

    LogCapture log;
    // A child called A exists, so the refusal comes from the selection mode and not from an
    // unknown name.
    EXPECT_FALSE(rig->SetState("A"));
    EXPECT_TRUE(log.Contains("picks its camera by priority"));
}

// The rig's children change while it runs: a camera that joins it takes part from the next frame, one moved
// out of it drives on its own, and a destroyed one drops out.
TEST(StateDrivenCameraPriorityTest, CamerasThatJoinOrLeaveTheRigCountFromTheNextFrame) {
    TestSupport::TempContent content;
    content.Write("templates/Manual.json", PriorityRig);
    Runtime rt;
    CameraTest::MakeMainCamera(rt);
    auto* rig = rt.GetScene().Instantiate("Manual").GetComponent<StateDrivenCamera>();
    auto cam = [&](const char* n) -> VirtualCamera& { return *rig->transform().Find(n)->gameObject().GetComponent<VirtualCamera>(); };
    const CameraSystem& system = rt.Service<CameraSystem>();
    rt.Step(Dt);
    EXPECT_EQ(rig->ActiveCamera(), &cam("B"));

    GameObject& d = rt.GetScene().CreateGameObject("D", &rig->transform());
    VirtualCamera& joined = d.AddComponent<VirtualCamera>();
    // Priority 40 beats B's 30, so the newcomer is chosen in the first step after it joins.
    joined.priority = 40;
    rt.Step(Dt);
    EXPECT_EQ(rig->ActiveCamera(), &joined);
    EXPECT_EQ(system.DrivingRig(), rig);

    // Once detached, the camera competes with the whole rig for the main camera and no longer with
    // the rig's children.
    d.transform().SetParent(nullptr);
    rt.Step(Dt);
    EXPECT_EQ(rig->ActiveCamera(), &cam("B"));
    EXPECT_EQ(system.DrivingCamera(), &joined);   // free now, and above the rig's priority

    Scene::Destroy(&d);
    Scene::Destroy(&cam("B"));
    rt.Step(Dt);
    EXPECT_EQ(rig->ActiveCamera(), &cam("C"));
    // Destroying the free camera hands the main camera back to the rig, which has meanwhile fallen
    // back from B (30) to C (20).
    EXPECT_EQ(system.DrivingRig(), rig);
}

TEST(StateDrivenCameraContentTest, BadRigContentIsRefusedWithItsPath) {
    TestSupport::TempContent content;
    const std::string cams = R"(, "children": [{"name": "Cam", "components": [{"type": "VirtualCamera"}]}]})";
    const std::string bind = R"({"state": "Game", "camera": {"path": "Cam", "component": "VirtualCamera"}})";
    struct Case {
        // The fields are pasted into the rig component, and the error is the part of the message
        // that must appear, mostly led by the path of the offending entry. In the first case the
        // second binding is at fault, hence /states/1.
        std::string fields, error;
    } cases[] = {
        {R"("states": [)" + bind + "," + bind + "]", "/states/1: state 'Game' is bound twice"},
        {R"("states": [{"state": "Game"}])", "/states/0: state 'Game' has no camera"},
        {R"("states": [{"camera": {"path": "Cam", "component": "VirtualCamera"}}])", "/states/0: a state binding needs a state name"},
        {R"("states": [{"state": "Game", "cam": null}])", "/states/0/cam: unknown key 'cam'"},
        {R"("states": [{"state": "Game", "camera": {"path": "Nobody", "component": "VirtualCamera"}}])", "broken reference"},
        {R"("states": ["Game"])", "/states/0: expected {\"state\", \"camera\"}"},
        {R"("customBlends": [{"from": "Game", "time": 1}])", "/customBlends/0: a blend needs \"from\" and \"to\""},
        {R"("customBlends": [{"from": "Game", "to": "Bonus", "time": -1}])", "/customBlends/0: a blend time must not be negative"},
        {R"("customBlends": [{"from": "Game", "to": "Bonus", "style": "Wobble"}])", "/customBlends/0/style: unknown value 'Wobble'"},
        {R"("defaultBlendTime": -2)", "defaultBlendTime: a blend time must not be negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        content.Write("templates/BadRig.json",
                      R"({"name": "BadRig", "components": [{"type": "StateDrivenCamera", )" + c.fields + "}]" + cams);
        // Each case gets a new Runtime, so no scene is carried over from a load that failed
        // halfway.
        Runtime rt;
        try {
            rt.GetScene().Instantiate("BadRig");
            // Reached only when the content was accepted. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

}  // namespace

namespace {

TEST(StateDrivenCameraContentTest, ARigAuthoredAsATemplateLoadsEveryField) {
    TestSupport::TempContent content;
    content.Write("templates/Authored.json", R"({
      "name": "Authored",
      "components": [{"type": "StateDrivenCamera", "priority": 7, "initialState": "Game",
        "follow": {"path": "Target", "component": "Transform"}, "lookAt": {"path": "Target", "component": "Transform"},
        "defaultBlendTime": 0.75, "defaultBlendStyle": "EaseInOut",
        "states": [{"state": "Game", "camera": {"path": "Cam", "component": "VirtualCamera"}}],
        "customBlends": [{"from": "*", "to": "Game", "style": "Linear", "time": 2}]}],
      "children": [
        {"name": "Target", "transform": {"position": [0, 0, 30], "rotation": [0, 90, 0]}},
        {"name": "Cam", "components": [{"type": "VirtualCamera", "priority": 3,
          "followOffset": [0, 4, -8], "followOffsetSpace": "Target", "lookAtOffset": [0, 1, 0],
          "followDamping": 0.1, "lookAtDamping": 0.2, "fieldOfView": 50, "nearClipPlane": 0.5, "farClipPlane": 300}]}]})");
    Runtime rt;
    Camera& main = CameraTest::MakeMainCamera(rt);
    auto* rig = rt.GetScene().Instantiate("Authored").GetComponent<StateDrivenCamera>();
    auto* cam = rig->transform().Find("Cam")->gameObject().GetComponent<VirtualCamera>();
    Transform* target = rig->transform().Find("Target");
    EXPECT_EQ(rig->priority, 7);
    // The reference was written as a child path and has to resolve to the Transform of this rig's
    // own Target, as does the camera binding below.
    EXPECT_EQ(rig->follow.Get(), target);
    EXPECT_FLOAT_EQ(rig->defaultBlendTime, 0.75f);
    // Stops the test here if the list has the wrong size, because the next line indexes it.
    ASSERT_EQ(rig->customBlends.size(), 1u);
    EXPECT_EQ(rig->customBlends[0].style, CameraBlendStyle::Linear);
    EXPECT_EQ(rig->states[0].camera.Get(), cam);
    EXPECT_EQ(cam->priority, 3);
    EXPECT_EQ(cam->followOffsetSpace, FollowOffsetSpace::Target);
    EXPECT_FLOAT_EQ(cam->lookAtDamping, 0.2f);

    // The damping values have no effect yet, since a camera's first update lands directly on its
    // goal. The aim point is the target raised by lookAtOffset to (0, 1, 30); seen from (-8, 4,
    // 30) that is the direction (8, -3, 0).
    rt.Step(Dt);
    EXPECT_EQ(rig->CurrentState(), "Game");
    // The target faces +X, so its "behind" is -X: the inherited follow puts the camera at (-8, 4, 30).
    ExpectNear(main.transform().Position(), {-8, 4, 30});
    ExpectNear(main.transform().Forward(), glm::normalize(Vector3(8, -3, 0)));
    EXPECT_FLOAT_EQ(main.fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(main.nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(main.farClipPlane, 300.0f);
}

}  // namespace
