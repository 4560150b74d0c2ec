/*
 * Checks when a mechanic initialises, what drives it each frame and how its lifecycle calls
 * behave, using a Mover as the concrete mechanic. Each test builds an object from a JSON template
 * whose extra fields choose the init, update and manage types. A self-managed mechanic is ticked
 * by an updater component on its own object, while a managed one is entered in the single
 * CoreMechanicsManager under the object's instance id. Stepping the runtime then shows through the
 * mover's flags and position whether it was really driven.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "framework/mechanics/CoreMechanicsManager.hpp"
#include "framework/mechanics/MechanicUpdaterBase.hpp"
#include "framework/mechanics/Mover.hpp"
#include "support/TestContent.hpp"

using namespace Engine;
using OrvaneCore::CoreMechanics::CoreMechanicsManager;
using OrvaneCore::CoreMechanics::MechanicBase;
using OrvaneCore::CoreMechanics::MechanicFixedUpdater;
using OrvaneCore::CoreMechanics::MechanicLateUpdater;
using OrvaneCore::CoreMechanics::MechanicNormalUpdater;
using OrvaneCore::CoreMechanics::MechanicUpdaterBase;
using OrvaneCore::CoreMechanics::StandardMechanics::Mover;

namespace {

// The single leg of one unit takes four such frames, so the eight stepped after initialising are
// more than enough to finish it.
constexpr float Dt = 0.25f;

class MechanicBaseTest : public ::testing::Test {
protected:
    // A mover one unit along +X, once, from (0, 0, 5).
    GameObject& Build(const std::string& fields, int movers = 1) {
        // The fields are pasted in behind repeatType, so they must be empty or begin with a comma.
        // With several movers each gets the same fields.
        std::string components;
        for (int i = 0; i < movers; ++i)
            components += std::string(i ? ", " : "") + R"({"type": "Mover", "vectors": [[1, 0, 0]], "repeatType": "Once")" +
                          fields + "}";
        // Each call overwrites the same template before instantiating it, so the object always
        // reflects the latest fields.
        content.Write("templates/Moving.json", R"({"name": "Moving", "transform": {"position": [0, 0, 5]},
            "components": [)" + components + "]}");
        return rt.GetScene().Instantiate("Moving");
    }

    TestSupport::TempContent content;
    Runtime rt;
};

// Runs all 32 combinations of four init, four update and two manage types. Only a self-managed
// mechanic with an update type other than None ever initialises; for the rest even an explicit
// InitManuel has no effect.
TEST_F(MechanicBaseTest, ManualStartMatrixInitialisesOnlySelfMechanicsWithAnUpdaterAndOnlyOnce) {
    const char* initTypes[] = {"Awake", "Enable", "Start", "Manually"};
    const char* updateTypes[] = {"None", "Normal", "Fixed", "Late"};
    const char* manageTypes[] = {"Self", "Manager"};
    for (const char* initType : initTypes)
        for (const char* updateType : updateTypes)
            for (const char* manageType : manageTypes) {
                const std::string fields = std::string(R"(, "initType": ")") + initType + R"(", "updateType": ")" +
                                           updateType + R"(", "manageType": ")" + manageType + "\"";
                SCOPED_TRACE(fields);
                GameObject& obj = Build(fields);
                Mover& mover = *obj.GetComponent<Mover>();
                const bool self = std::string(manageType) == "Self";
                const bool ticked = self && std::string(updateType) != "None";
                const bool manual = std::string(initType) == "Manually";

                EXPECT_EQ(obj.GetComponent<MechanicUpdaterBase>() != nullptr, ticked);
                // Registration depends on the manage type alone: a managed mechanic is found even
                // when its update type is None.
                EXPECT_EQ(CoreMechanicsManager::Instance()->Find(obj.GetInstanceID()) == &mover, !self);
                rt.Step(Dt);
                // One frame is enough for Awake, Enable and Start alike, so only the manual type
                // may still be waiting here.
                EXPECT_EQ(mover.HasInitialized(), ticked && !manual) << "before InitManuel";
                mover.InitManuel();
                // The second call must change nothing. Taking the offset again from where the
                // mover now stands would move the end of the path away from (1, 0, 5).
                mover.InitManuel();
                EXPECT_EQ(mover.HasInitialized(), ticked);
                EXPECT_EQ(mover.HasBegan(), ticked) << "initialising begins";
                TestSupport::StepFrames(rt, 8, Dt);
                EXPECT_EQ(mover.transform().Position(), ticked ? Vector3(1, 0, 5) : Vector3(0, 0, 5))
                    << "the path was taken from where it started, once";
                Scene::Destroy(&obj);
            }
}

TEST_F(MechanicBaseTest, EachUpdateTypeAddsItsOwnUpdaterBoundToTheMechanic) {
    const struct {
        const char* updateType;
        bool normal, fixed, late;
    } cases[] = {{"Normal", true, false, false}, {"Fixed", false, true, false}, {"Late", false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.updateType);
        GameObject& obj = Build(std::string(R"(, "updateType": ")") + c.updateType + "\"");
        EXPECT_EQ(obj.GetComponent<MechanicNormalUpdater>() != nullptr, c.normal);
        EXPECT_EQ(obj.GetComponent<MechanicFixedUpdater>() != nullptr, c.fixed);
        EXPECT_EQ(obj.GetComponent<MechanicLateUpdater>() != nullptr, c.late);
        // The lookup by base class finds whichever updater was added, and its back reference must
        // lead to the mover on the same object.
        EXPECT_EQ(obj.GetComponent<MechanicUpdaterBase>()->Mechanic(), obj.GetComponent<Mover>());
        Scene::Destroy(&obj);
    }
}

// Calls made too early are dropped, not queued: the Stop before InitManuel does not keep the
// mechanic from beginning once it is initialised.
TEST_F(MechanicBaseTest, LifecycleCallsBeforeInitialisationDoNothing) {
    Mover& mover = *Build(R"(, "initType": "Manually")").GetComponent<Mover>();
    mover.Pause();
    mover.Stop();
    mover.Begin();
    EXPECT_FALSE(mover.HasPaused());
    EXPECT_FALSE(mover.HasStopped());
    EXPECT_FALSE(mover.HasBegan());
    mover.InitManuel();
    EXPECT_TRUE(mover.HasBegan());
    EXPECT_FALSE(mover.HasStopped()) << "the early Stop was not kept";
    mover.Pause();
    // Pausing twice is the same as pausing once; it neither toggles back nor needs two calls to
    // Continue.
    mover.Pause();
    EXPECT_TRUE(mover.HasPaused());
    mover.Continue();
    EXPECT_FALSE(mover.HasPaused());
    mover.Stop();
    mover.Pause();
    EXPECT_FALSE(mover.HasPaused()) << "a stopped mechanic does not pause";
}

// Both movers share one instance id, and the manager holds one mechanic per id, so the second
// finds the place taken and the count stays 1. Disabling the object must drop the entry, or the
// manager would go on offering a mechanic that is switched off.
TEST_F(MechanicBaseTest, OnlyTheFirstManagedMechanicOfAnObjectIsRegisteredAndDisablingRemovesIt) {
    GameObject& obj = Build(R"(, "manageType": "Manager")", 2);
    const std::vector<Mover*> movers = obj.GetComponents<Mover>();
    ASSERT_EQ(movers.size(), 2u);
    CoreMechanicsManager* manager = CoreMechanicsManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().Name(), "CoreMechanicsManager");
    EXPECT_EQ(manager->Find(obj.GetInstanceID()), movers[0]);
    EXPECT_EQ(manager->Count(), 1u);
    obj.SetActive(false);
    EXPECT_EQ(manager->Find(obj.GetInstanceID()), nullptr);
}

TEST_F(MechanicBaseTest, ASecondManagerDestroysItselfAndTheFirstStaysTheInstance) {
    Build("");
    CoreMechanicsManager* first = CoreMechanicsManager::Instance();
    ASSERT_NE(first, nullptr);
    GameObject& another = rt.GetScene().CreateGameObject("Another");
    // Taken before the component is added, because afterwards the object may be gone and only a
    // Ref can tell that; no frame is stepped before the check.
    Ref<GameObject> anotherRef(&another);
    another.AddComponent<CoreMechanicsManager>();
    EXPECT_FALSE(anotherRef);
    EXPECT_EQ(CoreMechanicsManager::Instance(), first);
    Build("");
    EXPECT_EQ(rt.GetScene().FindObjectsOfType<CoreMechanicsManager>().size(), 1u) << "one for all mechanics";
}

}  // namespace
