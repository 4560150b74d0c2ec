// The wheel of arms: its layout, turn time and range from upgrades and doors, the targets in range, one
// slap per arm per turn at any frame rate, the bonus throws, new arms and new hands, and the body colours.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/services/Log.hpp"
#include "game/arms/PlayerMaterialCatalog.hpp"
#include "game/upgrades/UpgradeData.hpp"
#include "game/upgrades/UpgradeManager.hpp"
#include "tests/game/arms/ArmTestScene.hpp"

using namespace ArmTest;
using Engine::Vector3;
using Game::Scripts::InGame::Utility::PlayerMaterialCatalog;
using OrvaneGame::InGame::UpgradeSystem::UpgradeData;
using OrvaneGame::InGame::UpgradeSystem::UpgradeManager;

namespace {

// Fixture for the wheel tests, adding upgrade assets, a way to time a turn and bare targets to
// what ArmScene offers. The helpers are public because a table of lambdas below calls them through
// a RingTest reference, which protected access would not allow from a test's own class.
class RingTest : public ::testing::Test, public ArmScene {
public:
    // Upgrade assets and a manager holding their copies.
    void WriteUpgrades(int fireRateLevel, int rangeLevel, int maxLevel = 20) {
        // The name is both the file name and the upgradeName, and tests later ask the manager for
        // the upgrade by that same name.
        const auto write = [&](const std::string& name, int lvl) {
            content.Write("assets/upgrades/" + name + ".json",
                          R"({"type": "UpgradeData", "upgradeName": ")" + name + R"(", "level": )" + std::to_string(lvl) +
                              R"(, "maxLevel": )" + std::to_string(maxLevel) +
                              R"(, "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}})");
        };
        write("FireRate", fireRateLevel);
        write("Range", rangeLevel);
    }
    // The order matters: the files must exist before they are loaded, and the list must be filled
    // before Construct runs over it.
    UpgradeManager& MakeUpgrades(int fireRateLevel, int rangeLevel, int maxLevel = 20) {
        WriteUpgrades(fireRateLevel, rangeLevel, maxLevel);
        auto& um = scene().CreateGameObject("UpgradeManager").AddComponent<UpgradeManager>();
        um.upgradeList = {Engine::Content::LoadAsset<UpgradeData>("upgrades/FireRate"),
                          Engine::Content::LoadAsset<UpgradeData>("upgrades/Range")};
        um.Construct();
        return um;
    }
    PlayerArmManager& MakeUpgradedRing(float duration = 3.0f) {
        // The last argument holds back Init, so the upgrade data can be set first and Init, called
        // here by hand, finds it.
        PlayerArmManager& ring = MakeRing(5, duration, false);
        ring.fireRateUpgradeData = Engine::Content::LoadAsset<UpgradeData>("upgrades/FireRate");
        ring.rangeUpgradeData = Engine::Content::LoadAsset<UpgradeData>("upgrades/Range");
        ring.Init();
        return ring;
    }
    // Seconds the wheel takes for one turn, measured by stepping it.
    float MeasureTurn(PlayerArmManager& ring, float dt = kDt) {
        ring.SetDisableMovement(false);
        int frames = 0;
        // The timer is also zero while the wheel stands, so without this step the first loop would
        // end before it began.
        Step(1, dt);   // into the turn
        while (ring.FullRotateTimer() != 0.0f && frames < 10000) {
            Step(1, dt);
            ++frames;
        }
        frames = 0;
        // The check comes after the step because the timer is zero at this point, and a plain
        // while would count no frames.
        do {
            Step(1, dt);
            ++frames;
        } while (ring.FullRotateTimer() != 0.0f && frames < 10000);
        return frames * dt;
    }
    // A target is just a placed transform, which is all that AddRangeObj is given.
    Engine::Transform& MakeTarget(const Vector3& at) {
        auto& t = scene().CreateGameObject("Target").transform();
        t.SetPosition(at);
        return t;
    }
};

// Arms stand on a circle of radius 2 in the plane of y and z, with the first at the top. Five arms
// are 72 degrees apart, so the second stands at y 0.618 and z 1.902, turned by the same 72
// degrees, and its separator is at 72 + 36 = 108.
TEST_F(RingTest, TheArmsStandEvenlyOnTheWheelWithSeparatorsHalfWay) {
    PlayerArmManager& ring = MakeRing(5);
    ASSERT_EQ(ring.currentArms.size(), 5u);
    ASSERT_EQ(ring.CurrentSeparators().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const float a = 72.0f * static_cast<float>(i);
        Engine::Transform& t = ring.currentArms[i]->transform();
        EXPECT_EQ(t.Parent(), ring.armHolder.Get());
        EXPECT_NEAR(t.LocalPosition().y, 2.0f * std::cos(a * Engine::Math::Deg2Rad), 1e-4f);
        EXPECT_NEAR(t.LocalPosition().z, 2.0f * std::sin(a * Engine::Math::Deg2Rad), 1e-4f);
        // Rotations are compared by the angle between them, because different Euler triples can
        // describe the same rotation.
        EXPECT_LT(Engine::Math::Angle(t.LocalRotation(), Engine::Math::Euler(a, 0.0f, 0.0f)), 0.01f);
        EXPECT_EQ(ring.currentArms[i]->Seperator(), ring.CurrentSeparators()[i].Get());
        EXPECT_LT(Engine::Math::Angle(ring.CurrentSeparators()[i]->LocalRotation(), Engine::Math::Euler(a + 36.0f, 0.0f, 0.0f)), 0.01f);
    }
    EXPECT_FLOAT_EQ(ring.raySource->LocalScale().z, PlayerArmManager::RaySourceLength);
    // A new wheel stands still, so tests that need it to turn have to switch movement on.
    EXPECT_TRUE(ring.DisableMovement());
}

TEST_F(RingTest, UpgradesAndDoorsSetTheTurnTimeAndTheRange) {
    // EaseOutCirc of level / 20: level 10 gives √0.75 of the full upgrade.
    const float half = std::sqrt(0.75f);
    // A full fire rate upgrade takes 1 s off the turn and a full range upgrade adds 5. The stored
    // duration is not limited, but the turn itself is: 3 - 1 - 0.5 = 1.5 s is kept and the wheel
    // still takes 2 s. The range is held between 1 and 23.7: 5 - 10 becomes 1, and 5 + 5 + 30
    // becomes 23.7.
    const struct {
        const char* what;
        int fireRateLevel, rangeLevel;
        float fireDoor, rangeDoor;
        float duration, turn, range;
    } cases[] = {
        {"nothing bought", 0, 0, 0.0f, 0.0f, 3.0f, 3.0f, 5.0f},
        {"half way", 10, 10, 0.0f, 0.0f, 3.0f - half, 3.0f - half, 5.0f + 5.0f * half},
        {"maxed", 20, 20, 0.0f, 0.0f, 2.0f, 2.0f, 10.0f},
        {"maxed with a door: never below 2 s", 20, 20, 0.5f, 3.0f, 1.5f, 2.0f, 13.0f},
        {"a slowing door and a short range door", 0, 0, -1.0f, -10.0f, 4.0f, 4.0f, 1.0f},
        {"the range stops at 23.7", 0, 20, 0.0f, 30.0f, 3.0f, 3.0f, 23.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Scene and singletons are both emptied, or the previous row's upgrade manager could still
        // answer for the new one.
        scene().ClearAll();
        OrvaneCore::Managers::Singleton::ResetAll();
        MakeUpgrades(c.fireRateLevel, c.rangeLevel);
        PlayerArmManager& ring = MakeUpgradedRing(3.0f);
        ring.IncreaseFireRateWithDoor(c.fireDoor);
        ring.IncreaseRangeWithDoor(c.rangeDoor);
        EXPECT_NEAR(ring.RotateDuration(), c.duration, 1e-4f);
        // The turn is measured before the range is read, because the range stays 0 until the wheel
        // has moved. The tolerance of two frames covers the whole-frame measurement.
        EXPECT_NEAR(MeasureTurn(ring), c.turn, 2.0f * kDt);
        EXPECT_NEAR(ring.CurrentRange(), c.range, 1e-4f);
    }
}

// The ring exists before the upgrades are bought and no frame runs in between, so the new values
// have to arrive through the purchase itself.
TEST_F(RingTest, ABoughtLevelIsHeardAtOnce) {
    UpgradeManager& um = MakeUpgrades(0, 0);
    PlayerArmManager& ring = MakeUpgradedRing();
    um.GetUpgradeData("FireRate")->Upgrade(false);
    um.GetUpgradeData("Range")->Upgrade(false);
    // Level 1 of 20 gives x = 0.05 and v = sqrt(1 - 0.9025) = 0.312, so the first level already
    // brings almost a third of the full effect: 0.312 s and 1.56 units of range.
    const float x = 1.0f / 20.0f;
    const float v = std::sqrt(1.0f - (x - 1.0f) * (x - 1.0f));
    EXPECT_NEAR(ring.FireRateUpgradeValue(), v, 1e-5f);
    EXPECT_NEAR(ring.RangeUpgradeValue(), 5.0f * v, 1e-5f);
}

TEST_F(RingTest, WithoutUsableUpgradesTheBaseValuesHoldAndOneLineSaysWhy) {
    // The last field is the number of warnings expected: one in all when there is no manager, and
    // one for each of the two upgrades when the manager is there but cannot serve them.
    const struct {
        const char* what;
        std::function<void(RingTest&)> setup;
        int lines;
    } cases[] = {
        {"no upgrade manager", [](RingTest& t) { t.WriteUpgrades(3, 3); }, 1},
        {"maxLevel 0", [](RingTest& t) { t.MakeUpgrades(0, 0, 0); }, 2},
        {"the manager lacks the copies", [](RingTest& t) {
             t.WriteUpgrades(3, 3);
             t.scene().CreateGameObject("EmptyUpgrades").AddComponent<UpgradeManager>().Construct();
         }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene().ClearAll();
        OrvaneCore::Managers::Singleton::ResetAll();
        c.setup(*this);
        // Capture starts after the setup and before the ring is built, so it holds what the ring
        // itself logs from Init onwards.
        Engine::LogCapture log;
        PlayerArmManager& ring = MakeUpgradedRing(3.0f);
        // Raising the levels must neither change the base values nor log again, since the warnings
        // are counted after both calls.
        ring.IncreaseFireRate(7);
        ring.IncreaseRange(7);
        EXPECT_EQ(log.Warnings().size(), static_cast<size_t>(c.lines));
        EXPECT_FLOAT_EQ(ring.RotateDuration(), 3.0f);
        ring.SetDisableMovement(false);
        Step();
        EXPECT_FLOAT_EQ(ring.CurrentRange(), 5.0f);
        // With maxLevel 0, dividing level by maxLevel would be 0 / 0, which is not a number. That
        // would spread through the turn into the arm positions, and comparisons with it are false.
        EXPECT_FALSE(std::isnan(ring.currentArms[0]->transform().Position().y));
    }
}

TEST_F(RingTest, TheRangeShrinksToTheNearestTargetAndTheLevelKnowsOfIt) {
    const struct {
        const char* what;
        std::vector<float> distances;   // straight ahead of the ray source
        float range;
        bool hasObject;
    } cases[] = {
        {"no target: the full range", {}, 5.0f, false},
        {"the nearest of two", {4.0f, 2.5f}, 2.5f, true},
        {"beyond the full range: ignored", {7.0f}, 5.0f, false},
        {"closer than 1: range 1", {0.4f}, 1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerArmManager& ring = MakeRing(5);
        ring.SetDisableMovement(false);
        // The targets stand 2 units above the ray source, yet the expected range is the forward
        // distance alone. For the one at 2.5 the straight line would be about 3.2.
        for (float d : c.distances) ring.AddRangeObj(MakeTarget(ring.raySource->Position() + Vector3(0.0f, 2.0f, d)));
        // The range and the level's flag are worked out as the wheel moves, so one frame has to
        // pass before they are read.
        Step();
        EXPECT_NEAR(ring.CurrentRange(), c.range, 1e-4f);
        EXPECT_EQ(level->HasObject(), c.hasObject);
        // The level outlives the ring here, so the old ring must be gone before the next row's
        // ring reports to the same level.
        Engine::Scene::Destroy(&ring.gameObject());
        Step();
    }
}

TEST_F(RingTest, TargetsLeaveOneFrameLaterDestroyedOnesTooAndALeaveAndEnterInOneFrameStays) {
    PlayerArmManager& ring = MakeRing(5);
    ring.SetDisableMovement(false);
    Engine::Transform& a = MakeTarget(ring.raySource->Position() + Vector3(0.0f, 0.0f, 2.0f));
    Engine::Transform& b = MakeTarget(ring.raySource->Position() + Vector3(0.0f, 0.0f, 3.0f));
    ring.AddRangeObj(a);
    // Adding the same target twice counts once, as the size of 2 below confirms.
    ring.AddRangeObj(a);
    ring.AddRangeObj(b);
    Step();
    EXPECT_EQ(ring.RangeObjectCount(), 2u);
    EXPECT_NEAR(ring.CurrentRange(), 2.0f, 1e-4f);

    // Out and back in before the next frame: still in range.
    ring.RemoveRangeObj(a);
    ring.AddRangeObj(a);
    // Two frames leave room for a pending removal to take effect if entering again had failed to
    // cancel it.
    Step(2);
    EXPECT_EQ(ring.RangeObjectCount(), 2u);
    EXPECT_NEAR(ring.CurrentRange(), 2.0f, 1e-4f);

    // Removal is put off: the count is unchanged straight after the call and drops with the next
    // frame, when the range opens to the target at 3.
    ring.RemoveRangeObj(a);
    EXPECT_EQ(ring.RangeObjectCount(), 2u);
    Step();
    EXPECT_EQ(ring.RangeObjectCount(), 1u);
    EXPECT_NEAR(ring.CurrentRange(), 3.0f, 1e-4f);

    // A destroyed target stops limiting the range on the first frame, which is back to the full 5,
    // while its entry stays in the list for one frame more.
    Engine::Scene::Destroy(&b.gameObject());
    Step();
    EXPECT_EQ(ring.RangeObjectCount(), 1u);   // found destroyed: dropped at the next frame
    EXPECT_NEAR(ring.CurrentRange(), 5.0f, 1e-4f);
    Step();
    EXPECT_EQ(ring.RangeObjectCount(), 0u);
}

// With movement off neither the timer nor the range is updated. The target at 2 units would have
// set the range, but it keeps its starting value of 0.
TEST_F(RingTest, TheWheelStandsWhileMovementIsOff) {
    PlayerArmManager& ring = MakeRing(5);
    ring.AddRangeObj(MakeTarget(Vector3(0.0f, 0.0f, 2.0f)));
    Step(10);
    EXPECT_EQ(ring.FullRotateTimer(), 0.0f);
    EXPECT_EQ(ring.CurrentRange(), 0.0f);
    ring.SetDisableMovement(false);
    Step();
    EXPECT_GT(ring.FullRotateTimer(), 0.0f);
}

// Hits per arm in each whole turn after the first, stepping with the frame times `frame(i)`.
std::vector<std::vector<int>> HitsPerTurn(ArmScene& s, PlayerArmManager& ring, const std::function<float(int)>& frame, int turns) {
    std::vector<int> counts(ring.currentArms.size(), 0);
    Engine::ConnectionList listeners;
    for (size_t i = 0; i < ring.currentArms.size(); ++i)
        listeners += ring.currentArms[i]->OnHandHit.Add([&counts, i](Hand&) { ++counts[i]; });
    std::vector<std::vector<int>> perTurn;
    ring.SetDisableMovement(false);
    int done = -1;   // the first turn starts with arms standing anywhere on the wheel
    for (int f = 0; f < 100000 && done < turns; ++f) {
        s.Step(1, frame(f));
        // The first zero moves done from -1 to 0 and throws its counts away; from then on, each
        // zero stores one turn. The counts are cleared either way, so a slap is credited to one
        // turn.
        if (ring.FullRotateTimer() == 0.0f) {
            if (done >= 0) perTurn.push_back(counts);
            std::fill(counts.begin(), counts.end(), 0);
            ++done;
        }
    }
    return perTurn;
}

TEST_F(RingTest, EveryArmSlapsOncePerTurnAtAnyFrameRate) {
    // The wheel turns 180 degrees a second here. At 20 fps that is 9 degrees a frame, but the
    // hitch covers 60 at once, so an arm can go right past the slapping point inside a single
    // frame and must still slap once.
    const struct {
        const char* what;
        std::function<float(int)> frame;
    } cases[] = {
        {"60 fps", [](int) { return 1.0f / 60.0f; }},
        {"30 fps", [](int) { return 1.0f / 30.0f; }},
        {"20 fps", [](int) { return 1.0f / 20.0f; }},
        {"60 fps with a 1/3 s hitch every 40 frames", [](int f) { return f % 40 == 39 ? 1.0f / 3.0f : 1.0f / 60.0f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerArmManager& ring = MakeRing(5, 2.0f);
        // The hands are handed out before the listeners are attached, so that each arm has
        // something to slap with from the first turn.
        GiveHands(ring);
        const auto turns = HitsPerTurn(*this, ring, c.frame, 4);
        ASSERT_EQ(turns.size(), 4u);
        for (const auto& t : turns) EXPECT_EQ(t, std::vector<int>(5, 1));
        Engine::Scene::Destroy(&ring.gameObject());
        Step();
    }
}

TEST_F(RingTest, InTheBonusEachArmThrowsOncePerPassAndRegrowsUnderTheWheel) {
    const struct {
        // At 4 fps a frame turns the wheel by 45 degrees, so throwing and regrowing have to work
        // from the stretch passed over and not from the exact place where a frame ends.
        const char* what;
        float dt;
    } cases[] = {{"60 fps", 1.0f / 60.0f}, {"20 fps", 1.0f / 20.0f}, {"4 fps", 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerArmManager& ring = MakeRing(5, 2.0f);
        GiveHands(ring);
        ring.ReadyHandsForBonus();
        ring.SetDisableMovement(false);
        // References rather than pointers, because a thrown hand may be destroyed while it is
        // still noted here.
        std::vector<Engine::Ref<Hand>> held;
        for (const auto& a : ring.currentArms) held.emplace_back(a->CurrentHand());
        std::vector<int> throws(5, 0), regrows(5, 0);
        bool regrewAboveTheLine = false;
        const int frames = static_cast<int>(6.0f / c.dt);   // three turns
        for (int f = 0; f < frames; ++f) {
            Step(1, c.dt);
            for (size_t i = 0; i < 5; ++i) {
                Arm* arm = ring.currentArms[i].Get();
                Hand* now = arm->CurrentHand();
                // The arm no longer has the hand seen last frame, so that hand has been thrown.
                // The first test skips arms that were already empty, or whose noted hand is gone.
                if (held[i] && now != held[i].Get()) {
                    EXPECT_TRUE(held[i]->HasShot());
                    ++throws[i];
                }
                // A different hand that is not null has grown back. This is not an else, because
                // in a long frame an arm may throw and regrow before the next look.
                if (now && now != held[i].Get()) {
                    ++regrows[i];
                    // A new hand may appear only while its arm is below a height of -0.2, so that
                    // the change happens under the wheel.
                    if (arm->transform().Position().y >= -0.2f) regrewAboveTheLine = true;
                }
                held[i].Reset(now);
            }
        }
        for (size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(throws[i], 3);
            // The hand grows back later in the turn than the throw, so the regrowth after the
            // third throw may fall beyond the frames watched.
            EXPECT_GE(regrows[i], 2);
            EXPECT_LE(regrows[i], 3);
        }
        EXPECT_FALSE(regrewAboveTheLine);
        Engine::Scene::Destroy(&ring.gameObject());
        Step();
    }
}

TEST_F(RingTest, NewArmsComeFirstAndTheWheelSpreadsOverASecond) {
    PlayerArmManager& ring = MakeRing(5);
    std::vector<Arm*> before;
    for (const auto& a : ring.currentArms) before.push_back(a.Get());
    int announced = 0;
    auto c = ring.OnNewArm.Add([&](Arm&) { ++announced; });
    // A count of zero or less adds nothing and announces nothing: the two announcements checked
    // below both come from the later call.
    ring.AddArm(4, 0);
    ring.AddArm(4, -1);
    EXPECT_EQ(ring.currentArms.size(), 5u);

    ring.AddArm(4, 2);
    ASSERT_EQ(ring.currentArms.size(), 7u);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(ring.armCount, 7);
    // The two new arms take the first two places, and the old ones keep their order behind them.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ring.currentArms[i + 2].Get(), before[i]);
    Arm* fresh = ring.currentArms[0].Get();
    EXPECT_EQ(fresh->transform().LocalScale(), Vector3(0.0f));
    // Halfway through, the new arm is still sliding and its scale is somewhere between nothing and
    // full size.
    StepSeconds(0.5f);
    EXPECT_TRUE(fresh->Sliding());
    EXPECT_GT(fresh->transform().LocalScale().x, 0.1f);
    EXPECT_LT(fresh->transform().LocalScale().x, 0.99f);
    StepSeconds(0.6f);
    // Seven arms are 51.43 degrees apart. The old arms have to move too, since they stood 72
    // degrees apart, and their separators end half a step, 25.71 degrees, after them.
    const float a = 360.0f / 7.0f;
    for (size_t j = 0; j < 7; ++j) {
        SCOPED_TRACE(j);
        Arm* arm = ring.currentArms[j].Get();
        EXPECT_FALSE(arm->Sliding());
        EXPECT_NEAR(arm->transform().LocalScale().x, 1.0f, 1e-4f);
        EXPECT_NEAR(arm->transform().LocalPosition().y, 2.0f * std::cos(a * j * Engine::Math::Deg2Rad), 1e-3f);
        EXPECT_NEAR(arm->transform().LocalPosition().z, 2.0f * std::sin(a * j * Engine::Math::Deg2Rad), 1e-3f);
        EXPECT_LT(Engine::Math::Angle(arm->transform().LocalRotation(), Engine::Math::Euler(a * j, 0.0f, 0.0f)), 0.05f);
        EXPECT_LT(Engine::Math::Angle(arm->Seperator()->LocalRotation(), Engine::Math::Euler(a * j + a / 2.0f, 0.0f, 0.0f)), 0.05f);
    }
}

TEST_F(RingTest, NewHandsGoToTheLowestArmsInWheelOrder) {
    const struct {
        const char* what;
        int count;
        // One flag for each arm. With arm levels 2, 1, 3, 1, 2, three hands go first to the two
        // arms of level 1, then to the earlier of the two at level 2, so the arms at 0, 1 and 3
        // are served.
        std::vector<bool> given;
    } cases[] = {
        {"three hands", 3, {true, true, false, true, false}},
        {"more hands than arms", 9, {true, true, true, true, true}},
        {"none", 0, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerArmManager& ring = MakeRing(5);
        // Arm levels 2, 1, 3, 1, 2 (each holding a hand of its own level).
        const int levels[] = {2, 1, 3, 1, 2};
        // Levels are set before the hands are given, so each hand is made to match its arm.
        for (size_t i = 0; i < 5; ++i) ring.currentArms[i]->level = levels[i];
        GiveHands(ring);
        // A copy of the list is needed because the ring puts new arms into its own list.
        std::vector<Engine::Ref<Arm>> arms = ring.currentArms;
        std::vector<Hand*> hands;
        for (const auto& a : arms) hands.push_back(a->CurrentHand());
        ring.AddHand(2, c.count);
        // Longer than a second, so that any movement the new hands start is over before the arms
        // are compared.
        StepSeconds(1.2f);
        for (size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            Arm* now = ring.currentArms[i].Get();
            // A level-2 hand: the level-2 arms keep their arm, the others are replaced by a level-2 arm.
            const bool replaced = c.given[i] && levels[i] != 2;
            EXPECT_EQ(now != arms[i].Get(), replaced);
            if (c.given[i]) {
                EXPECT_EQ(now->Level(), 2);
            } else {
                EXPECT_EQ(now->CurrentHand(), hands[i]);
            }
            // An arm that already has the right level stays, but the hand on it must be a new one.
            if (c.given[i] && !replaced) {
                EXPECT_NE(now->CurrentHand(), hands[i]);
            }
        }
        Engine::Scene::Destroy(&ring.gameObject());
        Step();
    }
}

TEST_F(RingTest, AHandLevelUpRaisesEveryArmBelowTwentyByOneLevel) {
    PlayerArmManager& ring = MakeRing(5);
    // The levels cover the edges: 19 reaches the top in one step, 20 is already there and appears
    // twice, and 5 and 1 are ordinary.
    const int levels[] = {19, 20, 5, 20, 1};
    for (size_t i = 0; i < 5; ++i) ring.currentArms[i]->level = levels[i];
    GiveHands(ring);
    // These old pointers are only compared with the new ones and not followed, because replaced
    // arms do not survive.
    std::vector<Arm*> before;
    std::vector<Hand*> hands;
    for (const auto& a : ring.currentArms) {
        before.push_back(a.Get());
        hands.push_back(a->CurrentHand());
    }
    int heard = 0;
    auto c = ring.OnHandLevelChanged.Add([&] { ++heard; });
    std::vector<int> made;
    auto m = ring.OnNewArm.Add([&](Arm& a) { made.push_back(a.Level()); });

    ring.HandLevelChanged(3);
    EXPECT_EQ(ring.CurrentHandLevel(), 3);
    EXPECT_EQ(heard, 1);
    const int after[] = {20, 20, 6, 20, 2};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ring.currentArms[i]->Level(), after[i]);
        // Raising an arm means putting a new one in its place, so the object stays the same
        // exactly where the level was already 20.
        EXPECT_EQ(ring.currentArms[i].Get() == before[i], levels[i] == 20);
        if (levels[i] == 20) {
            EXPECT_EQ(ring.currentArms[i]->CurrentHand(), hands[i]);   // top-level arms keep their hands
        }
        // The replacement takes over the separator that belongs to its place on the wheel.
        EXPECT_EQ(ring.currentArms[i]->Seperator(), ring.CurrentSeparators()[i].Get());
    }
    // Replacements are announced in wheel order, and the two arms at level 20 are not announced at
    // all.
    EXPECT_EQ(made, (std::vector<int>{20, 6, 2}));

    // A lower level keeps the current one but still raises every arm below 20.
    ring.HandLevelChanged(1);
    EXPECT_EQ(ring.CurrentHandLevel(), 3);
    const int again[] = {20, 20, 7, 20, 3};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ring.currentArms[i]->Level(), again[i]);
    // A frame passes before the children are counted, so that the arms replaced above are gone
    // from the holder.
    Step();
    EXPECT_EQ(ring.armHolder->ChildCount(), 10u);   // five arms and five separators, the old arms gone
}

TEST_F(RingTest, TheBodyTakesItsColoursFromEachDictionaryOnItsOwn) {
    auto catalog = std::make_shared<PlayerMaterialCatalog>();
    const auto material = [](float r) {
        Engine::Material m;
        m.color = Engine::Color(r, 0.0f, 0.0f);
        return m;
    };
    // The red value encodes the source: the level divided by 100 for the outside, plus 0.5 for the
    // inside, so a wrong pick shows which entry it came from.
    catalog->playerMaterialDict = {{1, material(0.01f)}, {10, material(0.10f)}, {15, material(0.15f)}};
    catalog->playerMaterialInsideDict = {{1, material(0.51f)}, {10, material(0.60f)}, {7, material(0.57f)}};
    const struct {
        int level;
        float outside, inside;
    } cases[] = {{1, 0.01f, 0.51f}, {7, 0.01f, 0.57f}, {15, 0.15f, 0.60f}, {12, 0.10f, 0.60f}, {0, 0.01f, 0.51f}};
    // A level with an entry of its own uses it; otherwise a level above 10 falls back to 10 and
    // one below falls back to 1. Level 7 has no outside entry and takes level 1's 0.01 but has its
    // own inside, 0.57. Level 15 is the other way round: its own outside, and level 10's 0.60
    // inside.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const auto [outside, inside] = catalog->GetMaterialsOutsideInside(c.level);
        ASSERT_NE(outside, nullptr);
        ASSERT_NE(inside, nullptr);
        EXPECT_FLOAT_EQ(outside->color.r, c.outside);
        EXPECT_FLOAT_EQ(inside->color.r, c.inside);
    }

    // The ring colours the body's two slots at start and at every hand-level change.
    PlayerArmManager& ring = MakeRing(5, 2.0f, false);
    auto& body = scene().CreateGameObject("Body").AddComponent<Engine::MeshRenderer>();
    ring.playerCylinderRenderer.Reset(&body);
    ring.playerMaterialCatalog = catalog;
    ring.Init();
    // The body started without materials, so the two slots are made by the ring: outside first,
    // then inside.
    ASSERT_EQ(body.materials.size(), 2u);
    EXPECT_FLOAT_EQ(body.materials[0].color.r, 0.01f);
    EXPECT_FLOAT_EQ(body.materials[1].color.r, 0.51f);
    ring.HandLevelChanged(7);
    EXPECT_FLOAT_EQ(body.materials[0].color.r, 0.01f);
    EXPECT_FLOAT_EQ(body.materials[1].color.r, 0.57f);
}

TEST_F(RingTest, AMaterialCatalogMissingAFallbackInEitherDictionaryIsAContentError) {
    const auto asset = [](const std::string& outsideKeys, const std::string& insideKeys) {
        const auto dict = [](const std::string& keys) {
            // One colour is written for each key, counted as the commas plus one: the keys 1, 10,
            // 3 get three values. Lists of equal length leave the absent level as the thing wrong
            // in the bad files.
            const size_t n = static_cast<size_t>(std::count(keys.begin(), keys.end(), ',')) + 1;
            std::string values;
            for (size_t i = 0; i < n; ++i) values += std::string(i ? ", " : "") + R"({"color": "#FF0000"})";
            return R"({"keys": [)" + keys + R"(], "values": [)" + values + "]}";
        };
        return R"({"type": "PlayerMaterialCatalog", "playerMaterialDict": )" + dict(outsideKeys) +
               R"(, "playerMaterialInsideDict": )" + dict(insideKeys) + "}";
    };
    content.Write("assets/player/Good.json", asset("1, 10", "1, 10, 3"));
    content.Write("assets/player/NoInsideTen.json", asset("1, 10", "1, 3"));
    content.Write("assets/player/NoOutsideOne.json", asset("10", "1, 10"));
    // The good catalog has an extra level and still loads, which shows that the format written
    // above is accepted and that levels other than 1 and 10 are optional.
    EXPECT_NE(Engine::Content::LoadAsset<PlayerMaterialCatalog>("player/Good"), nullptr);
    const struct {
        const char* name;
        const char* message;
    } bad[] = {{"player/NoInsideTen", "playerMaterialInsideDict: has no level 10"},
               {"player/NoOutsideOne", "playerMaterialDict: has no level 1"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        try {
            Engine::Content::LoadAsset<PlayerMaterialCatalog>(b.name);
            // Reached only if loading did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const Engine::ContentError& e) {
            // The message must name the file as well as the dictionary and level, so that the
            // author of the asset can find the entry.
            EXPECT_NE(std::string(e.what()).find(std::string(b.name) + ".json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace

namespace {

TEST_F(RingTest, AWheelMissingWhatItNeedsIsAContentErrorNamingTheField) {
    // The template leaves out each required reference and also gives two numbers out of range, so
    // a single load meets all the faults together.
    content.Write("templates/BareRing.json", R"({"name": "BareRing", "components": [{"type": "PlayerArmManager",
        "armCount": -1, "fullRotateDuration": 0}]})");
    try {
        scene().Instantiate("BareRing");
        ADD_FAILURE() << "built";
    } catch (const Engine::ContentError& e) {
        const std::string what = e.what();
        // One exception has to report all the problems, not stop at the first. The first entry
        // also fixes the form of the location: the file, then the path to the component inside it.
        for (const char* m : {"templates/BareRing.json: /components/0: armHolder is required",
                              "playerRotator is required", "raySource is required", "rangeDetector is required",
                              "armCatalog is required", "handCatalog is required", "playerMaterialCatalog is required",
                              "armCount must not be negative", "fullRotateDuration must be a positive"})
            EXPECT_NE(what.find(m), std::string::npos) << m << "\n" << what;
    }
}

}  // namespace
