// World touches: a press casts from the camera through the pointer, each kind of touch picks one object
// (highest order, then nearest; an ignore marker hides what lies behind it), and that object alone hears
// the press, the hold and the release, unless it is destroyed on the way.
#include "framework/helpers/raycast/RaycastManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Input.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "framework/helpers/raycast/RaycastableComponent.hpp"
#include "support/TestContent.hpp"

namespace RaycastTest {

// The list is a static inside the function, so the recorders and the tests share one journal that
// outlives any single test. SetUp therefore empties it, and tests clear it again wherever only the
// later lines matter.
std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

// A touchable that writes down what it hears: "<object> start", "<object> hold", "<object> end".
class TouchRecorder final : public OrvaneCore::Essential::RaycastSystem::RaycastableComponent {
public:
    // The name is read when the event arrives, not when the object is made, so a SetName after
    // Instantiate is what the journal shows.
    void RaycastStartTouch(const Engine::Vector3&) override { Journal().push_back(gameObject().Name() + " start"); }
    void RaycastPerformingTouch(const Engine::Vector3&) override { Journal().push_back(gameObject().Name() + " hold"); }
    void RaycastEndTouch(const Engine::Vector3&) override { Journal().push_back(gameObject().Name() + " end"); }
};
// The templates name this component by the string "TouchRecorder", so it has to be registered
// before Touchable.json can be instantiated.
ORVANE_REGISTER_COMPONENT(TouchRecorder)

}  // namespace RaycastTest

namespace {

using Engine::Vector3;
using OrvaneCore::Essential::RaycastSystem::RaycastManager;
using RaycastTest::Journal;

// The camera looks along +Z from z = -10 through the screen's centre.
constexpr Engine::Vector2 kCentre{270, 480};

// Each test gets its own temporary content, runtime, camera and constructed manager. Input, the
// object helper, the singleton entry and the journal are reached through static calls instead, so
// SetUp and TearDown have to reset them by hand.
class RaycastManagerTest : public ::testing::Test {
protected:
    // The order matters: shared state is cleared first, then the templates and the catalog are
    // written, and only then are objects instantiated from them. The camera is made before the
    // manager here; the test that makes it afterwards builds its own pair.
    void SetUp() override {
        Journal().clear();
        Engine::Input::Reset();
        OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll();
        // Layer 12 is the number that tests pass to Touchable to put a box in the reach of
        // "Pieces"; the default of 0 leaves it to "World".
        content.Write("project.json", R"({"productName": "Test", "version": "1", "scenes": [], "layers": {"Touch": 12}})");
        // Two kinds of touch with separate layers. Only "World" sets checkUI, which is what the
        // widget test relies on, and it is listed first, the order in which the expected journals
        // name the two kinds within a frame.
        content.Write("assets/Catalog.json", R"({"type": "RaycastCatalog", "raycastItemList": [
            {"name": "World", "layerMask": ["Default"], "sphereCastRadius": 0.1, "hitArrayCapacity": 8, "checkUI": true},
            {"name": "Pieces", "layerMask": ["Touch"], "sphereCastRadius": 0.1, "hitArrayCapacity": 8}]})");
        content.Write("templates/Manager.json", R"({"name": "Raycast", "components": [
            {"type": "RaycastManager", "raycastCatalogBlueprint": {"asset": "Catalog"}}]})");
        content.Write("templates/Camera.json", R"({"name": "Camera", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "isMain": true}]})");
        content.Write("templates/Touchable.json", R"({"name": "Touchable", "components": [
            {"type": "BoxCollider"}, {"type": "TouchRecorder"}]})");
        content.Write("templates/Blocker.json", R"({"name": "Blocker", "components": [
            {"type": "BoxCollider"}, {"type": "IgnoreRaycast"}]})");
        content.Write("templates/Plain.json", R"({"name": "Plain", "components": [{"type": "BoxCollider"}]})");
        // The button is the widget that a press at kCentre is expected to land on. Only the widget
        // test instantiates this template, so every other press meets no interface.
        content.Write("templates/Hud.json", R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
            {"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}]}]})");
        scene().Instantiate("Camera");
        manager = scene().Instantiate("Manager").GetComponent<RaycastManager>();
        manager->Construct();
    }
    void TearDown() override {
        Engine::Input::Reset();
        // The entry is not owned by the fixture, so without this the next test would start with a
        // manager whose runtime is gone.
        OrvaneCore::Managers::Singleton::Remove<RaycastManager>();
    }

    Engine::Scene& scene() { return rt.GetScene(); }
    // A touchable box named `name` at distance z on the ray, with `order`.
    Engine::GameObject& Touchable(const std::string& name, float z, int order, int layer = 0) {
        Engine::GameObject& obj = scene().Instantiate("Touchable", Vector3(0, 0, z), Engine::Quaternion());
        obj.SetName(name);
        obj.SetLayer(layer);
        obj.GetComponent<RaycastTest::TouchRecorder>()->SetRaycastOrder(order);
        return obj;
    }
    // The finger event takes effect in the frame stepped here. That one frame gives the picked
    // object both its start and its first hold, so a Press followed directly by a Release reads
    // start, hold, end.
    void Press(Engine::Vector2 at = kCentre) {
        Engine::Input::FingerDown(0, at);
        TestSupport::StepFrames(rt, 1);
    }
    void Hold(int frames) { TestSupport::StepFrames(rt, frames); }
    // The frame of the release brings only the end and no further hold, which keeps the hold
    // counts equal to one for Press plus the frames passed to Hold.
    void Release(Engine::Vector2 at = kCentre) {
        Engine::Input::FingerUp(0, at);
        TestSupport::StepFrames(rt, 1);
    }

    // Members are destroyed in reverse order, so the runtime goes before the temporary content it
    // was loaded from.
    TestSupport::TempContent content{"raycast"};
    Engine::Runtime rt;
    RaycastManager* manager = nullptr;
};

// One row of a scene on the ray. The order is used only for "touch"; the other two kinds have no
// recorder to set it on.
struct Placed {
    const char* name;
    const char* kind;   // "touch", "ignore" or "plain" (a collider that is no raycastable)
    float z;
    int order = 0;
};

// Every case runs a full press and release in the same scene and compares the whole journal, so an
// extra line from an object that should have stayed silent fails as surely as a missing one. In
// the wall case, seen from the camera at z = -10, the boxes are centred 10, 14 and 18 units away:
// the wall at 14 cuts off order 9 at 18, and "front" wins with order 1.
TEST_F(RaycastManagerTest, APressPicksTheHighestOrderThenTheNearestAndStopsAtAnIgnoreMarker) {
    struct Case {
        const char* what;
        std::vector<Placed> placed;
        const char* picked;   // nullptr: nothing
    };
    const std::vector<Case> cases = {
        {"a higher order behind wins", {{"near1", "touch", 0, 1}, {"far2", "touch", 5, 2}}, "far2"},
        {"of equal orders the nearer wins", {{"far", "touch", 8, 3}, {"near", "touch", 2, 3}}, "near"},
        {"an ignore marker hides even higher orders behind it",
         {{"front", "touch", 0, 1}, {"wall", "ignore", 4}, {"behind", "touch", 8, 9}}, "front"},
        {"an ignore marker in front hides everything", {{"wall", "ignore", -3}, {"behind", "touch", 4, 9}}, nullptr},
        {"a collider that is no raycastable neither counts nor blocks", {{"box", "plain", -3}, {"behind", "touch", 4, 0}},
         "behind"},
        {"negative orders still win over nothing", {{"low", "touch", 3, -5}}, "low"},
        {"nothing on the ray", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Engine::GameObject*> made;
        for (const Placed& p : c.placed) {
            Engine::GameObject* obj = nullptr;
            if (std::string(p.kind) == "touch") obj = &Touchable(p.name, p.z, p.order);
            else obj = &scene().Instantiate(std::string(p.kind) == "ignore" ? "Blocker" : "Plain", Vector3(0, 0, p.z),
                                            Engine::Quaternion());
            obj->SetName(p.name);
            made.push_back(obj);
        }
        Journal().clear();
        Press();
        Release();
        // A null pick means that an empty journal is expected, not that the check is skipped.
        const std::vector<std::string> want =
            c.picked ? std::vector<std::string>{std::string(c.picked) + " start", std::string(c.picked) + " hold",
                                                std::string(c.picked) + " end"}
                     : std::vector<std::string>{};
        EXPECT_EQ(Journal(), want);
        for (Engine::GameObject* obj : made) Engine::Scene::Destroy(obj);
        // The extra frame lets the destruction finish, so the boxes of one case cannot be hit by
        // the press of the next.
        TestSupport::StepFrames(rt, 1);
    }
}

// The press gives one hold, the three frames after it three and the frame with the moved finger
// one more, five in all before the end. The release happens away from the object and still reaches
// it, because the pick is made at the press and not repeated.
TEST_F(RaycastManagerTest, TheHeldObjectAloneHearsEveryFrameOfTheHoldAndTheRelease) {
    Touchable("chosen", 5, 2);
    Touchable("passed", 0, 1);
    // Its order of 7 would beat the other two if the ray met it; six units to the side it must not
    // count.
    Touchable("aside", 0, 7).transform().SetPosition(Vector3(6, 0, 0));
    Press();
    Hold(3);
    // Moving the finger off the object keeps the touch on it until the release.
    Engine::Input::FingerMove(0, {10, 10});
    Hold(1);
    Release({10, 10});
    EXPECT_EQ(Journal(), (std::vector<std::string>{"chosen start", "chosen hold", "chosen hold", "chosen hold", "chosen hold",
                                                   "chosen hold", "chosen end"}));
    // A later frame without a press hears nothing.
    Journal().clear();
    Hold(2);
    EXPECT_TRUE(Journal().empty());
}

// The piece stands nearer than the world box on the same ray but does not hide it, since each kind
// looks only at its own layers. Both therefore get a pick from one press, and in each phase
// "World" reports before "Pieces".
TEST_F(RaycastManagerTest, TwoKindsOfTouchEachHoldTheirOwnObjectDuringOnePress) {
    Touchable("world", 6, 0, 0);
    Touchable("piece", 3, 0, 12);
    Press();
    Release();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"world start", "piece start", "world hold", "piece hold", "world end",
                                                   "piece end"}));
}

// "World" checks the interface and so stays idle for the whole press, release included, while
// "Pieces" picks as usual from the same pointer.
TEST_F(RaycastManagerTest, APressOnAWidgetLeavesTheKindsThatCheckTheInterfaceIdleUntilTheNextPress) {
    Touchable("world", 6, 0, 0);
    Touchable("piece", 3, 0, 12);
    Engine::GameObject& hud = scene().Instantiate("Hud");
    Press();
    Release();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"piece start", "piece hold", "piece end"}));

    // No frame is stepped between this and the next press, so the button must already have stopped
    // counting in the frame of that press.
    Engine::Scene::Destroy(&hud);
    Journal().clear();
    Press();
    Release();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"world start", "piece start", "world hold", "piece hold", "world end",
                                                   "piece end"}));
}

// Both ways of losing the held object must silence it and also empty the slot of "World"; a slot
// left filled would keep pointing at an object that is gone.
TEST_F(RaycastManagerTest, AnObjectDestroyedOrDisabledWhileHeldHearsNothingMore) {
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        Engine::GameObject& held = Touchable("held", 5, 1);
        Press();
        Hold(1);
        if (destroy) Engine::Scene::Destroy(&held);
        else held.SetActive(false);
        // Drops the start and the holds heard while the object was still alive, so any line from
        // here on is a failure.
        Journal().clear();
        // In the same frame (the destroyed object's memory is still there) and in the frames after.
        manager->PerformingTouch(Vector3(kCentre, 0));
        Hold(2);
        Release();
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty journal.
        EXPECT_TRUE(Journal().empty()) << Journal().front();
        EXPECT_FALSE(manager->Catalog()->Find("World")->HaveRaycastItem());
        // A disabled object still exists and would stay in the scene for good; the destroyed one
        // must not be touched through this reference again.
        if (!destroy) Engine::Scene::Destroy(&held);
        TestSupport::StepFrames(rt, 1);
    }
}

// The fixture's manager and camera are replaced, with a frame in between so that both are gone
// before the new manager is constructed. Construct is not called again once the camera appears, so
// the second press succeeds only if the camera is looked up later than Construct.
TEST_F(RaycastManagerTest, TheCameraMadeAfterTheManagerIsFound) {
    OrvaneCore::Managers::Singleton::Remove<RaycastManager>();
    Engine::Scene::Destroy(&manager->gameObject());
    Engine::Scene::Destroy(scene().FindGameObject("Camera"));
    TestSupport::StepFrames(rt, 1);
    manager = scene().Instantiate("Manager").GetComponent<RaycastManager>();
    manager->Construct();
    Touchable("box", 3, 0);
    Press();   // no camera: nothing, and nothing breaks
    Release();
    EXPECT_TRUE(Journal().empty());
    scene().Instantiate("Camera");
    Press();
    Release();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"box start", "box hold", "box end"}));
}

// The three items carry five faults, and one load has to report them all, each with the path of
// its item. Were nothing thrown, the collected text would stay empty and every search below would
// fail, so no separate check for the throw is needed.
TEST(RaycastCatalog, ABrokenCatalogIsAContentErrorAtItsField) {
    TestSupport::TempContent content("raycast-catalog");
    content.Write("assets/Bad.json", R"({"type": "RaycastCatalog", "raycastItemList": [
        {"name": "A", "sphereCastRadius": -1, "hitArrayCapacity": 0},
        {"name": "A", "layerMask": ["Nowhere"]},
        {"layerMask": []}]})");
    std::string all;
    try {
        Engine::Content::LoadAsset<OrvaneCore::Essential::RaycastSystem::RaycastCatalog>("Bad");
    } catch (const Engine::ContentError& e) {
        for (const auto& m : e.Errors()) all += m + "\n";
    }
    EXPECT_NE(all.find("/raycastItemList/0/sphereCastRadius: sphereCastRadius must be"), std::string::npos) << all;
    EXPECT_NE(all.find("/raycastItemList/0/hitArrayCapacity: hitArrayCapacity must be at least 1"), std::string::npos) << all;
    EXPECT_NE(all.find("/raycastItemList/1/name: the name 'A' is already used by item 0"), std::string::npos) << all;
    EXPECT_NE(all.find("/raycastItemList/1/layerMask/0: unknown layer 'Nowhere'"), std::string::npos) << all;
    EXPECT_NE(all.find("/raycastItemList/2: a raycast item needs \"name\""), std::string::npos) << all;
}

}  // namespace
