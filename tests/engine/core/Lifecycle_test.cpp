#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/FatalError.hpp"
#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "support/TestContent.hpp"

using namespace Engine;

namespace {

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes every hook it receives, tagged with its object's name.
class Recorder : public Component {
public:
    static void Fields(FieldVisitor& v) { v.Field("label", &Recorder::label); }
    std::string label;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { Journal().push_back(gameObject().Name() + "." + hook); }
};
ORVANE_REGISTER_COMPONENT(Recorder)

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        content.Write("templates/Tree.json", R"({
            "name": "Root", "components": [{"type": "Recorder"}],
            "children": [
              {"name": "A", "components": [{"type": "Recorder"}],
               "children": [{"name": "A1", "components": [{"type": "Recorder"}]}]},
              {"name": "B", "active": false, "components": [{"type": "Recorder"}]},
              {"name": "C", "components": [{"type": "Recorder", "enabled": false}]}
            ]})");
    }
    TestSupport::TempContent content;
    Runtime rt;
};

TEST_F(LifecycleTest, InstantiateRunsAwakeAndOnEnableDepthFirstOnActiveObjectsBeforeReturning) {
    rt.GetScene().Instantiate("Tree");
    // B is inactive: nothing. C's component is disabled: Awake only.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Root.Awake", "Root.OnEnable", "A.Awake", "A.OnEnable", "A1.Awake",
                                                   "A1.OnEnable", "C.Awake"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate) {
    GameObject& root = rt.GetScene().Instantiate("Tree");
    Journal().clear();
    rt.Step(1.0f / 60);
    rt.Step(1.0f / 60);
    auto count = [](const std::string& s) { return std::count(Journal().begin(), Journal().end(), s); };
    EXPECT_EQ(count("Root.Start"), 1);
    EXPECT_EQ(count("Root.Update"), 2);
    EXPECT_EQ(count("C.Start"), 0);
    auto first = std::find(Journal().begin(), Journal().end(), "Root.Start");
    auto update = std::find(Journal().begin(), Journal().end(), "Root.Update");
    EXPECT_LT(first, update);

    // Activating B later gives it the whole sequence, Start on the next frame.
    Journal().clear();
    root.transform().Find("B")->gameObject().SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B.Awake", "B.OnEnable"}));
    rt.Step(1.0f / 60);
    EXPECT_EQ(count("B.Start"), 1);
}

TEST_F(LifecycleTest, DestroyKillsAtOnceAndFreesAtTheEndOfTheFrame) {
    Scene& scene = rt.GetScene();
    GameObject& root = scene.Instantiate("Tree");
    Ref<GameObject> rootRef(&root);
    Ref<Recorder> childRef(root.transform().Find("A/A1")->gameObject().GetComponent<Recorder>());
    rt.Step(1.0f / 60);
    Journal().clear();

    Scene::Destroy(&root);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene.FindFirstObjectOfType<Recorder>(), nullptr);
    // Disable hooks of the whole tree, then destroy hooks; inactive B never woke, so it gets neither.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Root.OnDisable", "A.OnDisable", "A1.OnDisable", "Root.OnDestroy",
                                                   "A.OnDestroy", "A1.OnDestroy", "C.OnDestroy"}));
    EXPECT_EQ(scene.Roots().size(), 1u);  // memory still there until the frame ends

    Scene::Destroy(&root);  // twice: harmless
    rt.Step(1.0f / 60);
    EXPECT_TRUE(scene.Roots().empty());
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Root.Update"), 0);
}

TEST_F(LifecycleTest, DelayedDestroyKeepsTheObjectWorkingUntilTheDelayHasPassed) {
    Scene& scene = rt.GetScene();
    GameObject& obj = scene.CreateGameObject("Timed");
    obj.AddComponent<Recorder>();
    Ref<GameObject> ref(&obj);
    Scene::Destroy(&obj, 0.5f);
    TestSupport::StepFrames(rt, 20);  // 0.33 s
    EXPECT_TRUE(ref);
    TestSupport::StepFrames(rt, 15);  // 0.58 s
    EXPECT_FALSE(ref);
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(LifecycleTest, DestroyingAChildAndItsParentInOneFrameIsSafe) {
    Scene& scene = rt.GetScene();
    GameObject& root = scene.Instantiate("Tree");
    Scene::Destroy(&root.transform().Find("A/A1")->gameObject());
    Scene::Destroy(&root.transform().Find("A")->gameObject());
    Scene::Destroy(&root);
    rt.Step(1.0f / 60);
    EXPECT_TRUE(scene.Roots().empty());
    EXPECT_EQ(scene.ComponentCount(), 0u);
}

// A target removing one of its parts: the part's own object goes, but a part on the target's object goes
// alone, keeping the target.
TEST_F(LifecycleTest, DestroyingAPartTakesItsObjectButNeverTheOwner) {
    Scene& scene = rt.GetScene();
    GameObject& root = scene.Instantiate("Tree");
    Ref<GameObject> a(&root.transform().Find("A")->gameObject());
    Scene::DestroyPartOf(root, a->GetComponent<Recorder>());
    EXPECT_FALSE(a) << "a part on a child takes the child";
    Ref<Recorder> own(root.GetComponent<Recorder>());
    Scene::DestroyPartOf(root, own.Get());
    EXPECT_FALSE(own);
    EXPECT_TRUE(Ref<GameObject>(&root)) << "a part on the owner goes alone";
    Scene::DestroyPartOf(root, nullptr);
}

// A component that throws in Update does not stop the frame for the others.
class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    Scene& scene = rt.GetScene();
    scene.CreateGameObject("Bad").AddComponent<Thrower>();
    scene.CreateGameObject("Good").AddComponent<Recorder>();
    rt.Step(1.0f / 60);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Good.Update"), Journal().end());
}

TEST_F(LifecycleTest, FindFirstObjectOfTypeSkipsInactiveAndDestroyedAndMatchesTheExactType) {
    Scene& scene = rt.GetScene();
    GameObject& a = scene.CreateGameObject("First");
    a.AddComponent<Recorder>();
    GameObject& b = scene.CreateGameObject("Second");
    b.AddComponent<Recorder>();
    EXPECT_EQ(&scene.FindFirstObjectOfType<Recorder>()->gameObject(), &a);
    a.SetActive(false);
    EXPECT_EQ(&scene.FindFirstObjectOfType<Recorder>()->gameObject(), &b);
    Scene::Destroy(&b);
    EXPECT_EQ(scene.FindFirstObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(scene.FindFirstObjectOfType<Component>(), nullptr);  // exact type only
}

// Notes in the journal when its memory goes, so that the order of release shows.
class Farewell : public Component {
public:
    explicit Farewell(std::string label) : _label(std::move(label)) {}
    ~Farewell() override { Journal().push_back(_label + ".freed"); }

private:
    std::string _label;
};

// Updates every frame; the first one it is asked to, it adds a new updating object (which waits for the
// next frame) or ends the program once with a fatal error.
class Updater : public Component {
public:
    enum class Twist { None, Spawn, Fatal };
    Twist twist = Twist::None;
    void Update() override {
        Journal().push_back(gameObject().Name());
        const Twist t = std::exchange(twist, Twist::None);
        if (t == Twist::Spawn) gameObject().scene().CreateGameObject("Spawned").AddComponent<Updater>();
        if (t == Twist::Fatal) throw FatalError("fatal in " + gameObject().Name());
    }
};

// The per-frame walk leaves out what has no Update of its own after its first frame, and keeps every other
// component exactly once and in creation order: through objects added during the walk, destroyed ones, and
// a fatal error thrown out of the middle of it.
TEST_F(LifecycleTest, EachUpdateRunsOnceAFrameInCreationOrderWhateverTheWalkMeets) {
    Scene& scene = rt.GetScene();
    std::vector<Updater*> u;
    for (const char* name : {"U0", "Plain0", "U1", "Plain1", "U2", "U3"}) {
        GameObject& o = scene.CreateGameObject(name);
        if (std::string(name).starts_with("U")) u.push_back(&o.AddComponent<Updater>());
        else o.AddComponent<Farewell>(name);
    }
    auto frame = [&] {
        Journal().clear();
        rt.Step(1.0f / 60);
        return Journal();
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(frame(), (Names{"U0", "U1", "U2", "U3"}));
    u[1]->twist = Updater::Twist::Spawn;
    EXPECT_EQ(frame(), (Names{"U0", "U1", "U2", "U3"}));   // the new one waits for the next frame
    EXPECT_EQ(frame(), (Names{"U0", "U1", "U2", "U3", "Spawned"}));
    Scene::Destroy(&u[2]->gameObject());
    u[1]->twist = Updater::Twist::Fatal;
    Journal().clear();
    EXPECT_THROW(rt.Step(1.0f / 60), FatalError);
    EXPECT_EQ(Journal(), (Names{"U0", "U1"}));
    EXPECT_EQ(frame(), (Names{"U0", "U1", "U3", "Spawned"}));
    EXPECT_EQ(frame(), (Names{"U0", "U1", "U3", "Spawned"}));
}

// Notes its name in every Update and, `skip` Updates after it is handed something to do, does it once.
class Sleeper : public Component {
public:
    void After(int updates, std::function<void()> fn) {
        skip = updates;
        then = std::move(fn);
    }
    void Update() override {
        Journal().push_back(gameObject().Name());
        if (then && skip-- == 0) std::exchange(then, nullptr)();
    }

private:
    int skip = 0;
    std::function<void()> then;
};

// Components leave the walk while they need no Update (disabled, inactive, asleep) and come back at their
// own place in creation order; one that comes back during the walk runs in that same walk when the walk has
// not passed its place yet, exactly as if it had never left.
TEST_F(LifecycleTest, ComponentsThatLeaveTheWalkComeBackAtTheirPlaceInCreationOrder) {
    using Names = std::vector<std::string>;
    using Row = std::vector<Sleeper*>;
    struct Case {
        const char* name;
        std::function<void(Row&)> act;   // after the first frame; what it hands out happens in frame 3
        std::vector<Names> frames;       // frames 2, 3 and 4
    };
    const Names all{"S0", "S1", "S2", "S3", "S4"};
    const std::vector<Case> cases = {
        {"disabled, enabled ahead of the walk",
         [](Row& s) {
             s[2]->SetEnabled(false);
             s[1]->After(1, [&s] { s[2]->SetEnabled(true); });
         },
         {{"S0", "S1", "S3", "S4"}, all, all}},
        {"disabled, enabled behind the walk",
         [](Row& s) {
             s[2]->SetEnabled(false);
             s[4]->After(1, [&s] { s[2]->SetEnabled(true); });
         },
         {{"S0", "S1", "S3", "S4"}, {"S0", "S1", "S3", "S4"}, all}},
        {"asleep, woken ahead of the walk",
         [](Row& s) {
             s[3]->SleepUpdates();
             s[1]->After(1, [&s] { s[3]->WakeUpdates(); });
         },
         {{"S0", "S1", "S2", "S4"}, all, all}},
        {"asleep, woken behind the walk",
         [](Row& s) {
             s[1]->SleepUpdates();
             s[3]->After(1, [&s] { s[1]->WakeUpdates(); });
         },
         {{"S0", "S2", "S3", "S4"}, {"S0", "S2", "S3", "S4"}, all}},
        {"several woken ahead, in reverse order",
         [](Row& s) {
             for (size_t i : {2u, 3u, 4u}) s[i]->SleepUpdates();
             s[0]->After(1, [&s] {
                 s[4]->WakeUpdates();
                 s[2]->WakeUpdates();
                 s[3]->WakeUpdates();
             });
         },
         {{"S0", "S1"}, all, all}},
        {"woken ahead and put back to sleep before the walk gets there",
         [](Row& s) {
             s[3]->SleepUpdates();
             s[1]->After(1, [&s] {
                 s[3]->WakeUpdates();
                 s[3]->SleepUpdates();
             });
         },
         {{"S0", "S1", "S2", "S4"}, {"S0", "S1", "S2", "S4"}, {"S0", "S1", "S2", "S4"}}},
        {"object shown ahead of the walk",
         [](Row& s) {
             s[3]->gameObject().SetActive(false);
             s[2]->After(1, [&s] { s[3]->gameObject().SetActive(true); });
         },
         {{"S0", "S1", "S2", "S4"}, all, all}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime local;
        Row row;
        for (int i = 0; i < 5; ++i) {
            GameObject& o = local.GetScene().CreateGameObject("S" + std::to_string(i));
            o.AddComponent<Farewell>("neighbour");   // no Update of its own
            row.push_back(&o.AddComponent<Sleeper>());
        }
        local.Step(1.0f / 60);
        c.act(row);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            Journal().clear();
            local.Step(1.0f / 60);
            EXPECT_EQ(Journal(), c.frames[f]) << "frame " << f + 2;
        }
    }
    Journal().clear();
}

// Freeing many objects at once takes them out of the middle of the lists: what stays keeps its order (roots
// for iteration, a parent's children by sibling index, components for find-by-type), and memory goes in the
// order the objects were destroyed.
TEST_F(LifecycleTest, ObjectsDestroyedFromTheMiddleLeaveTheOthersInOrder) {
    Scene& scene = rt.GetScene();
    std::vector<GameObject*> roots;
    for (const char* name : {"R0", "R1", "R2", "R3", "R4", "R5"}) {
        roots.push_back(&scene.CreateGameObject(name));
        roots.back()->AddComponent<Farewell>(name);
    }
    Transform& parent = roots[2]->transform();
    std::vector<GameObject*> children;
    for (const char* name : {"C0", "C1", "C2", "C3", "C4"}) {
        children.push_back(&scene.CreateGameObject(name, &parent));
        children.back()->AddComponent<Farewell>(name);
    }
    GameObject& grandchild = scene.CreateGameObject("G", &roots[1]->transform());
    grandchild.AddComponent<Farewell>("G");
    rt.Step(1.0f / 60);
    Journal().clear();

    // Out of list order, roots and children mixed, and a child destroyed before its parent goes too.
    for (GameObject* o : {&grandchild, roots[4], children[3], roots[1], children[0], children[2]}) Scene::Destroy(o);
    rt.Step(1.0f / 60);

    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"R4.freed", "C3.freed", "G.freed", "R1.freed", "C0.freed", "C2.freed"}));
    std::vector<std::string> rootNames;
    for (auto& r : scene.Roots()) rootNames.push_back(r->Name());
    EXPECT_EQ(rootNames, (std::vector<std::string>{"R0", "R2", "R3", "R5"}));
    ASSERT_EQ(parent.ChildCount(), 2u);
    EXPECT_EQ(parent.GetChild(0)->gameObject().Name(), "C1");
    EXPECT_EQ(parent.GetChild(1)->gameObject().Name(), "C4");
    EXPECT_EQ(children[4]->transform().GetSiblingIndex(), 1u);
    std::vector<std::string> found;
    for (Farewell* f : scene.FindObjectsOfType<Farewell>()) found.push_back(f->gameObject().Name());
    EXPECT_EQ(found, (std::vector<std::string>{"R0", "R2", "R3", "R5", "C1", "C4"}));
    EXPECT_EQ(scene.LiveObjectCount(), 6u);
}

TEST(TimeTest, FixedStepsFollowScaledTimeAndTheFrameIsClamped) {
    Runtime rt;
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto& c = rt.GetScene().CreateGameObject("C").AddComponent<Counter>();
    TestSupport::StepFrames(rt, 60);  // one second at 60 fps: 50 fixed steps of 0.02 s
    EXPECT_EQ(c.fixed, 50);
    Time::SetTimeScale(0.0f);
    TestSupport::StepFrames(rt, 30);
    EXPECT_EQ(c.fixed, 50);
    EXPECT_NEAR(Time::UnscaledTime(), 1.5, 1e-6);
    EXPECT_NEAR(Time::CurrentTime(), 1.0, 1e-6);
    Time::SetTimeScale(1.0f);
    rt.Step(5.0f);  // a hitch: at most a third of a second is simulated
    EXPECT_NEAR(Time::DeltaTime(), 1.0f / 3.0f, 1e-6);
    EXPECT_EQ(c.fixed, 66);
}

}  // namespace
