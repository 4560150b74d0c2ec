/*
 * Runs manager start-up from real content files and checks the Singleton registry that it relies
 * on. The fixture writes templates and assets into temporary content, a test adds a container and
 * a scene, and loading that scene makes ManagerConstructor create the managers and call their
 * hooks. Hooks, event bindings and the game-initialized raiser append to one shared journal, so a
 * single comparison checks the whole order. The journal, the registry and ManagerConstructor's
 * settings are static and outlive a test, so the fixture resets them. The later tests use
 * Singleton directly, with components, plain objects, threads and registered implementations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeindex>
#include <thread>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/core/Hooks.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/tween/Tweens.hpp"
#include "framework/core/BaseEventBindings.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/ManagerBase.hpp"
#include "framework/core/ManagerConstructor.hpp"
#include "support/TestContent.hpp"

using namespace OrvaneCore::Managers;

namespace {

// Built on first use and shared by the managers, the bindings and the raiser, so the order of
// entries is the order of calls across all of them.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// A manager that writes each hook it gets, tagged with its object's name.
class JournalManager : public ManagerBase {
public:
    void Construct() override { Note("Construct"); }
    void StartInitialization() override { Note("Start"); }
    void ManagerStart() override { Note("ManagerStart"); }
    void EndInitialization() override { Note("End"); }

private:
    // The object name tells apart managers of the same class: template A gives "A.Construct",
    // scene object PlacedC gives "PlacedC.Construct".
    void Note(const char* hook) { Journal().push_back(gameObject().Name() + "." + hook); }
};
ORVANE_REGISTER_COMPONENT(JournalManager)

// Stands in for the game manager: the raiser below reports it.
class StandInGameManager : public ManagerBase {
public:
    // Registers itself so that the raiser's Singleton::Get finds it at the end of start-up. It
    // overrides no other hook, so it appears in the journal only once per start-up.
    void Construct() override {
        MakeSingleton<StandInGameManager>();
        Journal().push_back("Game.Construct");
    }
};
ORVANE_REGISTER_COMPONENT(StandInGameManager)

class JournalBindings : public BaseEventBindings {
public:
    // Ties the "tag" key of the asset's JSON to the member, which is how BindFirst and BindSecond
    // become distinguishable in the journal.
    static void Fields(Engine::FieldVisitor& v) { v.Field("tag", &JournalBindings::tag); }
    void BindEvents() override { Journal().push_back("Bind." + tag); }
    std::string tag;
};
ORVANE_REGISTER_ASSET(JournalBindings)

class BootstrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        // Drops entries left by earlier tests; a leftover game manager entry could otherwise
        // affect what the raiser finds.
        Singleton::ResetAll();
        // Returning false tells start-up that no game manager exists, and start-up then ends with
        // a FatalError. The journal entry is written only on success, so "GameInitialized" marks a
        // completed start.
        ManagerConstructor::SetGameInitializedRaiser([] {
            auto gm = Singleton::Get<StandInGameManager>();
            if (!gm) return false;
            Journal().push_back("GameInitialized");
            return true;
        });
        content.Write("templates/Game.json", R"({"name": "Game", "components": [{"type": "StandInGameManager"}]})");
        // Four templates that differ only in name, each with one JournalManager.
        for (const char* n : {"A", "B", "C", "D"})
            content.Write(std::string("templates/") + n + ".json",
                          std::string(R"({"name": ")") + n + R"(", "components": [{"type": "JournalManager"}]})");
        content.Write("assets/BindFirst.json", R"({"type": "JournalBindings", "tag": "first"})");
        content.Write("assets/BindSecond.json", R"({"type": "JournalBindings", "tag": "second"})");
    }
    // Both settings are static. Clearing them keeps this fixture's raiser and required type from
    // reaching tests that run later.
    void TearDown() override {
        ManagerConstructor::SetGameInitializedRaiser(nullptr);
        ManagerConstructor::SetRequiredManager(std::nullopt);
    }

    // The arguments are the bare elements of a JSON array, joined by commas, because the brackets
    // are added here. The two bindings are fixed, and their order is the order in which they must
    // run.
    void WriteContainer(const std::string& initial, const std::string& secondary) {
        content.Write("assets/Container.json", R"({"type": "ManagerContainer", "initializeInitialManagers": [)" + initial +
                                                   R"(], "initializeSecondaryManagers": [)" + secondary +
                                                   R"(], "managerEventBindings": [{"asset": "BindFirst"}, {"asset": "BindSecond"}]})");
    }

    TestSupport::TempContent content;
};

TEST_F(BootstrapTest, HooksRunListByListPassByPassThenBindingsInOrderThenTheGameIsInitialised) {
    // Game and A come from templates in the initial list and B from the secondary one; the scene
    // adds its own PlacedC to the first and PlacedD to the second.
    WriteContainer(R"({"template": "Game"}, {"template": "A"})", R"({"template": "B"})");
    content.Write("scenes/S.json", R"({"objects": [
        {"name": "Bootstrap", "components": [{"type": "ManagerConstructor", "managerContainer": {"asset": "Container"},
           "atSceneInitializeInitialManagerList": [{"path": "PlacedC", "component": "JournalManager"}],
           "atSceneInitializeSecondaryManagerList": [{"path": "PlacedD", "component": "JournalManager"}]}]},
        {"name": "PlacedC", "components": [{"type": "JournalManager"}]},
        {"name": "PlacedD", "components": [{"type": "JournalManager"}]}]})");
    Engine::Runtime rt;
    rt.GetScene().LoadSceneNow("S");
    // The journal is read without a single Step, so everything here ran inside LoadSceneNow.
    // Within a list, all Construct calls come before the first Start, and all Starts before the
    // first End, so a manager can count on its list mates being constructed. B is not constructed
    // until the initial list has ended.
    EXPECT_EQ(Journal(), (std::vector<std::string>{
                             "Game.Construct", "A.Construct", "PlacedC.Construct",  // initial list
                             "A.Start", "PlacedC.Start", "A.End", "PlacedC.End",    // (the stand-in has no init hooks)
                             "B.Construct", "PlacedD.Construct", "B.Start", "PlacedD.Start", "B.End", "PlacedD.End",
                             "Bind.first", "Bind.second", "GameInitialized"}));
    // The engine settings the game starts with.
    EXPECT_EQ(Engine::Tweens::Get().TweenCapacity(), 1000);
    EXPECT_EQ(Engine::Tweens::Get().SequenceCapacity(), 500);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    // Created managers are children of the bootstrap.
    auto* bootstrap = rt.GetScene().FindGameObject("Bootstrap");
    ASSERT_NE(bootstrap, nullptr);
    EXPECT_NE(bootstrap->transform().Find("A"), nullptr);

    // Clears the start-up entries so that the next comparison sees only what the frames add.
    Journal().clear();
    rt.Step(1.0f / 60);
    // The second frame proves that ManagerStart runs once per manager and is not repeated.
    rt.Step(1.0f / 60);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.ManagerStart", "PlacedC.ManagerStart", "B.ManagerStart",
                                                   "PlacedD.ManagerStart"}));
}

TEST_F(BootstrapTest, EmptyListsStillBindAndAnnounce) {
    WriteContainer(R"({"template": "Game"})", "");
    content.Write("scenes/S.json", R"({"objects": [{"name": "Bootstrap",
        "components": [{"type": "ManagerConstructor", "managerContainer": {"asset": "Container"}}]}]})");
    Engine::Runtime rt;
    rt.GetScene().LoadSceneNow("S");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Game.Construct", "Bind.first", "Bind.second", "GameInitialized"}));
}

TEST_F(BootstrapTest, StartUpWithoutAGameManagerIsAFatalErrorWithAClearMessage) {
    // Only A is created, so the raiser finds no StandInGameManager and returns false. No required
    // type is set in this test, so the failure comes at the end of start-up and not from the
    // content check.
    WriteContainer(R"({"template": "A"})", "");
    content.Write("scenes/S.json", R"({"objects": [{"name": "Bootstrap",
        "components": [{"type": "ManagerConstructor", "managerContainer": {"asset": "Container"}}]}]})");
    Engine::Runtime rt;
    try {
        rt.GetScene().LoadSceneNow("S");
        // Reached only if nothing was thrown; FAIL records the failure and returns from the test.
        FAIL() << "start-up went on without a game manager";
    } catch (const Engine::FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("Game Manager is not found"), std::string::npos);
    }
}

TEST_F(BootstrapTest, AContainerNamingATemplateWithoutAManagerIsAContentErrorNamingFileAndPath) {
    content.Write("templates/Plain.json", R"({"name": "Plain"})");
    WriteContainer(R"({"template": "Game"}, {"template": "Plain"})", "");
    try {
        // No Runtime or scene is involved: loading the container asset is enough to reject it.
        Engine::Content::LoadAsset<ManagerContainer>("Container");
        FAIL() << "loaded";
    } catch (const Engine::ContentError& e) {
        // The path counts from zero, so /1 is the second entry, Plain, which has no components at
        // all.
        EXPECT_NE(std::string(e.what()).find("assets/Container.json: /initializeInitialManagers/1"), std::string::npos)
            << e.what();
    }
}

TEST_F(BootstrapTest, AManagerTemplateThatCannotBeBuiltEndsStartUpWithItsContentError) {
    // Replaces the template A written by SetUp with one that carries a key JournalManager does not
    // declare.
    content.Write("templates/A.json", R"({"name": "A", "components": [{"type": "JournalManager", "speeed": 1}]})");
    WriteContainer(R"({"template": "Game"}, {"template": "A"})", R"({"template": "B"})");
    content.Write("scenes/S.json", R"({"objects": [{"name": "Bootstrap",
        "components": [{"type": "ManagerConstructor", "managerContainer": {"asset": "Container"}}]}]})");
    Engine::Runtime rt;
    try {
        rt.GetScene().LoadSceneNow("S");
        FAIL() << "start-up went on without manager A";
    } catch (const Engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("templates/A.json: /components/0/speeed: unknown field"), std::string::npos) << e.what();
    }
    // B is in the secondary list, so it would be built after A; the failure on A must stop
    // start-up before that point.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "B.Construct"), 0);   // nothing after it was made
}

TEST_F(BootstrapTest, CheckingTheContentFindsABootstrapWhoseListsCreateNoGameManager) {
    // Tells the content check which manager type the lists must produce. With it set, a missing
    // game manager is found from the content, before the raiser would have a chance to report it.
    ManagerConstructor::SetRequiredManager(std::type_index(typeid(StandInGameManager)));
    // Names the scene so that ValidateAll has a bootstrap to check.
    content.Write("project.json", R"({"scenes": ["S"]})");
    content.Write("templates/GameHolder.json", R"({"template": "Game"})");   // a template of the template counts
    struct Case {
        const char* initial;
        const char* secondary;
        const char* placed;   // a manager object in the scene, joining the initial list
        bool accepted;
    } cases[] = {
        {R"({"template": "A"})", R"({"template": "B"})", "", false},
        {R"({"template": "Game"}, {"template": "A"})", "", "", true},
        {R"({"template": "A"})", R"({"template": "GameHolder"})", "", true},
        {"", "", "StandInGameManager", true},
        {"", "", "JournalManager", false},
    };
    for (const auto& c : cases) {
        WriteContainer(c.initial, c.secondary);
        // Builds the tail of the bootstrap's JSON. Without a placed manager it only closes the
        // component, its array and the object; with one it first adds the scene list, then appends
        // a second object named Placed. The final "]}" added below closes the object array and the
        // root.
        const std::string placed = *c.placed ? std::string(R"(, "atSceneInitializeInitialManagerList": [{"path": "Placed", "component": ")") +
                                                   c.placed + R"("}]}]}, {"name": "Placed", "components": [{"type": ")" + c.placed + R"("}]})"
                                             : std::string("}]}");
        content.Write("scenes/S.json", std::string(R"({"objects": [{"name": "Bootstrap", "components": [{"type": "ManagerConstructor",
            "managerContainer": {"asset": "Container"})") + placed + "]}");
        const auto errors = Engine::Content::ValidateAll();
        const std::string expected =
            "scenes/S.json: /objects/0/components/0: Game Manager is not found: the manager lists create no StandInGameManager";
        // The comparison works both ways: an accepted case must not contain the message, and a
        // refused case must contain it word for word.
        EXPECT_EQ(std::find(errors.begin(), errors.end(), expected + ", and the game cannot start without one") == errors.end(), c.accepted)
            << c.initial << " | " << c.secondary << " | " << c.placed << "\n" << ::testing::PrintToString(errors);
        // An accepted case must have no errors of any kind, which also catches mistakes in the
        // JSON put together above.
        if (c.accepted) {
            EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        }
        // The run meets the same error when the scene is built, before any manager exists.
        Journal().clear();
        Engine::Runtime rt;
        if (c.accepted) {
            EXPECT_NO_THROW(rt.GetScene().LoadSceneNow("S"));
        } else {
            // A ContentError here, unlike the FatalError of a start that gets as far as the
            // raiser. The empty journal confirms that no Construct ran.
            EXPECT_THROW(rt.GetScene().LoadSceneNow("S"), Engine::ContentError);
            EXPECT_TRUE(Journal().empty());
        }
    }
}

// ---- the registry ----

class Registered : public Engine::Component {};
struct PlainService {
    int calls = 0;
};
// A second plain type whose entry the threads can remove and recreate without touching
// PlainService.
struct OtherPlain {
    int x = 0;
};
class AnInterface {
public:
    virtual ~AnInterface() = default;
    virtual void Do() = 0;
};

TEST(SingletonTest, EngineObjectsAreFoundWhenPresentCachedThenReadDeadUntilRemoved) {
    Singleton::ResetAll();
    Engine::Runtime rt;
    auto& scene = rt.GetScene();
    // Nothing there: none, twice, and nothing is cached.
    EXPECT_FALSE(Singleton::Get<Registered>());
    // The repeated miss and the hit after the component is added show together that a failed
    // lookup leaves nothing behind.
    EXPECT_FALSE(Singleton::Get<Registered>());
    auto& first = scene.CreateGameObject("First").AddComponent<Registered>();
    EXPECT_EQ(Singleton::Get<Registered>().Get(), &first);

    // A second instance does not replace the cached one.
    auto& second = scene.CreateGameObject("Second").AddComponent<Registered>();
    EXPECT_EQ(Singleton::Get<Registered>().Get(), &first);

    // Destroyed: the entry reads dead (never a dangling pointer), even after the memory is gone.
    Engine::Scene::Destroy(&first.gameObject());
    // Runs a frame so that the destruction is carried through before the lookup is repeated.
    rt.Step(1.0f / 60);
    // Second is alive, yet the lookup stays empty: a dead entry is not replaced by a new search
    // until Remove clears it.
    EXPECT_FALSE(Singleton::Get<Registered>());
    Singleton::Remove<Registered>();
    EXPECT_EQ(Singleton::Get<Registered>().Get(), &second);
}

TEST(SingletonTest, PlainObjectsAreSharedAndInterfacesAreRefused) {
    Singleton::ResetAll();
    auto a = Singleton::Get<PlainService>();
    auto b = Singleton::Get<PlainService>();
    EXPECT_EQ(a.get(), b.get());
    Singleton::Remove<PlainService>();
    // Remove drops the registry's entry, so the next Get builds a new object instead of handing
    // out the old one.
    EXPECT_NE(Singleton::Get<PlainService>().get(), a.get());
    try {
        Singleton::Get<AnInterface>();
        FAIL();
    } catch (const NotSupportedError& e) {
        // The message carries the full type name, including its namespace.
        EXPECT_STREQ(e.what(), "(anonymous namespace)::AnInterface cannot be created in Singleton module.");
    }
}

TEST(SingletonTest, PlainLookupsFromManyThreadsAgreeOnOneInstance) {
    Singleton::ResetAll();
    constexpr int kThreads = 8;
    // Sized up front so that each thread writes only its own 200 slots and needs no lock: thread 3
    // at i = 10 writes slot 610.
    std::vector<PlainService*> seen(kThreads * 200);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < 200; ++i) {
                // Other types' entries come and go meanwhile.
                if (i % 50 == 49) Singleton::Remove<OtherPlain>();
                Singleton::Get<OtherPlain>();
                seen[static_cast<size_t>(t * 200 + i)] = Singleton::Get<PlainService>().get();
            }
        });
    // The results may be read only after all writers have finished.
    for (auto& th : threads) th.join();
    for (auto* p : seen) EXPECT_EQ(p, seen.front());
}

struct Greeter {
    virtual ~Greeter() = default;
    virtual std::string Hello() = 0;
};
struct EnglishGreeter : Greeter {
    std::string Hello() override { return "hello"; }
};
struct FrenchGreeter : Greeter {
    std::string Hello() override { return "bonjour"; }
};
// The order of these two registrations fixes the order of the results: English first, French
// second.
ORVANE_REGISTER_IMPLEMENTATION(Greeter, EnglishGreeter)
ORVANE_REGISTER_IMPLEMENTATION(Greeter, FrenchGreeter)

TEST(SingletonTest, ImplementationsAreCreatedOnceInRegistrationOrder) {
    Singleton::ResetAll();
    auto first = Singleton::GetImplementationsOf<Greeter>();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->Hello(), "hello");
    EXPECT_EQ(first[1]->Hello(), "bonjour");
    // The second call must return the same object, not a fresh EnglishGreeter.
    EXPECT_EQ(Singleton::GetImplementationsOf<Greeter>()[0].get(), first[0].get());
}

}  // namespace
