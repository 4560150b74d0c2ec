// World touches on the shipped game scene: the raycast manager the bootstrap creates finds a touchable box
// on the road through the camera rig's main camera, and only that box hears the press, hold and release.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/services/Input.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/raycast/RaycastManager.hpp"
#include "framework/helpers/raycast/RaycastableComponent.hpp"
#include "game/player/PlayerManager.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

namespace WorldTouchTest {

// Writes down what it hears.
class TouchNotes final : public OrvaneCore::Essential::RaycastSystem::RaycastableComponent {
public:
    // Each callback appends one word and ignores the touch point, so the list shows both the order
    // and the number of calls.
    void RaycastStartTouch(const Engine::Vector3&) override { notes.push_back("start"); }
    void RaycastPerformingTouch(const Engine::Vector3&) override { notes.push_back("hold"); }
    void RaycastEndTouch(const Engine::Vector3&) override { notes.push_back("end"); }
    std::vector<std::string> notes;
};
ORVANE_REGISTER_COMPONENT(TouchNotes)

}  // namespace WorldTouchTest

namespace {

TEST(WorldTouch, TheShippedRaycastManagerForwardsATapOnATouchableBoxToIt) {
    // The data folder and the content are declared before the runtime, so they are destroyed after
    // it and outlive everything the scene loaded from them.
    TestSupport::TempDataFolder data;
    TestSupport::ShippedContent content;
    auto rt = std::make_unique<Engine::Runtime>();
    rt->GetScene().LoadSceneNow("GameScene");
    TestSupport::StepFrames(*rt, 3);
    ASSERT_TRUE(OrvaneCore::Managers::Singleton::Get<OrvaneCore::Essential::RaycastSystem::RaycastManager>());
    auto* player = OrvaneGame::Player::PlayerManager::Instance();
    ASSERT_NE(player, nullptr);

    // The box is placed and given its collider before the listener is added. The returned
    // reference belongs to the scene's object and is valid only while that box lives.
    auto make = [&](const char* name, const Engine::Vector3& at) -> WorldTouchTest::TouchNotes& {
        Engine::GameObject& box = rt->GetScene().CreateGameObject(name);
        box.transform().SetPosition(at);
        box.AddComponent<Engine::BoxCollider>();
        return box.AddComponent<WorldTouchTest::TouchNotes>();
    };
    // The target is 1 up and 8 ahead of the figure. The second box stands at the same height and
    // depth but 3 to the side.
    const Engine::Vector3 ahead = player->FigurePosition() + Engine::Vector3(0, 1, 8);
    WorldTouchTest::TouchNotes& touched = make("Touched", ahead);
    WorldTouchTest::TouchNotes& beside = make("Beside", ahead + Engine::Vector3(3, 0, 0));

    // The world point is projected once, and the finger goes down and up at that same screen
    // position, so the tap has no drag in it.
    const Engine::Vector3 seen = Engine::Camera::Main()->WorldToScreenPoint(ahead);
    Engine::Input::FingerDown(0, {seen.x, seen.y});
    TestSupport::StepFrames(*rt, 2);
    Engine::Input::FingerUp(0, {seen.x, seen.y});
    TestSupport::StepFrames(*rt, 1);
    // The list depends on the frame counts above: two frames with the finger down and one after
    // its release give one start, two holds and one end.
    EXPECT_EQ(touched.notes, (std::vector<std::string>{"start", "hold", "hold", "end"}));
    // Silence here rules out a manager that sends the touch to every listener in the scene.
    EXPECT_TRUE(beside.notes.empty());
}

}  // namespace
