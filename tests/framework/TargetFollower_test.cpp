/*
 * Checks a component that copies a target's position on chosen axes, and another that spins an
 * object about its own or the world's axes. Build writes a rig template from a piece of JSON, so
 * each test picks the follower's fields and the link to the target comes from the template. The
 * tests then move the target, step the runtime and read the follower's position. Expected numbers
 * start from the rig's layout, with the target at (1, 2, 3) and the follower at (0, 5, 0).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "framework/helpers/AutoBasicRotation.hpp"
#include "framework/helpers/TargetFollower.hpp"
#include "support/TestContent.hpp"

using namespace Engine;
using OrvaneCore::Helpers::AutoBasicRotation;
using OrvaneCore::Helpers::SpaceEnum;
using OrvaneCore::Helpers::TargetFollower;
using OrvaneCore::Utility::UpdateType;

namespace {

class TargetFollowerTest : public ::testing::Test {
protected:
    // A target and a follower side by side, the follower configured by `fields`.
    GameObject& Build(const std::string& fields) {
        // `fields` is pasted into the component's object right after the target, so it must begin
        // with a comma and must not close the brace.
        content.Write("templates/FollowRig.json", R"({"name": "Rig", "children": [
            {"name": "Target", "transform": {"position": [1, 2, 3]}},
            {"name": "Follower", "transform": {"position": [0, 5, 0]},
             "components": [{"type": "TargetFollower", "target": {"path": "Target", "component": "Transform"})" +
                                                          fields + "}]}]}");
        return rt.GetScene().Instantiate("FollowRig");
    }
    // The name must be that of an existing child, because the result of Find is dereferenced at
    // once.
    static Transform& Child(GameObject& rig, const char* name) { return *rig.transform().Find(name); }

    TestSupport::TempContent content;
    Runtime rt;
};

TEST_F(TargetFollowerTest, FollowsTheChosenAxesAndKeepsItsOwnHeight) {
    GameObject& rig = Build(R"(, "followX": true, "followZ": true)");
    Transform& target = Child(rig, "Target");
    Transform& follower = Child(rig, "Follower");
    target.SetPosition({4, 9, -2});
    rt.Step(1.0f / 60);
    // The target's height of 9 is ignored because followY is not set, so y stays 5.
    EXPECT_EQ(follower.Position(), (Vector3{4, 5, -2}));
}

TEST_F(TargetFollowerTest, KeepOffsetHoldsTheDistanceItHadWhenCreated) {
    GameObject& rig = Build(R"(, "keepOffset": true, "followX": true, "followY": true, "followZ": true)");
    Transform& target = Child(rig, "Target");
    Transform& follower = Child(rig, "Follower");
    // The offset is target minus follower: (1 - 0, 2 - 5, 3 - 0).
    EXPECT_EQ(follower.gameObject().GetComponent<TargetFollower>()->Offset(), (Vector3{1, -3, 3}));
    target.SetPosition({11, 12, 13});
    rt.Step(1.0f / 60);
    // The offset is taken off the target's new position: (11 - 1, 12 + 3, 13 - 3).
    EXPECT_EQ(follower.Position(), (Vector3{10, 15, 10}));
}

TEST_F(TargetFollowerTest, EachUpdateTypeAddsItsFollowerAndEmptyAddsNone) {
    struct Case {
        const char* updateType;
        bool normal, fixed, late;
    };
    for (const Case& c : std::vector<Case>{{"Normal", true, false, false},
                                           {"Fixed", false, true, false},
                                           {"Late", false, false, true},
                                           {"Empty", false, false, false}}) {
        SCOPED_TRACE(c.updateType);
        GameObject& rig = Build(std::string(R"(, "followX": true, "updateType": ")") + c.updateType + "\"");
        GameObject& follower = Child(rig, "Follower").gameObject();
        EXPECT_EQ(follower.GetComponent<TargetFollower::NormalUpdateFollower>() != nullptr, c.normal);
        EXPECT_EQ(follower.GetComponent<TargetFollower::FixedUpdateFollower>() != nullptr, c.fixed);
        EXPECT_EQ(follower.GetComponent<TargetFollower::LateUpdateFollower>() != nullptr, c.late);
        Child(rig, "Target").SetPosition({7, 0, 0});
        TestSupport::StepFrames(rt, 3);  // at 60 fps a physics step falls within three frames
        // The follower starts at x = 0, so 0 means it never moved and 7 means it reached the
        // target.
        EXPECT_EQ(Child(rig, "Follower").Position().x, std::string(c.updateType) == "Empty" ? 0.0f : 7.0f);
        Scene::Destroy(&rig);
    }
}

TEST_F(TargetFollowerTest, WithoutATargetOrOnceItIsDestroyedNothingMoves) {
    GameObject& lonely = rt.GetScene().CreateGameObject("Lonely");
    // Away from the origin, so that a jump to zero would show.
    lonely.transform().SetPosition({1, 1, 1});
    auto& f = lonely.AddComponent<TargetFollower>();  // no target set
    EXPECT_EQ(f.Offset(), (Vector3{0, 0, 0}));
    rt.Step(1.0f / 60);
    EXPECT_EQ(lonely.transform().Position(), (Vector3{1, 1, 1}));

    GameObject& rig = Build(R"(, "followX": true, "followY": true, "followZ": true)");
    rt.Step(1.0f / 60);
    Transform& follower = Child(rig, "Follower");
    EXPECT_EQ(follower.Position(), (Vector3{1, 2, 3}));
    Scene::Destroy(&Child(rig, "Target").gameObject());
    // Two frames, so that at least one runs with the target already gone.
    rt.Step(1.0f / 60);
    rt.Step(1.0f / 60);
    EXPECT_EQ(follower.Position(), (Vector3{1, 2, 3}));
}

TEST_F(TargetFollowerTest, AnUpdateTypeOutsideTheEnumerationFailsWhenCreated) {
    LogCapture log;
    GameObject& obj = rt.GetScene().CreateGameObject("Odd");
    // Kept inactive while the component is added, so the bad value is in place before activation
    // starts the component up.
    obj.SetActive(false);
    auto& f = obj.AddComponent<TargetFollower>();
    f.updateType = static_cast<UpdateType>(7);
    obj.SetActive(true);
    EXPECT_TRUE(log.Contains("updateType"));
    EXPECT_EQ(obj.GetComponent<TargetFollower::UpdateFollowerBase>(), nullptr);
}

TEST_F(TargetFollowerTest, AutoBasicRotationSpinsAboutOwnOrWorldAxes) {
    for (SpaceEnum space : {SpaceEnum::Local, SpaceEnum::World}) {
        SCOPED_TRACE(static_cast<int>(space));
        GameObject& obj = rt.GetScene().CreateGameObject("Spinner");
        // Tipped by 90 degrees about x, so that the object's z axis and the world's z axis differ.
        // From an unturned start both cases would give the same answer.
        const Quaternion start = Math::Euler(90, 0, 0);
        obj.transform().SetRotation(start);
        auto& spin = obj.AddComponent<AutoBasicRotation>();
        spin.rotateVector = {0, 0, 90};
        spin.rotateSpace = space;
        TestSupport::StepFrames(rt, 60);  // one second
        const Quaternion turn = Math::Euler(0, 0, 90);
        // A turn multiplied on the right is about the object's own axes, one on the left about the
        // world's.
        const Quaternion expected = space == SpaceEnum::Local ? start * turn : turn * start;
        EXPECT_LT(Math::Angle(obj.transform().Rotation(), expected), 0.05f);
        Scene::Destroy(&obj);
    }
}

// A coin turns about the world's up axis under a holder turned its own way; the holder may turn meanwhile.
TEST_F(TargetFollowerTest, AutoBasicRotationAboutWorldAxesHoldsUnderATurnedParentThatTurnsAgain) {
    GameObject& holder = rt.GetScene().CreateGameObject("Holder");
    holder.transform().SetRotation(Math::Euler(0, 40, 30));
    GameObject& coin = rt.GetScene().CreateGameObject("Coin", &holder.transform());
    coin.transform().SetLocalRotation(Math::Euler(90, 0, 0));
    auto& spin = coin.AddComponent<AutoBasicRotation>();
    spin.rotateVector = {0, 180, 0};
    spin.rotateSpace = SpaceEnum::World;
    const Quaternion start = coin.transform().Rotation();
    TestSupport::StepFrames(rt, 30);  // half a second: 90 degrees
    EXPECT_LT(Math::Angle(coin.transform().Rotation(), Math::Euler(0, 90, 0) * start), 0.05f);
    // The holder turns: the coin turns with it, and keeps spinning about the world's up axis.
    const Quaternion holderTurn = Math::Euler(20, 0, 0);
    holder.transform().SetRotation(holderTurn * holder.transform().Rotation());
    // Read again after the holder's turn, which carried the coin along. The second half second
    // must add 90 degrees from here. A spin axis converted to the holder's space once and then
    // kept would have tilted with the holder and would fail.
    const Quaternion turned = coin.transform().Rotation();
    TestSupport::StepFrames(rt, 30);
    EXPECT_LT(Math::Angle(coin.transform().Rotation(), Math::Euler(0, 90, 0) * turned), 0.05f);
}

}  // namespace
