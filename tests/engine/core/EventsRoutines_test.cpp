/*
 * Checks event lists and routines, above all what happens when listeners or routines are ended
 * while they are in use. The event tests add, drop and destroy listeners during or between raises
 * and compare what was heard. The routine tests start coroutines on Runner components, step a
 * Runtime frame by frame, and read the log, the tick counts and the scene's number of running
 * routines. A routine belongs to the component that started it, and much of the checking is about
 * that bond.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "support/TestContent.hpp"

using namespace Engine;

namespace {

TEST(EventListTest, ListenersMayAddRemoveAndDestroyWhileTheEventIsRaised) {
    EventList<int> ev;
    std::vector<std::string> log;
    // Declared ahead of the listeners because the first one captures both by reference and assigns
    // to one of them during the raise.
    Connection second, late;
    auto first = ev.Add([&](int v) {
        log.push_back("first " + std::to_string(v));
        second.Disconnect();  // removed before its turn: not called
        late = ev.Add([&](int x) { log.push_back("late " + std::to_string(x)); });
    });
    second = ev.Add([&](int) { log.push_back("second"); });
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1"}));  // the one added meanwhile waits for the next raise
    log.clear();
    // Without this the second raise would log "first 2" and replace the late connection once more.
    first.Disconnect();
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"late 2"}));
}

TEST(EventListTest, ConnectionsEndWithTheirOwnerAndOutliveTheList) {
    std::vector<int> heard;
    Connection survivor;
    {
        EventList<int> ev;
        {
            // The connection is dropped at the end of this block, so the raise with 2 reaches
            // nobody.
            auto scoped = ev.Add([&](int v) { heard.push_back(v); });
            ev.Raise(1);
        }
        ev.Raise(2);
        // Held by a variable outside the list's block, so this connection is still there when the
        // list is destroyed. It hears only the 3, logged as 30.
        survivor = ev.Add([&](int v) { heard.push_back(v * 10); });
        ev.Raise(3);
    }
    survivor.Disconnect();  // the list is gone: harmless
    EXPECT_EQ(heard, (std::vector<int>{1, 30}));
}

class Listener : public Component {
public:
    Connection c;
    int heard = 0;
};

TEST(EventListTest, DestroyingAListenersObjectDuringTheRaiseIsSafe) {
    Runtime rt;
    EventList<> ev;
    auto& a = rt.GetScene().CreateGameObject("A").AddComponent<Listener>();
    auto& b = rt.GetScene().CreateGameObject("B").AddComponent<Listener>();
    // The listeners hold this reference instead of &b because b is destroyed during the first
    // raise, and Get then gives null.
    Ref<Listener> bRef(&b);
    a.c = ev.Add([&a, bRef] {
        ++a.heard;
        if (auto* l = bRef.Get()) Scene::Destroy(&l->gameObject());
    });
    // B's connection lasts until its memory is freed at the end of the frame, so this listener
    // must check that its object is still alive.
    b.c = ev.Add([bRef] {
        if (auto* l = bRef.Get()) ++l->heard;
    });
    ev.Raise();
    rt.Step(1.0f / 60);  // b's memory goes; its connection with it
    ev.Raise();
    // A hears both raises; in the second its reference to B is null, so it destroys nothing.
    EXPECT_EQ(a.heard, 2);
    EXPECT_EQ(ev.ListenerCount(), 1u);
}

// ---- routines ----

class Runner : public Component {
public:
    std::vector<std::string> log;
    Routine Child() {
        log.push_back("child start");
        co_await WaitForSeconds{0.1f};
        log.push_back("child end");
    }
    Routine Main() {
        log.push_back("main start");
        co_await NextFrame{};
        log.push_back("frame " + std::to_string(Time::FrameCount()));
        co_await Child();
        log.push_back("after child");
        co_await WaitForSecondsRealtime{0.5f};
        log.push_back("real");
    }
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    // Its guard stops the owner's routines as the routine ends, however it ends.
    Routine Guarded() {
        // The loop never finishes, so the guard is destroyed only when the routine is stopped from
        // outside. Its destructor then asks for a stop while another stop is already under way.
        struct Guard {
            Runner* owner;
            ~Guard() { owner->StopAllRoutines(); }
        } guard{this};
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    int ticks = 0;
};

TEST(RoutineTest, WaitsNestAndResumeInOrder) {
    Runtime rt;
    auto& r = rt.GetScene().CreateGameObject("R").AddComponent<Runner>();
    rt.Step(1.0f / 60);
    r.StartRoutine(r.Main());
    EXPECT_EQ(r.log, (std::vector<std::string>{"main start"}));  // runs at once up to its first wait
    rt.Step(1.0f / 60);
    EXPECT_EQ(r.log.back(), "child start");
    // Three frames are 0.05 s, short of the child's 0.1 s; the four after them bring it to about
    // 0.117 s.
    TestSupport::StepFrames(rt, 3);
    EXPECT_EQ(r.log.back(), "child start");
    TestSupport::StepFrames(rt, 4);  // 0.1 s later
    EXPECT_EQ(r.log.back(), "after child");
    Time::SetTimeScale(0.0f);        // real-time waits go on while the game is paused
    // 31 frames are about 0.517 s of real time, just past the 0.5 s wait.
    TestSupport::StepFrames(rt, 31);
    // The scale is set through a static call, not on this Runtime, so it is put back before the
    // test ends.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(r.log.back(), "real");
    EXPECT_EQ(rt.GetScene().RunningRoutineCount(), 0u);
}

TEST(RoutineTest, RoutinesStopWhenTheirOwnerIsDisabledOrDestroyedOrAsked) {
    Runtime rt;
    auto& r = rt.GetScene().CreateGameObject("R").AddComponent<Runner>();
    auto id = r.StartRoutine(r.Forever());
    TestSupport::StepFrames(rt, 3);
    // One tick comes at the start itself and one in each of the three frames.
    EXPECT_EQ(r.ticks, 4);
    r.SetEnabled(false);
    TestSupport::StepFrames(rt, 3);
    EXPECT_EQ(r.ticks, 4);
    r.SetEnabled(true);
    r.StopRoutine(id);  // already gone: harmless
    r.StartRoutine(r.Forever());
    r.StopAllRoutines();
    TestSupport::StepFrames(rt, 2);
    // The fifth tick is the one made inside StartRoutine; the routine was stopped before a frame
    // could add another.
    EXPECT_EQ(r.ticks, 5);
    r.StartRoutine(r.Forever());
    Scene::Destroy(&r.gameObject());
    TestSupport::StepFrames(rt, 2);
    EXPECT_EQ(rt.GetScene().RunningRoutineCount(), 0u);
}

// Each way an owner's routines stop ends all of them, those started first and last alike, and no other
// owner's: not another object's, and not another component's on the same object unless the object goes.
TEST(RoutineTest, AnOwnersRoutinesStopTogetherAndOtherOwnersRunOn) {
    struct Case {
        const char* name;
        std::function<void(Runner&)> stop;
        bool siblingRunsOn;
    };
    const std::vector<Case> cases = {
        {"disable", [](Runner& r) { r.SetEnabled(false); }, true},
        {"stop all", [](Runner& r) { r.StopAllRoutines(); }, true},
        {"destroy component", [](Runner& r) { Scene::Destroy(&r); }, true},
        {"deactivate", [](Runner& r) { r.gameObject().SetActive(false); }, false},
        {"destroy object", [](Runner& r) { Scene::Destroy(&r.gameObject()); }, false},
        {"destroy parent", [](Runner& r) { Scene::Destroy(&r.transform().Parent()->gameObject()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        Scene& scene = rt.GetScene();
        // A parent for A, so that the "destroy parent" case has something to destroy above it.
        auto& group = scene.CreateGameObject("Group");
        auto& a = scene.CreateGameObject("A", &group.transform()).AddComponent<Runner>();
        auto& sibling = a.gameObject().AddComponent<Runner>();
        auto& other = scene.CreateGameObject("Other").AddComponent<Runner>();
        for (Runner* r : {&sibling, &other}) r->StartRoutine(r->Forever());
        RoutineId first = a.StartRoutine(a.Forever());
        a.StartRoutine(a.Forever());
        a.StartRoutine(a.Forever());
        // Stopping the earliest of the three leaves a gap ahead of the other two, which the later
        // stop must still find.
        a.StopRoutine(first);
        TestSupport::StepFrames(rt, 2);
        // Each start ticks once, then each running routine ticks once a frame: a has 3 + 2 * 2 = 7
        // and other has 1 + 2 = 3, so both sides are 4.
        ASSERT_EQ(a.ticks - 3, 2 * (other.ticks - 1));  // two of its three routines run

        Ref<Runner> aRef(&a);
        // Copied before the stop, since in the destroy cases the components' memory is gone after
        // the next frame.
        const int aTicks = a.ticks, siblingTicks = sibling.ticks, otherTicks = other.ticks;
        // Other's routine runs on in every case; the sibling's makes the second one.
        const size_t runningOn = c.siblingRunsOn ? 2u : 1u;
        c.stop(a);
        EXPECT_EQ(scene.RunningRoutineCount(), runningOn);  // at the call, not at the next frame
        TestSupport::StepFrames(rt, 3);
        EXPECT_EQ(scene.RunningRoutineCount(), runningOn);
        EXPECT_EQ(other.ticks, otherTicks + 3);
        // The reference is empty once a is destroyed, and a.ticks may be read only while it is
        // not.
        if (aRef) {
            EXPECT_EQ(a.ticks, aTicks);
        }
        if (c.siblingRunsOn) {
            EXPECT_EQ(sibling.ticks, siblingTicks + 3);
        }
    }
}

TEST(RoutineTest, ARoutineWhoseLocalsStopRoutinesAsItEndsIsEndedOnce) {
    Runtime rt;
    auto& r = rt.GetScene().CreateGameObject("R").AddComponent<Runner>();
    r.StartRoutine(r.Guarded());
    r.StartRoutine(r.Guarded());
    rt.Step(1.0f / 60);
    // Ending the first routine runs its guard, which calls StopAllRoutines again while the second
    // is still to be ended; neither may be ended twice.
    r.StopAllRoutines();
    EXPECT_EQ(rt.GetScene().RunningRoutineCount(), 0u);
    r.StartRoutine(r.Guarded());
    // The same nesting, this time begun by destroying the owner, which the guard still calls into.
    Scene::Destroy(&r.gameObject());
    TestSupport::StepFrames(rt, 2);
    EXPECT_EQ(rt.GetScene().RunningRoutineCount(), 0u);
}

}  // namespace
