/*
 * Runs the state-driven and the manual camera manager on small JSON rigs written to temporary
 * content, and checks what the main camera shows, which events are raised and when. Each fixture
 * writes its template, instantiates it, calls Construct and steps one frame, so a test starts from
 * a settled Preparing picture. Tests then call the manager, step the runtime in sixtieths of a
 * second and compare positions, states and the rig's blend time. An event journal serves both
 * managers. The last tests cover refused content and the small helper types.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentError.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/services/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/camera/CameraTestSupport.hpp"
#include "engine/camera/StateDrivenCamera.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/presentation/camera/AspectRatioValues.hpp"
#include "framework/presentation/camera/DrivenCameraHelper.hpp"
#include "framework/presentation/camera/ManualCameraManager.hpp"
#include "framework/presentation/camera/StateDrivenCameraManager.hpp"
#include "support/TestContent.hpp"

using namespace OrvaneCore::Managers;
using CameraTest::ExpectNear;
using Engine::Vector3;
using State = OrvaneCore::Managers::OrvaneCameraState;

namespace {

constexpr float Dt = 1.0f / 60.0f;
// This comes to 0.025 s: one frame for the late resume and half a frame against rounding.
constexpr double FrameSlack = 1.5 / 60.0;   // a routine resumes in the first frame at or after its time

// Five free cameras at known places (no follow targets, so each stays where its transform is); states are
// found by child name. Game's aspect entries tell the shapes apart, aspect3 shares aspect1's ratio.
constexpr const char* TestRig = R"({
  "name": "TestRig",
  "components": [
    {"type": "StateDrivenCameraManager", "aspectRatioValuesMap": {"keys": ["Game", "Start"], "values": [
      {"aspect1": {"ratio": 0.5, "position": [0, 10, -12]}, "aspect2": {"ratio": 0.47368422, "position": [0, 11, -13]},
       "aspect3": {"ratio": 0.5, "position": [0, 99, -99]}, "aspect4": {"ratio": 0.75, "position": [0, 8, -9]}},
      {"aspect1": {"ratio": 0.5, "position": [1, 2, 3]}}]}},
    {"type": "StateDrivenCamera", "defaultBlendTime": 1, "defaultBlendStyle": "Linear",
     "customBlends": [{"from": "Game", "to": "Bonus", "style": "Linear", "time": 0.5}]}],
  "children": [
    {"name": "Preparing", "components": [{"type": "VirtualCamera"}]},
    {"name": "Start", "transform": {"position": [0, 0, 6]}, "components": [{"type": "VirtualCamera"}]},
    {"name": "Game", "transform": {"position": [12, 0, 0]}, "components": [{"type": "VirtualCamera"}]},
    {"name": "BeforeBonus", "transform": {"position": [0, 6, 0]}, "components": [{"type": "VirtualCamera"}]},
    {"name": "Bonus", "transform": {"position": [0, 24, 0]}, "components": [{"type": "VirtualCamera"}]}]})";

// Records the six camera events of a manager, with the time since `start`.
template <class Manager>
class EventJournal {
public:
    // Subscribes to all six events under short names, so an expected sequence can be written as a
    // plain list of strings. It is a template so that both manager types can use it.
    explicit EventJournal(Manager& m) {
        Watch(m.OnCameraAtNewFollowTarget, "NewFollow", m);
        Watch(m.OnCameraAtOldFollowTarget, "OldFollow", m);
        Watch(m.OnCameraAtNewAimTarget, "NewAim", m);
        Watch(m.OnCameraAtOldAimTarget, "OldAim", m);
        Watch(m.OnCameraAtNewState, "NewState", m);
        Watch(m.OnCameraAtOldState, "OldState", m);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.name);
        return out;
    }
    // The time counts from the journal's creation. The state is read while the event is being
    // raised, which shows whether the manager had already switched by then.
    struct Entry {
        std::string name;
        double time;
        State state;   // the manager's state when the event was raised
    };
    std::vector<Entry> entries;
    // Taken when the journal is constructed, so a test that checks times must create the journal
    // in the same frame as the operation it measures.
    double start = Engine::Time::CurrentTime();

private:
    // The handler captures this journal and the manager by address, so a journal must not be
    // copied or moved after construction, and the manager must outlive it.
    void Watch(typename Manager::CameraEvent& event, const char* name, Manager& m) {
        _connections += event.Add([this, name, &m](CameraManagerBase& sender) {
            EXPECT_EQ(&sender, &m);
            entries.push_back({name, Engine::Time::CurrentTime() - start, m.CurrentState()});
        });
    }
    // Declared after the entries, so it is destroyed before the list that the handlers write to.
    Engine::ConnectionList _connections;
};

class StateDrivenCameraManagerTest : public ::testing::Test {
protected:
    // The template must be on disk before Instantiate, and Construct must run before the rig is
    // asked for. The singletons are cleared here and in TearDown, so no manager is carried over
    // from one test to another.
    void SetUp() override {
        Singleton::ResetAll();
        content.Write("templates/TestRig.json", TestRig);
        manager = rt.GetScene().Instantiate("TestRig").GetComponent<StateDrivenCameraManager>();
        ASSERT_NE(manager, nullptr);
        manager->Construct();
        rig = manager->StateDriven();
        ASSERT_NE(rig, nullptr);
        rt.Step(Dt);   // Preparing cuts in
    }
    void TearDown() override { Singleton::ResetAll(); }

    // Nothing is checked on the way, so the name must be that of a direct child that still exists
    // and carries a VirtualCamera.
    Engine::VirtualCamera& Cam(const char* name) const {
        return *manager->transform().Find(name)->gameObject().GetComponent<Engine::VirtualCamera>();
    }
    // The main camera's position is the picture as shown, blends included, unlike the position of
    // any one virtual camera.
    Vector3 Seen() const { return main.transform().Position(); }
    Engine::Transform& MakeTarget(const char* name, const Vector3& at) {
        Engine::Transform& t = rt.GetScene().CreateGameObject(name).transform();
        t.SetPosition(at);
        return t;
    }
    // Cuts to `state` so that a case starts from a still picture.
    void CutTo(State state) {
        // The blend time stays at 0 afterwards. A test that wants a blend must set the time again
        // after calling this.
        manager->ChangeEaseInOutTime(0);
        manager->ChangeCameraState(state);
        rt.Step(Dt);
    }

    CameraTest::PortraitScreen screen;
    TestSupport::TempContent content;
    Engine::Runtime rt;
    // Member initialisers run before SetUp, so the scene already has a main camera when the
    // manager is constructed.
    Engine::Camera& main = CameraTest::MakeMainCamera(rt);
    StateDrivenCameraManager* manager = nullptr;
    Engine::StateDrivenCamera* rig = nullptr;
};

// State values 0 to 4 double as indices into the camera list, so the rig's children must stand in
// the order of the enum. The loop checks the list and the lookup by state against the same five
// names.
TEST_F(StateDrivenCameraManagerTest, StartsInPreparingWithTheRigsCamerasInStateOrder) {
    EXPECT_EQ(manager->CurrentState(), State::Preparing);
    EXPECT_EQ(rig->CurrentState(), "Preparing");
    EXPECT_EQ(manager->MainCamera(), &main);
    EXPECT_EQ(Singleton::Get<StateDrivenCameraManager>().Get(), manager);
    const char* names[] = {"Preparing", "Start", "Game", "BeforeBonus", "Bonus"};
    ASSERT_EQ(manager->VirtualCameraList().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(manager->VirtualCameraList()[i].Get(), &Cam(names[i]));
        EXPECT_EQ(manager->GetCameraByState(static_cast<State>(i)), &Cam(names[i]));
    }
    EXPECT_EQ(manager->GetCameraByState(), &Cam("Preparing"));   // the current state's
    ExpectNear(Seen(), {0, 0, 0});
}

TEST_F(StateDrivenCameraManagerTest, AStateSwitchBlendsToTheStatesCameraOverTheRigsBlendTime) {
    // Blends are linear, so at half the time the picture is at the midpoint. The default 1 s is
    // half over after 30 frames and 0.4 s after 12. Game to Bonus uses the rig's own 0.5 s entry,
    // so 15 frames are enough although the default is set to 1 s.
    struct Case {
        const char* what;
        State from, to;
        float blendTime;
        int halfFrames;   // frames to half-way
    } cases[] = {
        {"the default blend", State::Preparing, State::Game, 1.0f, 30},
        {"the rig's own blend for Game -> Bonus", State::Game, State::Bonus, 1.0f, 15},
        {"a shorter default blend", State::Bonus, State::Start, 0.4f, 12},
        {"a cut", State::Start, State::Preparing, 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CutTo(c.from);
        const Vector3 from = Seen();
        // The state's name is also the child's name, which is how the expected camera is found
        // without a second table.
        ExpectNear(from, Cam(Engine::EnumToString(c.from)).transform().Position());
        manager->ChangeEaseInOutTime(c.blendTime);
        manager->ChangeCameraState(c.to);
        EXPECT_EQ(manager->CurrentState(), c.to);
        EXPECT_EQ(rig->CurrentState(), Engine::EnumToString(c.to));
        const Vector3 to = manager->GetCameraByState(c.to)->transform().Position();
        if (c.halfFrames > 0) {
            TestSupport::StepFrames(rt, c.halfFrames);
            EXPECT_TRUE(rig->IsBlending());
            // In the first case the cameras stand at (0, 0, 0) and (12, 0, 0), so after 30 of 60
            // frames the picture must be at (6, 0, 0).
            ExpectNear(Seen(), (from + to) * 0.5f);
            TestSupport::StepFrames(rt, c.halfFrames);
        } else {
            // A cut has no half-way point, but one frame is still needed before the main camera
            // takes the new place.
            rt.Step(Dt);
        }
        EXPECT_FALSE(rig->IsBlending());
        ExpectNear(Seen(), to);
        EXPECT_EQ(rig->ActiveCamera(), manager->GetCameraByState(c.to));
    }
}

// The manager and the rig may disagree here: the manager stores the state it was asked for, while
// the rig stays on the last camera it could show.
TEST_F(StateDrivenCameraManagerTest, StatesWithoutACameraChangeNoPicture) {
    Engine::Transform& target = MakeTarget("Target", {1, 2, 3});
    // Two named states without a child camera, then one value beyond the list and one below zero,
    // so the lookup has to check both ends before it uses the state as an index.
    for (State missing : {State::Finish, State::Special3, static_cast<State>(42), static_cast<State>(-1)}) {
        SCOPED_TRACE(static_cast<int>(missing));
        EXPECT_EQ(manager->GetCameraByState(missing), nullptr);
        manager->ChangeCameraFollow(missing, &target);
        manager->ChangeCameraLookAt(missing, &target);
        // The capture opens after the follow and aim calls, so the message checked below can only
        // come from the state change.
        Engine::LogCapture log;
        manager->ChangeCameraState(missing);
        EXPECT_TRUE(log.Contains("no camera for state")) << "the rig reports what it could not show";
        EXPECT_EQ(manager->CurrentState(), missing);
        manager->UpdateCameraFollowOffsetForAspectRatio();
        rt.Step(Dt);
        EXPECT_EQ(rig->CurrentState(), "Preparing");
        ExpectNear(Seen(), {0, 0, 0});
        // Without an argument the lookup uses the manager's current state, which is now the
        // missing one.
        EXPECT_EQ(manager->GetCameraByState(), nullptr);
    }
    // A camera destroyed after start-up reads as none.
    Engine::Scene::Destroy(&Cam("Bonus").gameObject());
    EXPECT_EQ(manager->GetCameraByState(State::Bonus), nullptr);
    manager->ChangeCameraFollow(State::Bonus, &target);
    manager->ChangeCameraState(State::Bonus);
    // Several frames are stepped, so a reference to the destroyed camera would have a chance to
    // show in the picture.
    TestSupport::StepFrames(rt, 3);
    ExpectNear(Seen(), {0, 0, 0});
}

TEST_F(StateDrivenCameraManagerTest, TheStatesCameraFollowsAndAimsAtItsTargetsAndHoldsWhenTheyAreGone) {
    Engine::Transform& runner = MakeTarget("Runner", {0, 0, 50});
    manager->ChangeCameraFollow(State::Game, &runner);
    manager->ChangeCameraLookAt(State::Game, &runner);
    Cam("Game").followOffset = {0, 10, -12};
    CutTo(State::Game);
    // The runner at (0, 0, 50) plus the offset (0, 10, -12) gives (0, 10, 38). Looking from there
    // to the runner gives the direction (0, -10, 12) checked next.
    ExpectNear(Seen(), {0, 10, 38});
    ExpectNear(main.transform().Forward(), glm::normalize(Vector3(0, -10, 12)));
    runner.SetPosition({2, 0, 60});
    rt.Step(Dt);
    ExpectNear(Seen(), {2, 10, 48});

    // With the target gone the camera keeps its last place, 10 up and 12 behind where the runner
    // was. The rotation is checked for finite numbers because aiming at nothing could otherwise
    // give a broken one.
    Engine::Scene::Destroy(&runner.gameObject());
    TestSupport::StepFrames(rt, 5);
    ExpectNear(Seen(), {2, 10, 48});
    EXPECT_TRUE(CameraTest::Finite(main.transform().Rotation()));
    // Clearing the target hands the camera back to the rig's own (none here).
    manager->ChangeCameraFollow(State::Game, nullptr);
    EXPECT_TRUE(Cam("Game").follow.IsEmpty());
}

TEST_F(StateDrivenCameraManagerTest, AForcedStateCutsAndPutsItsCameraOnTheTarget) {
    Engine::Transform& target = MakeTarget("Target", {5, 0, 20});
    target.SetEulerAngles({0, 90, 0});
    Cam("Bonus").followOffset = {0, 3, -4};
    // Without the saved offset the camera lands on the target and takes its rotation. With it, (5,
    // 0, 20) plus (0, 3, -4) gives (5, 3, 16) and the camera keeps its own rotation. The offset is
    // added along the world axes, so the target's 90 degree turn does not swing it.
    struct Case {
        bool saveOffset;
        State state;
        Vector3 position;
        bool targetsRotation;
    } cases[] = {{false, State::Game, {5, 0, 20}, true}, {true, State::Bonus, {5, 3, 16}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saveOffset);
        CutTo(State::Preparing);
        // CutTo left the blend time at 0. Setting it to 1 makes the later check for 0 prove that
        // the forced change cleared it.
        manager->ChangeEaseInOutTime(1);
        const Engine::Quaternion before = manager->GetCameraByState(c.state)->transform().Rotation();
        manager->ChangeForcedCameraState(c.state, &target, c.saveOffset);
        Engine::Transform& cam = manager->GetCameraByState(c.state)->transform();
        ExpectNear(cam.Position(), c.position);
        const Engine::Quaternion expected = c.targetsRotation ? target.Rotation() : before;
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::fabs(glm::dot(cam.Rotation(), expected)), 1.0f, 1e-4f);
        EXPECT_EQ(manager->CurrentState(), c.state);
        EXPECT_EQ(rig->defaultBlendTime, 0.0f);
        rt.Step(Dt);
        EXPECT_FALSE(rig->IsBlending()) << "a forced state cuts";
        ExpectNear(Seen(), c.position);
    }

    // Without a target of its own it takes the rig's follow target; without one at all it only cuts.
    CutTo(State::Preparing);
    // The fallback order is the target passed in, then the rig's follow target, then none. In the
    // last case a message is logged and the rig still switches to the state.
    rig->follow = &target;
    manager->ChangeForcedCameraState(State::Game, nullptr, false);
    ExpectNear(Cam("Game").transform().Position(), {5, 0, 20});
    rig->follow = nullptr;
    Engine::LogCapture log;
    manager->ChangeForcedCameraState(State::Start, nullptr, true);
    EXPECT_TRUE(log.Contains("no target to put the Start camera on"));
    EXPECT_EQ(rig->CurrentState(), "Start");
}

// The form with only a state takes its target from the rig's follow. Unlike the form with a
// target, it leaves the manager's own state as it was, so the two states differ on purpose after
// this call.
TEST_F(StateDrivenCameraManagerTest, TheWarpingFormSwitchesTheRigButKeepsTheManagersState) {
    Engine::Transform& target = MakeTarget("Target", {7, 1, 30});
    rig->follow = &target;
    manager->ChangeForcedCameraState(State::Bonus);
    EXPECT_EQ(manager->CurrentState(), State::Preparing);
    EXPECT_EQ(rig->CurrentState(), "Bonus");
    EXPECT_EQ(rig->defaultBlendTime, 0.0f);
    ExpectNear(Cam("Bonus").transform().Position(), {7, 1, 30});
    rt.Step(Dt);
    EXPECT_FALSE(rig->IsBlending());
    EXPECT_EQ(rig->ActiveCamera(), &Cam("Bonus"));
}

TEST_F(StateDrivenCameraManagerTest, ADetourBlendsAwayWaitsBlendsBackAndRestoresTheBlendTime) {
    using Names = std::vector<std::string>;
    // The two kinds raise their events in a different order: a follow detour reports the target
    // before the state, an aim detour the state before the target. The same holds on the way back.
    struct Case {
        const char* what;
        bool aim;
        Names events;
    } cases[] = {
        {"follow", false, {"NewFollow", "NewState", "OldFollow", "OldState"}},
        {"aim", true, {"NewState", "NewAim", "OldState", "OldAim"}},
    };
    Engine::Transform& target = MakeTarget("Target", {0, 0, 40});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left its target on this camera. Clearing both slots lets the checks
        // below show that a detour sets one slot and leaves the other empty.
        Cam("Preparing").follow = nullptr;
        Cam("Preparing").lookAt = nullptr;
        CutTo(State::Preparing);
        manager->ChangeEaseInOutTime(1.0f);
        EventJournal journal(*manager);
        if (c.aim) manager->ChangeCameraAimForAWhile(State::Game, &target, 1.0f, 0.5f, State::Start);
        else manager->ChangeCameraFollowForAWhile(State::Game, &target, 1.0f, 0.5f, State::Start);

        // The camera of the state left behind gets the target.
        EXPECT_EQ((c.aim ? Cam("Preparing").lookAt : Cam("Preparing").follow).Get(), &target);
        EXPECT_TRUE((c.aim ? Cam("Preparing").follow : Cam("Preparing").lookAt).IsEmpty());
        // The detour's own blend time replaces the 1 s set above while it runs; the old value is
        // expected back at the end.
        EXPECT_EQ(rig->defaultBlendTime, 0.5f);
        EXPECT_EQ(manager->CurrentState(), State::Game);
        // Fifteen frames are 0.25 s, the middle of the 0.5 s blend.
        TestSupport::StepFrames(rt, 15);
        EXPECT_TRUE(rig->IsBlending());

        // Together with the 15 frames above this is 2.75 s, well past the 2 s that the detour
        // takes.
        TestSupport::StepFrames(rt, 150);
        EXPECT_EQ(journal.Names(), c.events);
        ASSERT_EQ(journal.entries.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            // The first pair comes when the blend away ends, at 0.5 s. The second comes after the
            // 1 s stay and the blend back: 0.5 + 1 + 0.5 = 2 s.
            EXPECT_NEAR(journal.entries[i].time, i < 2 ? 0.5 : 2.0, FrameSlack) << journal.entries[i].name;
            // The closing events already see Start, because the manager switches before the blend
            // back begins, not after it.
            EXPECT_EQ(journal.entries[i].state, i < 2 ? State::Game : State::Start);
        }
        EXPECT_EQ(rig->CurrentState(), "Start");
        ExpectNear(Seen(), {0, 0, 6});
        EXPECT_EQ(rig->defaultBlendTime, 1.0f) << "restored";
        // A finished detour must leave no routine behind in the scene.
        EXPECT_EQ(rt.GetScene().RunningRoutineCount(), 0u);
    }
}

TEST_F(StateDrivenCameraManagerTest, ANewerDetourCancelsTheOlderOneWhichNeverClosesOrRestores) {
    Engine::Transform& target = MakeTarget("Target", {0, 0, 40});
    EventJournal journal(*manager);
    manager->ChangeCameraFollowForAWhile(State::Game, &target, 1.0f, 0.25f, State::Preparing);
    // Six frames are 0.1 s, before the older detour's 0.25 s blend is over, so it has raised
    // nothing yet when it is replaced.
    TestSupport::StepFrames(rt, 6);
    manager->ChangeCameraAimForAWhile(State::Bonus, &target, 0.5f, 0.5f, State::Start);
    TestSupport::StepFrames(rt, 180);
    // Only the newer detour's four events appear. The older one would have added NewFollow and
    // OldFollow, and would have gone back to Preparing.
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"NewState", "NewAim", "OldState", "OldAim"}));
    EXPECT_EQ(manager->CurrentState(), State::Start);
    // The newer one remembered the older one's time; the rig's own 1 s is never seen again.
    EXPECT_EQ(rig->defaultBlendTime, 0.25f);
}

TEST_F(StateDrivenCameraManagerTest, ADetourStartedFromAnEventOfAnotherCancelsItThere) {
    Engine::Transform& target = MakeTarget("Target", {0, 0, 40});
    EventJournal journal(*manager);
    bool restarted = false;
    Engine::Connection c = manager->OnCameraAtNewFollowTarget.Add([&](CameraManagerBase&) {
        // The exchange returns the old value, so the first event starts the second detour and
        // every later one returns here. Without this guard the second detour's own NewFollow would
        // start yet another.
        if (std::exchange(restarted, true)) return;
        manager->ChangeCameraFollowForAWhile(State::Bonus, &target, 0.25f, 0.5f, State::Game);
    });
    manager->ChangeCameraFollowForAWhile(State::Game, &target, 1.0f, 0.5f, State::Preparing);
    TestSupport::StepFrames(rt, 180);
    // The older detour is cancelled between its first event and its NewState, so NewFollow appears
    // twice and NewState once. The second NewFollow is due at 0.5 + 0.5 = 1 s, one blend of each
    // detour.
    const std::vector<std::string> expected = {"NewFollow", "NewFollow", "NewState", "OldFollow", "OldState"};
    ASSERT_EQ(journal.Names(), expected);
    EXPECT_NEAR(journal.entries[1].time, 1.0, FrameSlack);
    EXPECT_EQ(journal.entries[2].state, State::Bonus);
    EXPECT_EQ(manager->CurrentState(), State::Game);
}

TEST_F(StateDrivenCameraManagerTest, AStateInTimeRunsItsTimelineAndLeavesTheBlendTime) {
    struct Case {
        const char* what;
        bool setSecond;
        bool destroySecond;
    } cases[] = {{"retargeted", true, false}, {"kept", false, false}, {"second target destroyed", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CutTo(State::Preparing);
        manager->ChangeEaseInOutTime(1.0f);
        Engine::Transform& first = MakeTarget("First", {0, 0, 30});
        Engine::Transform* second = &MakeTarget("Second", {0, 0, 60});
        EventJournal journal(*manager);
        Engine::LogCapture log;
        // The camera being left gets the first target at once, for both following and aiming, and
        // the blend time changes at once too. The state itself waits for the 0.25 s delay.
        manager->ChangeCameraStateInTime(State::Game, State::Bonus, 1.0f, &first, 0.5f, 0.25f, c.setSecond, second);
        EXPECT_EQ(Cam("Preparing").follow.Get(), &first);
        EXPECT_EQ(Cam("Preparing").lookAt.Get(), &first);
        EXPECT_EQ(rig->defaultBlendTime, 0.5f);
        EXPECT_EQ(manager->CurrentState(), State::Preparing);
        // Twelve frames are 0.2 s, just short of the 0.25 s delay. The four after them bring it to
        // about 0.27 s, so the switch must fall in between.
        TestSupport::StepFrames(rt, 12);
        EXPECT_EQ(manager->CurrentState(), State::Preparing);
        TestSupport::StepFrames(rt, 4);
        EXPECT_EQ(manager->CurrentState(), State::Game);
        // Destroyed after the switch to Game but before the timeline comes to use it, so the
        // routine has to check that the target is still alive at that later moment.
        if (c.destroySecond) Engine::Scene::Destroy(&second->gameObject());

        TestSupport::StepFrames(rt, 200);
        ASSERT_EQ(journal.Names(), (std::vector<std::string>{"NewState", "OldState"}));
        // The 0.25 s delay and the 0.5 s blend put the first event at 0.75 s. The 200 frames
        // stepped above also cover the second one.
        EXPECT_NEAR(journal.entries[0].time, 0.75, FrameSlack);
        EXPECT_EQ(journal.entries[0].state, State::Game);
        EXPECT_NEAR(journal.entries[1].time, 2.75, FrameSlack);
        EXPECT_EQ(journal.entries[1].state, State::Bonus);
        // The second target is used only when it was asked for and is still alive. Otherwise the
        // camera keeps the first, and only the destroyed case is logged.
        const Engine::Transform* expected = c.setSecond && !c.destroySecond ? second : &first;
        EXPECT_EQ(Cam("Preparing").follow.Get(), expected);
        EXPECT_EQ(Cam("Preparing").lookAt.Get(), expected);
        EXPECT_EQ(log.Contains("the second target was destroyed"), c.destroySecond);
        EXPECT_EQ(rig->defaultBlendTime, 0.5f) << "not restored";
        // Each round makes new targets with the same names, so the old ones are unhooked and
        // destroyed first. The second target is already gone in the last case and must not be
        // destroyed twice.
        Cam("Preparing").follow = nullptr;
        Cam("Preparing").lookAt = nullptr;
        Engine::Scene::Destroy(&first.gameObject());
        if (!c.destroySecond) Engine::Scene::Destroy(&second->gameObject());
    }
}

// Timelines of this kind do not cancel each other, so two at once give four events. A detour does
// cancel them: after it starts, only its own four events are seen.
TEST_F(StateDrivenCameraManagerTest, AStateInTimeKeepsRunningWhenOthersStartAndADetourStopsIt) {
    Engine::Transform& target = MakeTarget("Target", {0, 0, 30});
    EventJournal journal(*manager);
    manager->ChangeCameraStateInTime(State::Game, State::Bonus, 0.5f, &target, 0.25f, 0.0f, false, nullptr);
    manager->ChangeCameraStateInTime(State::Start, State::Game, 0.5f, &target, 0.25f, 0.0f, false, nullptr);
    TestSupport::StepFrames(rt, 120);
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"NewState", "NewState", "OldState", "OldState"}));

    // Only the entries are cleared and the journal's start time stays as it was, which is enough
    // because this test compares names and not times.
    journal.entries.clear();
    manager->ChangeCameraStateInTime(State::Game, State::Bonus, 0.5f, &target, 0.25f, 0.0f, false, nullptr);
    manager->ChangeCameraFollowForAWhile(State::Start, &target, 0.25f, 0.25f, State::Preparing);
    TestSupport::StepFrames(rt, 120);
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"NewFollow", "NewState", "OldFollow", "OldState"}));
}

// A stay that is not a number and a negative blend both count as zero. All four events must
// therefore come within five frames, and the rig gets its own 1 s back. An infinite blend time is
// stored as 0 as well.
TEST_F(StateDrivenCameraManagerTest, BadTimesNeitherHangNorUnsettleTheRig) {
    Engine::Transform& target = MakeTarget("Target", {0, 0, 30});
    EventJournal journal(*manager);
    const float nan = std::nanf("");
    manager->ChangeCameraFollowForAWhile(State::Game, &target, nan, -3.0f, State::Start);
    EXPECT_EQ(rig->defaultBlendTime, 0.0f);
    TestSupport::StepFrames(rt, 5);
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"NewFollow", "NewState", "OldFollow", "OldState"}));
    EXPECT_EQ(rig->defaultBlendTime, 1.0f);
    manager->ChangeEaseInOutTime(INFINITY);
    EXPECT_EQ(rig->defaultBlendTime, 0.0f);
}

TEST_F(StateDrivenCameraManagerTest, FollowOffsetsFollowTheScreensShape) {
    Engine::Transform& runner = MakeTarget("Runner", {0, 0, 100});
    manager->ChangeCameraFollow(State::Game, &runner);
    // The shape is width divided by height, and the nearest ratio wins. 540 by 960 is 0.5625,
    // which is 0.0625 from 0.5 but about 0.089 from 0.474. 1080 by 2340 is about 0.46 and picks
    // 0.474, and a square picks 0.75. Start defines only aspect1, so any other pick gives it the
    // default position of zero.
    struct Case {
        int width, height;
        Vector3 gameOffset;
        Vector3 startPosition;   // Start is not followed: its entry is a world position
    } cases[] = {
        {540, 960, {0, 10, -12}, {1, 2, 3}},     // 0.5625: aspect1 and aspect3 tie, aspect1 wins
        {1080, 1920, {0, 10, -12}, {1, 2, 3}},   // the same shape at another size
        {1080, 1080, {0, 8, -9}, {0, 0, 0}},     // square: aspect4 (Start's is left at its default)
        {1080, 2340, {0, 11, -13}, {0, 0, 0}},   // 9:19.5 picks 9:19
        {540, 1080, {0, 10, -12}, {1, 2, 3}},    // exactly 0.5: aspect1, never aspect3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Engine::Screen::SetSize(c.width, c.height);
        CutTo(State::Preparing);
        // Sets the manager's state and places the camera, but does not switch the rig. The checks
        // below rely on the picture staying on Preparing until CutTo.
        manager->ChangeCameraStateWithAutoAspectRatio(State::Game);
        EXPECT_EQ(manager->CurrentState(), State::Game);
        ExpectNear(Cam("Game").followOffset, c.gameOffset);
        // Not shown until a later state change.
        rt.Step(Dt);
        EXPECT_EQ(rig->CurrentState(), "Preparing");
        ExpectNear(Seen(), {0, 0, 0});
        CutTo(State::Game);
        // The Game camera follows the runner at (0, 0, 100), so its entry is added to that place:
        // (0, 10, -12) gives (0, 10, 88).
        ExpectNear(Seen(), Vector3(0, 0, 100) + c.gameOffset);

        manager->ChangeCameraStateWithAutoAspectRatio(State::Start);
        ExpectNear(Cam("Start").transform().Position(), c.startPosition);
    }
}

TEST_F(StateDrivenCameraManagerTest, AStateWithoutAspectValuesIsReportedAndLeftAlone) {
    Engine::LogCapture log;
    // The map has entries for Game and Start only, so Bonus is reported and its camera keeps the
    // place from the template.
    manager->ChangeCameraStateWithAutoAspectRatio(State::Bonus);
    EXPECT_TRUE(log.Contains("Cannot find Bonus camera aspect ratio"));
    ExpectNear(Cam("Bonus").transform().Position(), {0, 24, 0});
    // Values for a state that has no camera move nothing.
    manager->aspectRatioValuesMap.Set(State::Special3, AspectRatioValues{});
    log.Clear();
    manager->ChangeCameraStateWithAutoAspectRatio(State::Special3);
    // Here the values exist and the camera does not, which is passed over without any message,
    // unlike the missing values above.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(StateDrivenCameraManagerTest, EachRaisingOperationRaisesItsOwnEventWithTheManagerAsSender) {
    using Fire = void (*)(StateDrivenCameraManager&);
    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no wrapper type.
    struct Case {
        Fire fire;
        const char* event;
    } cases[] = {{[](StateDrivenCameraManager& m) { m.FireOnCameraAtNewFollowTarget(); }, "NewFollow"},
                 {[](StateDrivenCameraManager& m) { m.FireOnCameraAtOldFollowTarget(); }, "OldFollow"},
                 {[](StateDrivenCameraManager& m) { m.FireOnCameraAtNewAimTarget(); }, "NewAim"},
                 {[](StateDrivenCameraManager& m) { m.FireOnCameraAtOldAimTarget(); }, "OldAim"},
                 {[](StateDrivenCameraManager& m) { m.FireOnCameraNewState(); }, "NewState"},
                 {[](StateDrivenCameraManager& m) { m.FireOnCameraOldState(); }, "OldState"}};
    for (const auto& c : cases) {
        c.fire(*manager);   // nobody listens yet: nothing happens
        EventJournal journal(*manager);
        c.fire(*manager);
        // The whole list is compared, so an operation that raised a second event as well would
        // fail here.
        EXPECT_EQ(journal.Names(), std::vector<std::string>{c.event});
    }
}

// The manager's own object need not carry the rig: the shipped template nests the rig under it.
constexpr const char* NestedRig = R"({
  "name": "Nested",
  "components": [{"type": "StateDrivenCameraManager"}],
  "children": [{"name": "Rig", "components": [{"type": "StateDrivenCamera"}], "children": [
    {"name": "Preparing", "components": [{"type": "VirtualCamera"}]},
    {"name": "Start", "transform": {"position": [0, 0, 6]}, "components": [{"type": "VirtualCamera"}]}]}]})";

// Takes away first the main camera and then the rig. Every operation must still return, and the
// manager's own state and events must carry on without them.
TEST(StateDrivenCameraManagerRigTest, AGoneRigOrMainCameraLeavesEveryOperationHarmless) {
    Singleton::ResetAll();
    TestSupport::TempContent content;
    content.Write("templates/Nested.json", NestedRig);
    Engine::Runtime rt;
    Engine::LogCapture log;
    auto* manager = rt.GetScene().Instantiate("Nested").GetComponent<StateDrivenCameraManager>();
    // No main camera has been made at this point, so Construct logs that and carries on. The
    // camera is looked up again when it is asked for, as the checks below show.
    manager->Construct();
    EXPECT_TRUE(log.Contains("the scene has no main camera yet"));
    ASSERT_NE(manager->StateDriven(), nullptr);
    EXPECT_EQ(manager->VirtualCameraList().size(), 2u);
    EXPECT_EQ(manager->MainCamera(), nullptr);

    // A main camera made later is found when asked for; a destroyed one is replaced by the next.
    Engine::Camera& late = CameraTest::MakeMainCamera(rt, "Late");
    EXPECT_EQ(manager->MainCamera(), &late);
    Engine::Scene::Destroy(&late.gameObject());
    Engine::Camera& later = CameraTest::MakeMainCamera(rt, "Later");
    EXPECT_EQ(manager->MainCamera(), &later);

    // Destroys the nested rig with its cameras while the manager's own object stays alive.
    Engine::Scene::Destroy(&manager->transform().Find("Rig")->gameObject());
    rt.Step(Dt);
    Engine::Transform& target = rt.GetScene().CreateGameObject("Target").transform();
    EXPECT_EQ(manager->StateDriven(), nullptr);
    EXPECT_EQ(manager->GetCameraByState(State::Start), nullptr);
    manager->ChangeCameraState(State::Start);
    manager->ChangeEaseInOutTime(2);
    manager->ChangeCameraFollow(State::Start, &target);
    manager->ChangeCameraLookAt(State::Start, &target);
    manager->ChangeForcedCameraState(State::Start, &target, true);
    manager->ChangeForcedCameraState(State::Start);
    manager->ChangeCameraStateWithAutoAspectRatio(State::Start);
    EventJournal journal(*manager);
    // A detour is timed by its own durations and not by the rig, so its events still come in
    // order. It takes 0.1 + 0.1 + 0.1 = 0.3 s, and 30 frames are 0.5 s.
    manager->ChangeCameraAimForAWhile(State::Start, &target, 0.1f, 0.1f, State::Preparing);
    TestSupport::StepFrames(rt, 30);
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"NewState", "NewAim", "OldState", "OldAim"}));
    EXPECT_EQ(manager->CurrentState(), State::Preparing);
    Singleton::ResetAll();
}

TEST(StateDrivenCameraManagerRigTest, AManagerWithoutARigSaysSoAndStillRuns) {
    Singleton::ResetAll();
    Engine::Runtime rt;
    CameraTest::MakeMainCamera(rt);
    // Adding the component in code avoids the load-time check, which refuses a template whose
    // manager has no rig. This is how a manager without one can exist at all.
    auto& manager = rt.GetScene().CreateGameObject("Bare").AddComponent<StateDrivenCameraManager>();
    Engine::LogCapture log;
    manager.Construct();
    EXPECT_TRUE(log.Contains("StateDrivenCameraManager 'Bare' has no StateDrivenCamera"));
    EXPECT_TRUE(manager.VirtualCameraList().empty());
    manager.ChangeCameraState(State::Game);
    manager.ChangeForcedCameraState(State::Game);
    // This state comes from ChangeCameraState; the forced form with only a state does not store
    // one.
    EXPECT_EQ(manager.CurrentState(), State::Game);
    rt.Step(Dt);
    Singleton::ResetAll();
}

// ---- the manual manager ----

// Free cameras: whichever is active places the main camera (a cut). Special2 shares Game's camera.
constexpr const char* ManualRig = R"({
  "name": "ManualRig",
  "components": [{"type": "ManualCameraManager",
    "cameraDict": {"keys": ["Preparing", "Game", "Bonus", "Special2"], "values": [
      {"path": "Prep", "component": "VirtualCamera"}, {"path": "Run", "component": "VirtualCamera"},
      {"path": "Wide", "component": "VirtualCamera"}, {"path": "Run", "component": "VirtualCamera"}]},
    "aspectRatioValuesMap": {"keys": ["Bonus"], "values": [
      {"aspect1": {"ratio": 0.5, "position": [0, 30, -30]}, "aspect4": {"ratio": 0.75, "position": [0, 20, -20]}}]}}],
  "children": [
    {"name": "Prep", "components": [{"type": "VirtualCamera"}]},
    {"name": "Run", "transform": {"position": [0, 10, -10]}, "components": [{"type": "VirtualCamera"}]},
    {"name": "Wide", "transform": {"position": [0, 20, -5]}, "components": [{"type": "VirtualCamera"}]}]})";

class ManualCameraManagerTest : public ::testing::Test {
protected:
    // The same order as in the state-driven fixture: clear the singletons, write the template,
    // instantiate, construct, then step one frame so that the main camera takes its place.
    void SetUp() override {
        Singleton::ResetAll();
        content.Write("templates/ManualRig.json", ManualRig);
        manager = rt.GetScene().Instantiate("ManualRig").GetComponent<ManualCameraManager>();
        ASSERT_NE(manager, nullptr);
        manager->Construct();
        rt.Step(Dt);
    }
    void TearDown() override { Singleton::ResetAll(); }

    Engine::GameObject& Obj(const char* name) const { return manager->transform().Find(name)->gameObject(); }
    // Lists the active cameras by child name, joined with commas. If two were left on, the result
    // would be something like "Prep,Run" and would not match a single expected name. A destroyed
    // camera is left out, because one test removes Wide.
    std::string Shown() const {
        std::string out;
        for (const char* n : {"Prep", "Run", "Wide"}) {
            const Engine::Transform* t = manager->transform().Find(n);
            if (t && t->gameObject().IsAlive() && t->gameObject().ActiveSelf()) out += std::string(out.empty() ? "" : ",") + n;
        }
        return out;
    }
    Vector3 Seen() const { return main.transform().Position(); }

    CameraTest::PortraitScreen screen;
    TestSupport::TempContent content;
    Engine::Runtime rt;
    Engine::Camera& main = CameraTest::MakeMainCamera(rt);
    ManualCameraManager* manager = nullptr;
};

// Goes through the states in a row, so each one must also hide the camera of the one before.
TEST_F(ManualCameraManagerTest, SwitchingShowsTheStatesCameraAndHidesTheOthers) {
    EXPECT_EQ(manager->CurrentState(), State::Preparing);
    EXPECT_EQ(manager->MainCamera(), &main);
    EXPECT_EQ(Singleton::Get<ManualCameraManager>().Get(), manager);
    EXPECT_EQ(Shown(), "Prep");
    ExpectNear(Seen(), {0, 0, 0});
    struct Case {
        State state;
        const char* shown;
        Vector3 seen;
    } cases[] = {{State::Game, "Run", {0, 10, -10}},
                 {State::Bonus, "Wide", {0, 20, -5}},
                 {State::Special2, "Run", {0, 10, -10}},   // the shared camera stays on
                 {State::Preparing, "Prep", {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Engine::EnumToString(c.state));
        // Game and Special2 point to the same camera. When Special2 is set, hiding the cameras of
        // the other states must not switch Run off again by way of its Game entry.
        manager->SetCurrentState(c.state);
        EXPECT_EQ(manager->CurrentState(), c.state);
        EXPECT_EQ(Shown(), c.shown);
        rt.Step(Dt);
        ExpectNear(Seen(), c.seen);
    }
    // ChangeCameraState shows without storing the state.
    manager->ChangeCameraState(State::Game);
    EXPECT_EQ(Shown(), "Run");
    EXPECT_EQ(manager->CurrentState(), State::Preparing);
}

TEST_F(ManualCameraManagerTest, AStateWithoutALiveCameraIsLoggedAndChangesNothing) {
    manager->SetCurrentState(State::Game);
    Engine::Scene::Destroy(&Obj("Wide"));
    // Special1 has no entry in the dictionary, while Bonus has one whose camera has just been
    // destroyed. Both must be treated alike and leave Run showing.
    for (State missing : {State::Special1, State::Bonus}) {
        SCOPED_TRACE(Engine::EnumToString(missing));
        Engine::LogCapture log;
        manager->SetCurrentState(missing);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{std::string(Engine::EnumToString(missing)) + " camera state not found."});
        EXPECT_EQ(Shown(), "Run");
        // Switching and looking up log different texts. The log is emptied in between so that each
        // exact comparison sees only its own line.
        log.Clear();
        EXPECT_EQ(manager->GetCameraByState(missing), nullptr);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{std::string(Engine::EnumToString(missing)) + " state not found."});
        rt.Step(Dt);
        ExpectNear(Seen(), {0, 10, -10});
    }
    EXPECT_EQ(manager->GetCameraByState(State::Game), Obj("Run").GetComponent<Engine::VirtualCamera>());
}

TEST_F(ManualCameraManagerTest, TheAutoAspectFormShowsThenPlacesTheCamera) {
    // Bonus defines the ratios 0.5 and 0.75. Both portrait sizes are 0.5625 and take the first;
    // the square is 1 and takes the second.
    struct Case {
        int width, height;
        Vector3 position;
    } cases[] = {{540, 960, {0, 30, -30}}, {1080, 1920, {0, 30, -30}}, {1080, 1080, {0, 20, -20}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Engine::Screen::SetSize(c.width, c.height);
        // Going back to Preparing hides Wide, so every case shows that the call switches the
        // camera on as well as placing it.
        manager->SetCurrentState(State::Preparing);
        manager->ChangeCameraStateWithAutoAspectRatio(State::Bonus);
        EXPECT_EQ(manager->CurrentState(), State::Bonus);
        EXPECT_EQ(Shown(), "Wide");
        rt.Step(Dt);
        ExpectNear(Seen(), c.position);
    }
    // A followed camera takes the entry as its offset from the target.
    Engine::Transform& runner = rt.GetScene().CreateGameObject("Runner").transform();
    runner.SetPosition({0, 0, 50});
    auto* wide = Obj("Wide").GetComponent<Engine::VirtualCamera>();
    wide->follow = &runner;
    Engine::Screen::SetSize(540, 960);
    // Works on the current state, still Bonus from the loop. The camera now has a target, so the
    // entry goes into followOffset, and (0, 0, 50) plus (0, 30, -30) gives the picture at (0, 30,
    // 20).
    manager->UpdateCameraFollowOffsetForAspectRatio();
    ExpectNear(wide->followOffset, {0, 30, -30});
    rt.Step(Dt);
    ExpectNear(Seen(), {0, 30, 20});

    Engine::LogCapture log;
    // Game has a camera but no aspect values, and Special3 has no camera at all. The two get
    // different messages.
    manager->ChangeCameraStateWithAutoAspectRatio(State::Game);
    EXPECT_TRUE(log.Contains("Cannot find Game camera aspect ratio"));
    log.Clear();
    manager->ChangeCameraStateWithAutoAspectRatio(State::Special3);
    EXPECT_TRUE(log.Contains("Special3 camera state not found."));
}

TEST_F(ManualCameraManagerTest, EachRaisingOperationRaisesItsOwnEvent) {
    using Fire = void (*)(ManualCameraManager&);
    struct Case {
        Fire fire;
        const char* event;
    } cases[] = {{[](ManualCameraManager& m) { m.FireOnCameraAtNewFollowTarget(); }, "NewFollow"},
                 {[](ManualCameraManager& m) { m.FireOnCameraAtOldFollowTarget(); }, "OldFollow"},
                 {[](ManualCameraManager& m) { m.FireOnCameraAtNewAimTarget(); }, "NewAim"},
                 {[](ManualCameraManager& m) { m.FireOnCameraAtOldAimTarget(); }, "OldAim"},
                 {[](ManualCameraManager& m) { m.FireOnCameraNewState(); }, "NewState"},
                 {[](ManualCameraManager& m) { m.FireOnCameraOldState(); }, "OldState"}};
    for (const auto& c : cases) {
        EventJournal journal(*manager);
        c.fire(*manager);
        EXPECT_EQ(journal.Names(), std::vector<std::string>{c.event});
    }
}

// ---- content ----

TEST(CameraManagerContentTest, BadCameraManagerContentIsRefusedWithItsPath) {
    // A valid set of children for two states. Rows that break something else use it, so that their
    // own mistake is the one reported.
    const std::string rigCams = R"("children": [
        {"name": "Preparing", "components": [{"type": "VirtualCamera"}]},
        {"name": "Start", "components": [{"type": "VirtualCamera"}]}])";
    // The same two cameras in reverse order, which must be refused because the rig's cameras are
    // matched to states by position.
    const std::string swapped = R"("children": [
        {"name": "Start", "components": [{"type": "VirtualCamera"}]},
        {"name": "Preparing", "components": [{"type": "VirtualCamera"}]}])";
    // Builds a rig template from parts. The field strings are pasted right after the type, so a
    // non-empty one must begin with its own comma.
    auto stateDriven = [&](const std::string& managerFields, const std::string& rigFields, const std::string& children) {
        return R"({"components": [{"type": "StateDrivenCameraManager")" + managerFields +
               R"(}, {"type": "StateDrivenCamera")" + rigFields + "}], " + children + "}";
    };
    auto aspects = [](const std::string& values) {
        return R"(, "aspectRatioValuesMap": {"keys": ["Game"], "values": [)" + values + "]}";
    };
    struct Case {
        std::string json, error;
    } cases[] = {
        {stateDriven(aspects(R"({"aspect1": {"ratio": 0, "position": [0, 1, 2]}})"), "", rigCams),
         "/components/0/aspectRatioValuesMap/values/0/aspect1/ratio: a ratio is the screen's width divided by its height"},
        {stateDriven(aspects(R"({"aspect3": {"ratio": -0.5}})"), "", rigCams), "/values/0/aspect3/ratio: a ratio"},
        {stateDriven(aspects(R"({"aspect5": {"ratio": 0.5}})"), "", rigCams), "/values/0/aspect5: unknown key 'aspect5'"},
        {stateDriven(aspects(R"({"aspect1": {"ratio": 0.5, "offset": [0, 0, 0]}})"), "", rigCams),
         "/aspect1/offset: unknown key 'offset'"},
        {stateDriven(R"(, "aspectRatioValuesMap": {"keys": ["Sideways"], "values": [{}]})", "", rigCams),
         "unknown value 'Sideways'"},
        {R"({"components": [{"type": "StateDrivenCameraManager"}]})",
         "/components/0: a StateDrivenCameraManager needs a StateDrivenCamera on its object or under it"},
        {stateDriven("", R"(, "selection": "Priority")", rigCams), "must pick its camera by \"State\""},
        {stateDriven("", "", swapped),
         "child camera 0 ('Start') of the rig is not the camera of state 'Preparing': the rig's cameras must be in the order"},
        {R"({"components": [{"type": "ManualCameraManager", "cameraDict": {"keys": ["Game"], "values": [null]}}]})",
         "/components/0/cameraDict/values/0: the Game camera state has no camera"},
        {R"({"components": [{"type": "ManualCameraManager", "cameraDict": {"keys": ["Game", "Bonus"], "values": [null]}}]})",
         "there are 2 keys and 1 values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Every case has its own temporary content, so all of them can use the file name Bad.json.
        TestSupport::TempContent content;
        content.Write("templates/Bad.json", c.json);
        Engine::Runtime rt;
        try {
            rt.GetScene().Instantiate("Bad");
            ADD_FAILURE() << "loaded";
        } catch (const Engine::ContentError& e) {
            // Only a part of the message is looked for. In most rows it includes the path to the
            // faulty value, so a correct complaint with the wrong path fails too.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

// ---- small pieces ----

TEST(AspectRatioValuesTest, StartsAtCommonPhoneShapesAndPicksTheNearest) {
    const AspectRatioValues defaults;
    const auto all = defaults.GetAllAspectData();
    // The first and third default share the ratio 0.5, so with default ratios the third can only
    // tie with the first.
    const float ratios[] = {0.5f, 0.47368422f, 0.5f, 0.75f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(all[i].Ratio(), ratios[i]);
        ExpectNear(all[i].Position(), {0, 0, 0});
    }
    // Each entry gets a different x from 1 to 4, which identifies the picked entry by one number
    // and leaves 0 free to mean that none was picked.
    AspectRatioValues v;
    v.aspect1.position = {1, 0, 0};
    v.aspect2.position = {2, 0, 0};
    v.aspect3.position = {3, 0, 0};
    v.aspect4.position = {4, 0, 0};
    // The switch between the 0.5 and 0.75 entries lies at 0.625, so 0.6 picks the first and 0.63
    // the fourth. Shapes beyond the ends take the nearest end, while zero, negative, infinite and
    // not-a-number shapes pick nothing.
    struct Case {
        float aspect;
        float picked;   // x of the picked entry's position, 0 for none
    } cases[] = {{0.5f, 1},    {0.4615f, 2}, {0.47f, 2},  {0.6f, 1},     {0.63f, 4},         {3.0f, 4},
                 {0.01f, 2},   {0.0f, 0},    {-1.0f, 0},  {std::nanf(""), 0}, {INFINITY, 0}};
    for (const auto& c : cases) {
        auto picked = v.NearestTo(c.aspect);
        EXPECT_EQ(picked ? picked->position.x : 0.0f, c.picked) << c.aspect;
    }
    // Entries without a usable ratio take no part.
    v.aspect2.ratio = std::nanf("");
    // 0.4615 picked the second entry before. With that ratio unusable, the nearest is 0.5, where
    // the first entry wins the tie with the third.
    EXPECT_EQ(v.NearestTo(0.4615f)->position.x, 1.0f);
    v.aspect1.ratio = v.aspect3.ratio = v.aspect4.ratio = std::nanf("");
    EXPECT_FALSE(v.NearestTo(0.5f).has_value());
}

TEST(DrivenCameraHelperTest, SetsTheRigAndSingleCamerasAndSkipsWhatIsMissing) {
    Engine::Runtime rt;
    Engine::GameObject& rigObj = rt.GetScene().CreateGameObject("Rig");
    auto& rig = rigObj.AddComponent<Engine::StateDrivenCamera>();
    Engine::GameObject& camObj = rt.GetScene().CreateGameObject("Cam");
    // The camera is a child of the rig, so the checks below can tell setting the rig's targets
    // apart from setting each camera's own.
    camObj.transform().SetParent(&rigObj.transform());
    auto& cam = camObj.AddComponent<Engine::VirtualCamera>();
    Engine::Transform& target = rt.GetScene().CreateGameObject("Target").transform();
    target.SetPosition({3, 4, 5});

    DrivenCameraHelper::SetAllFollowTarget(&rig, &target);
    DrivenCameraHelper::SetAllLookAtTarget(&rig, &target);
    EXPECT_EQ(rig.follow.Get(), &target);
    EXPECT_EQ(rig.lookAt.Get(), &target);
    EXPECT_TRUE(cam.follow.IsEmpty()) << "children inherit the rig's, they are not set one by one";
    DrivenCameraHelper::SetFollowForSingleCamera(&cam, &target);
    EXPECT_EQ(cam.follow.Get(), &target);
    EXPECT_TRUE(cam.lookAt.IsEmpty());
    DrivenCameraHelper::SetLookAtForSingleCamera(&cam, &target);
    EXPECT_EQ(cam.lookAt.Get(), &target);
    // Passing no target clears both slots, which gives the camera back to whatever the rig itself
    // follows.
    DrivenCameraHelper::SetFollowAndLookAtForSingleCamera(&cam, nullptr);
    EXPECT_TRUE(cam.follow.IsEmpty());
    EXPECT_TRUE(cam.lookAt.IsEmpty());

    // Zero and positive finite times are stored as given; negative, infinite and not-a-number
    // times become 0, which is a cut.
    struct Case {
        float time, stored;
    } cases[] = {{0.75f, 0.75f}, {0.0f, 0.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}, {INFINITY, 0.0f}};
    for (const auto& c : cases) {
        DrivenCameraHelper::ChangeEaseInOutTime(&rig, c.time);
        EXPECT_EQ(rig.defaultBlendTime, c.stored) << c.time;
    }

    // Set away from 0 first, so the check after the warp shows that WarpCamera cleared it.
    rig.defaultBlendTime = 2;
    DrivenCameraHelper::WarpCamera(&rig, &cam, &target);
    EXPECT_EQ(rig.defaultBlendTime, 0.0f);
    ExpectNear(cam.transform().Position(), {3, 4, 5});

    // Nothing to work on: nothing happens.
    DrivenCameraHelper::ChangeEaseInOutTime(nullptr, 1);
    DrivenCameraHelper::SetAllFollowTarget(nullptr, &target);
    DrivenCameraHelper::SetAllLookAtTarget(nullptr, &target);
    DrivenCameraHelper::SetFollowAndLookAtForSingleCamera(nullptr, &target);
    DrivenCameraHelper::WarpCamera(nullptr, nullptr, &target);
    // Without a target the camera must stay where the earlier warp put it, and not jump to the
    // origin.
    DrivenCameraHelper::WarpCamera(&rig, &cam, nullptr);
    ExpectNear(cam.transform().Position(), {3, 4, 5});
}

}  // namespace
