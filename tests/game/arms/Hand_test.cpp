// A hand on its own, driven as an arm drives it: what one slap does over the level's flags (hole, effect,
// sounds, flags cleared after), slaps that must do nothing, the throw that dies past its range at any frame
// rate, the settle into the hand root, and the hand's registration.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/services/Random.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "tests/game/arms/HandScene.hpp"

using namespace HandTest;
using Engine::Vector3;
using OrvaneCore::Helpers::OrvaneObjectHelper;

namespace {

// Fixture for the slap tests, with no state of its own: the scene, the builders and the helpers
// that find live objects or count slap sounds come from HandScene. A plain gtest fixture is made
// anew for each test, so levels and hands from one test do not reach the next.
class HandSlapTest : public ::testing::Test, public HandScene {};

// One row of the slap table. The five flags after the name are set up before the slap and the last
// three fields are what it must leave. Rows are filled by position, and a bool converts to int
// without complaint, so a field added in the middle shifts the meaning of the existing rows.
struct SlapCase {
    const char* name;
    bool canInteract, hasObject, plane, disableSlapGround, hitToObj;
    bool hole, particles;
    int sounds;
};

// The decision of one slap. `plane` is a breakable plane that claims the slap while the level relays it,
// as planes do: it takes the hole and turns the effect's particles off.
TEST_F(HandSlapTest, OneSlapDigsAHoleOnlyWhenNothingElseClaimedItAndClearsTheFlagsAfter) {
    // A hole needs a striking hand, no target in range, no plane, no deflection and no object
    // already hit. The sound is less strict: the deflected row digs nothing yet still expects one
    // sound, while deflected together with a hit object expects none. Particles are expected off
    // in the row that digs and in the row where the plane turns them off.
    const SlapCase cases[] = {
        {"striking on open ground", true, false, false, false, false, true, false, 1},
        {"not striking", false, false, false, false, false, false, true, 0},
        {"a target in range", true, true, false, false, false, false, true, 0},
        {"inside a breakable plane", true, false, true, false, false, false, false, 0},
        {"already hit an object", true, false, false, false, true, false, true, 0},
        {"deflected", true, false, false, true, false, false, true, 1},
        {"deflected and hit an object", true, false, false, true, true, false, true, 0},
        {"deflected, not striking", false, false, false, true, false, false, true, 0},
    };
    // One level serves all the rows, so flags left over from one slap would show up in the next,
    // and the hit count can be compared with the running total in slaps.
    Level& level = MakeLevel();
    Engine::Connection plane;
    int slaps = 0;
    for (const SlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Hand& hand = MakeHand(1, Vector3(1.5f, 0.8f, 12.0f));
        hand.SetCanInteract(c.canInteract);
        hand.SetDisableSlapGround(c.disableSlapGround);
        hand.SetHitToObj(c.hitToObj);
        level.SetHasObject(c.hasObject);
        std::vector<Vector3> heard;
        // The listener changes the level's flags while the slap is being announced. The plane row
        // can pass only if Hit reads those flags after the announcement; read earlier, the slap
        // would still dig its hole.
        plane = level.OnHandHit.Add([&](const Vector3& at, Hand&) {
            heard.push_back(at);
            if (!c.plane) return;
            level.SetGiveHitEffect(false);
            level.SetHasBreakablePlane(true);
        });
        // The count is thrown away here: the call empties the record, so the check after Hit sees
        // the sounds of this slap alone.
        TakeSlapSounds();
        hand.Hit();
        ++slaps;

        // An assert rather than an expect, because the next line indexes the first entry.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], Vector3(1.5f, 0.0f, 12.0f)) << "the slap point is on the ground below the hand";
        const auto holes = Live<VoxHole>();
        EXPECT_EQ(holes.size(), c.hole ? 1u : 0u);
        const auto effects = Live<HandEffect>();
        ASSERT_EQ(effects.size(), 1u) << "every slap leaves a shockwave";
        EXPECT_EQ(&effects[0]->transform().Parent()->gameObject(), &level.gameObject());
        EXPECT_EQ(effects[0]->transform().Position(), Vector3(1.5f, 0.0f, 12.0f));
        EXPECT_EQ(effects[0]->handParticle->IsPlaying(), c.particles);
        EXPECT_EQ(TakeSlapSounds(), c.sounds);
        // The level must be back at its defaults even in the plane row, and the hand's own flag
        // must be down even in the rows that raised it.
        EXPECT_TRUE(level.GiveHitEffect());
        EXPECT_FALSE(level.HasBreakablePlane());
        EXPECT_FALSE(hand.HitToObj());
        // The count goes up for slaps that strike nothing as well, since the total is compared
        // after each row.
        EXPECT_EQ(level.HandHitCount(), slaps);

        // Holes and effects left here would be added to the next row's counts.
        for (VoxHole* h : holes) Engine::Scene::Destroy(&h->gameObject());
        for (HandEffect* e : effects) Engine::Scene::Destroy(&e->gameObject());
        Engine::Scene::Destroy(&hand.gameObject());
        level.SetHasObject(false);
        // The listener refers to heard and c, which end with this pass of the loop, so it has to
        // be disconnected before the next slap on the shared level.
        plane.Disconnect();
        Step();
    }
}

// The value and the template are chosen separately. Hand level 5 on a level worth 2 gives 5 x 2 =
// 10 but still digs HoleMedium, while hand level 12 on a level worth 1 digs HoleLarge, so the
// template follows the hand level and not the product.
TEST_F(HandSlapTest, AHoleSitsOnTheGroundUnderTheLevelWorthTheLevelsHitValueTimesTheHandLevel) {
    struct Case {
        int handLevel;
        float hitValue;
        float value;
        const char* hole;
    } cases[] = {
        {3, 1.0f, 3.0f, "HoleSmall"}, {3, 0.0f, 3.0f, "HoleSmall"},   // a level authored with 0 counts as 1
        {5, 2.0f, 10.0f, "HoleMedium"}, {12, 1.0f, 12.0f, "HoleLarge"}, // 12 has no hole of its own: 10's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handLevel);
        Level& level = MakeLevel(c.hitValue);
        // Moving the level off the origin tells world from local placement: the hole hangs under
        // the level, and a position of z 20 taken as local would put it at 23.
        level.transform().SetPosition(Vector3(0.0f, 0.0f, 3.0f));
        Hand& hand = MakeHand(c.handLevel, Vector3(-1.0f, 0.5f, 20.0f));
        hand.SetCanInteract(true);
        hand.Hit();
        const auto holes = Live<VoxHole>();
        ASSERT_EQ(holes.size(), 1u);
        VoxHole& hole = *holes[0];
        EXPECT_EQ(hole.gameObject().Name(), c.hole);
        EXPECT_EQ(hole.transform().Parent(), &level.transform());
        EXPECT_EQ(hole.transform().Position(), Vector3(-1.0f, 0.0f, 20.0f));
        EXPECT_TRUE(hole.Initialized());
        EXPECT_FLOAT_EQ(hole.IncrementValue(), c.value);
        // A hole dug by a hand in open ground is of the tile kind and is not marked as coming from
        // a breakable plane.
        EXPECT_EQ(hole.GetPlaneType(), Game::Scripts::InGame::Player::PlaneType::Tile);
        EXPECT_FALSE(hole.FromBreakable());
        EXPECT_EQ(hole.LevelTransform(), &level.transform());
        // Each row builds its own level with its own hit value, so the old one has to go first.
        // The hole is its child and needs no separate line.
        Engine::Scene::Destroy(&level.gameObject());
        Engine::Scene::Destroy(&hand.gameObject());
        Step();
    }
}

// The three stages run from least to most allowed: no level, a hand just under the ground, then a
// hand exactly on it. The last one shows that the hand was able to dig all along.
TEST_F(HandSlapTest, ASlapBelowTheGroundOrWithoutALevelDoesNothing) {
    Hand& hand = MakeHand(1, Vector3(0.0f, 0.5f, 5.0f));
    hand.SetCanInteract(true);
    hand.Hit();   // no level yet: nothing to report to, nowhere to dig
    EXPECT_TRUE(Live<HandEffect>().empty());
    EXPECT_TRUE(Live<VoxHole>().empty());
    EXPECT_EQ(TakeSlapSounds(), 0);

    Level& level = MakeLevel();
    int heard = 0;
    auto c = level.OnHandHit.Add([&](const Vector3&, Hand&) { ++heard; });
    // A hundredth of a unit below zero is enough to stop the whole slap: the listener is not
    // called and the level's count does not move.
    hand.transform().SetPosition(Vector3(0.0f, -0.01f, 5.0f));
    hand.Hit();   // below the ground
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(level.HandHitCount(), 0);
    EXPECT_TRUE(Live<HandEffect>().empty());
    EXPECT_TRUE(Live<VoxHole>().empty());
    EXPECT_EQ(TakeSlapSounds(), 0);

    hand.transform().SetPosition(Vector3(0.0f, 0.0f, 5.0f));   // on the ground is not below it
    hand.Hit();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Live<VoxHole>().size(), 1u);
}

TEST_F(HandSlapTest, SlapSoundsComeFromTheWholeListAndAnEmptyListOrEntryPlaysNothing) {
    MakeLevel();
    Hand& hand = MakeHand();
    hand.SetCanInteract(true);
    hand.SetDisableSlapGround(true);   // a slap that only sounds
    // A fixed seed makes the draws the same on each run.
    Engine::Random::InitState(7);
    std::set<std::string> clips;
    // If the three clips are equally likely, the chance of 40 slaps missing a given one is
    // (2/3)^40, about one in eleven million.
    for (int i = 0; i < 40; ++i) {
        hand.Hit();
        // The device's records are read directly because the clip names matter here, and
        // TakeSlapSounds gives just a number.
        for (const auto& r : device.Records()) clips.insert(r.clip);
        device.ClearRecords();
    }
    // Comparing whole sets checks both ways: each of the three clips was heard, and no other clip
    // was.
    EXPECT_EQ(clips, (std::set<std::string>{"slap1", "slap2", "slap3"}));

    // Two ways of having nothing to play: a list with no entries, where there is no index to draw,
    // and a list whose single entry is null.
    for (const auto& list : {std::vector<std::shared_ptr<SfxData>>{}, std::vector<std::shared_ptr<SfxData>>{nullptr}}) {
        hand.handSfxList = list;
        for (int i = 0; i < 5; ++i) hand.Hit();
        EXPECT_EQ(TakeSlapSounds(), 0);
    }
    // An empty entry beside a real one: only the real one is ever heard, and only some of the time.
    hand.handSfxList = {nullptr, Slap(2)};
    // The total must lie strictly between 0 and 40, so a draw that lands on the null entry stays
    // silent instead of being drawn again.
    int played = 0;
    for (int i = 0; i < 40; ++i) {
        hand.Hit();
        played += TakeSlapSounds();
    }
    EXPECT_GT(played, 0);
    EXPECT_LT(played, 40);
}

// The parameter is the frame time in seconds.
class HandThrowTest : public ::testing::TestWithParam<float>, public HandScene {};

// Flies forward at 25 units a second and is destroyed on the first frame it is more than its range from
// where it started, whatever the frame time.
TEST_P(HandThrowTest, AThrownHandFliesItsRangeAndDiesOnTheFirstFrameBeyondIt) {
    const float dt = GetParam();
    Level& level = MakeLevel();
    // The arm stands exactly where the hand does, so the hand starts as its child with no offset.
    auto& arm = scene().CreateGameObject("Arm");
    arm.transform().SetPosition(Vector3(0.5f, 1.0f, 2.0f));
    Hand& hand = MakeHand(1, Vector3(0.5f, 1.0f, 2.0f), &arm.transform());
    auto& trailObject = scene().CreateGameObject("Trail", &hand.transform());
    // The trail starts switched off so that the later check proves the throw switches it on.
    trailObject.SetActive(false);
    hand.trail.Reset(&trailObject.AddComponent<Engine::TrailRenderer>());
    // The hand destroys itself in flight, so the loop asks this reference before it touches the
    // hand again.
    Engine::Ref<Engine::GameObject> alive(&hand.gameObject());

    hand.ThrowWithRange(10.0f);
    EXPECT_TRUE(hand.HasShot());
    EXPECT_EQ(hand.transform().Parent(), &level.transform());
    // Read after the throw, because the throw lifts the hand from y 1.0 to 1.3 and the flight is
    // measured from there.
    const Vector3 start = hand.transform().Position();
    EXPECT_NEAR(start.y, 1.3f, 1e-5f);
    EXPECT_TRUE(trailObject.ActiveSelf());

    // Whole frames that fit in the range, plus the one that passes it. At 24 fps a frame covers 25
    // / 24 = 1.04 units, 10 / 1.04 = 9.6, so nine frames stay inside and the tenth ends the
    // flight.
    const int expected = static_cast<int>(std::floor(10.0 / (25.0 * dt))) + 1;
    int frames = 0;
    float travelled = 0.0f;
    // The cap keeps a hand that never dies from hanging the test.
    while (alive && frames < 10000) {
        // A hand still tied to the arm would be dragged along here, and the x and y checks below
        // would catch it.
        arm.transform().SetPosition(Vector3(9.0f, 9.0f, 9.0f));   // the arm it left does not carry it
        rt.Step(dt);
        ++frames;
        if (!alive) break;
        travelled = Engine::Math::Distance(start, hand.transform().Position());
        EXPECT_LE(travelled, 10.0f) << "frame " << frames;
        EXPECT_NEAR(hand.transform().Position().x, start.x, 1e-4f);
        EXPECT_NEAR(hand.transform().Position().y, start.y, 1e-4f);
    }
    EXPECT_EQ(frames, expected);
    // The last distance seen plus one more frame must pass the range, which rules out an early
    // death. At 24 fps that is 9.375 + 1.04 = 10.42.
    EXPECT_GT(travelled + 25.0f * dt, 10.0f) << "it flew the whole way";
}

// At these rates the range is 9.6, 12.8, 25.6 and 57.6 frames long, well away from a whole number.
// At 60 fps it would be exactly 24, and rounding would decide which frame is the last.
INSTANTIATE_TEST_SUITE_P(FrameTimes, HandThrowTest, ::testing::Values(1.0f / 24.0f, 1.0f / 32.0f, 1.0f / 64.0f, 1.0f / 144.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(std::lround(1.0f / info.param))) + "fps"; });

// Fixture with a hand hanging askew under a raised root: shifted, turned and twice its size, so a
// settle has position, rotation and scale to bring home.
class HandSettleTest : public ::testing::Test, public HandScene {
protected:
    void SetUp() override {
        auto& root = scene().CreateGameObject("HandRoot");
        root.transform().SetPosition(Vector3(0.0f, 2.0f, 0.0f));
        hand = &MakeHand(1, Vector3(0.0f), &root.transform());
        hand->transform().SetLocalPosition(Vector3(1.0f, -2.0f, 3.0f));
        hand->transform().SetLocalEulerAngles(Vector3(0.0f, 90.0f, 30.0f));
        hand->transform().SetLocalScale(Vector3(2.0f));
    }
    // The root is not rotated, so the hand's forward direction in the world equals the plain
    // forward axis once its local rotation is gone.
    bool Settled() const {
        const auto& t = hand->transform();
        return Engine::Math::Distance(t.LocalPosition(), Vector3(0.0f)) < 1e-4f &&
               Engine::Math::Distance(t.LocalScale(), Vector3(1.0f)) < 1e-4f &&
               Engine::Math::Distance(t.TransformDirection(Engine::Math::Forward), Engine::Math::Forward) < 1e-3f;
    }
    // Rounded to the nearest frame, since a plain cast could lose a frame to a quotient just under
    // a whole number.
    void StepSeconds(float s) { Step(static_cast<int>(std::lround(s / RunnerTest::kDt))); }
    Hand* hand = nullptr;
};

// The callback is tied to the end of the settle: not called at half time, called once at one
// second, and not called again while the hand rests.
TEST_F(HandSettleTest, TheHandSettlesIntoItsRootOverOneSecondAndThenSaysSo) {
    int done = 0;
    hand->SetPosRotScale([&] { ++done; });
    StepSeconds(0.5f);
    EXPECT_FALSE(Settled());
    EXPECT_EQ(done, 0);
    StepSeconds(0.5f);
    EXPECT_TRUE(Settled());
    EXPECT_EQ(done, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(done, 1);
    hand->SetPosRotScale(nullptr);   // nothing to tell is fine too
    StepSeconds(1.0f);
    EXPECT_TRUE(Settled());
}

TEST_F(HandSettleTest, ASecondSettleReplacesTheFirstAndADisabledHandSettlesNoMore) {
    int first = 0, second = 0;
    hand->SetPosRotScale([&] { ++first; });
    StepSeconds(0.5f);
    hand->SetPosRotScale([&] { ++second; });
    // The hand is now 1.25 s past the first request. Had the first settle kept running, it would
    // have ended and reported at 1 s.
    StepSeconds(0.75f);
    EXPECT_FALSE(Settled()) << "the second settle takes its own full second";
    StepSeconds(0.25f);
    EXPECT_TRUE(Settled());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Pushed off the root again so that the third settle has a distance to cover when it is cut
    // short.
    hand->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 5.0f));
    hand->SetPosRotScale([&] { ++second; });
    StepSeconds(0.25f);
    hand->gameObject().SetActive(false);
    // Read after the hand is switched off; a full second later it must be unchanged, and the third
    // callback must not have come.
    const Vector3 stopped = hand->transform().LocalPosition();
    StepSeconds(1.0f);
    EXPECT_EQ(hand->transform().LocalPosition(), stopped);
    EXPECT_EQ(second, 1);
}

TEST_F(HandSlapTest, AHandIsRegisteredWhileEnabledAndShowsItsLevel) {
    auto& obj = scene().CreateGameObject("Hand");
    auto& labelObject = scene().CreateGameObject("Label", &obj.transform());
    auto& label = labelObject.AddComponent<Engine::TextLabel>();
    // Switched off before the component is added, so the level and label are in place when the
    // hand is first enabled. That is when the label is filled.
    obj.SetActive(false);
    Hand& hand = obj.AddComponent<Hand>();
    hand.level = 7;
    hand.handLevelTextField.Reset(&label);
    obj.SetActive(true);
    EXPECT_EQ(label.text, "7");
    EXPECT_EQ(hand.InstanceID(), obj.GetInstanceID());
    EXPECT_FALSE(hand.CanInteract());
    EXPECT_FLOAT_EQ(hand.Damage(), 5.0f);
    hand.Init(12.0f);
    EXPECT_FLOAT_EQ(hand.Damage(), 12.0f);
    Hand* found = nullptr;
    EXPECT_TRUE(OrvaneObjectHelper::TryToGetObj<Hand>(obj.GetInstanceID(), found));
    EXPECT_EQ(found, &hand);
    // The registry follows the enabled state: disabling takes the hand out, enabling puts it back,
    // and destroying it takes it out for good.
    obj.SetActive(false);
    EXPECT_FALSE(OrvaneObjectHelper::TryToGetObj<Hand>(obj.GetInstanceID(), found));
    obj.SetActive(true);
    EXPECT_TRUE(OrvaneObjectHelper::TryToGetObj<Hand>(obj.GetInstanceID(), found));
    Engine::Scene::Destroy(&obj);
    EXPECT_FALSE(OrvaneObjectHelper::TryToGetObj<Hand>(obj.GetInstanceID(), found));
}

TEST_F(HandSlapTest, ADroppedHandFallsAwayAndTheModelGrowsWithTheLevel) {
    Hand& hand = MakeHand(1, Vector3(0.0f, 3.0f, 0.0f));
    hand.ActivateRigidbody();
    Step(40);
    EXPECT_LT(hand.transform().Position().y, 2.0f);

    auto& model = scene().CreateGameObject("Model", &hand.transform());
    hand.modelRoot.Reset(&model.transform());
    // The scale grows evenly from 1.99 at level 1 to 3.0 at level 10 and is held at those ends.
    // Level 5 is four ninths of the way: 1.99 + 1.01 x 4 / 9 = 2.4389. Level 15 gives the same as
    // 10, and level 0 the same as 1.
    for (auto [level, scale] : {std::pair{1, 1.99f}, {5, 2.4389f}, {10, 3.0f}, {15, 3.0f}, {0, 1.99f}}) {
        hand.level = level;
        hand.SetScaleByLevel();
        EXPECT_NEAR(model.transform().LocalScale().x, scale, 1e-4f) << level;
    }
}

}  // namespace

namespace {

// Each request cross-fades to its state unless it was the hand's last request: asking again for the state
// asked for last changes nothing, even when the animator has since been moved elsewhere.
TEST_F(HandSlapTest, AnimationRequestsCrossFadeOnceAndRepeatsOfTheLastRequestAreIgnored) {
    Hand& hand = *scene().Instantiate("hands/Hand1").GetComponent<Hand>();
    Engine::Animator* animator = hand.mAnimator.Get();
    ASSERT_NE(animator, nullptr);
    // This local type hides the fixture's Step method, which is why the frames below are run
    // through this->Step.
    struct Step {
        void (Hand::*request)();
        const char* state;   // what the animator heads for afterwards
    } steps[] = {
        {&Hand::PlayHitAnimation, "Hit"},   {&Hand::PlayPunchAnimation, "Punch"}, {&Hand::PlayIdleAnimation, "Idle"},
        {&Hand::PlayPunchAnimation, "Punch"}, {&Hand::PlayHitAnimation, "Hit"},
    };
    for (const auto& s : steps) {
        (hand.*s.request)();
        EXPECT_EQ(animator->CurrentStateName(), s.state);
        EXPECT_TRUE(animator->IsInTransition()) << s.state << ": a cross-fade, not a cut";
        // One frame is much shorter than a fade, so each following request arrives while the
        // previous fade is still running.
        this->Step(1);
    }
    this->Step(20);
    EXPECT_FALSE(animator->IsInTransition()) << "the fades take a fifth of a second";
    // The animator is moved behind the hand's back: the hand's last request is still Hit, although
    // Idle is now playing.
    animator->Play("Idle");
    hand.PlayHitAnimation();   // asked for last: ignored
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    hand.PlayPunchAnimation();
    EXPECT_EQ(animator->CurrentStateName(), "Punch");
}

}  // namespace

namespace {

// The shipped shockwave: its ring's "_time" runs from 0.1 to 1 over the second it lives, on the ground
// below where it was asked for; its particles play only when allowed.
TEST_F(HandSlapTest, TheShockwaveRunsItsShaderTimeOverItsSecondOnTheGroundAndThenClearsAway) {
    for (bool particles : {true, false}) {
        SCOPED_TRACE(particles);
        Engine::GameObject& obj = scene().Instantiate("hands/HandEffect");
        Engine::Ref<Engine::GameObject> alive(&obj);
        HandEffect& effect = *obj.GetComponent<HandEffect>();
        effect.Init(Vector3(1.0f, 0.7f, 6.0f), particles);
        EXPECT_EQ(obj.transform().Position(), Vector3(1.0f, 0.0f, 6.0f));
        EXPECT_EQ(effect.handParticle->IsPlaying(), particles);
        EXPECT_EQ(effect.waveParticle->IsPlaying(), particles);
        Engine::Material& ring = effect.shockwaveRenderer->GetMaterial(0);
        Step(32);   // half a second
        EXPECT_GT(ring.GetFloat("_time"), 0.1f);
        EXPECT_LT(ring.GetFloat("_time"), 1.0f);
        // That makes 63 frames, one short of the second; two more carry it past the end, leaving a
        // frame of slack on either side.
        Step(31);
        EXPECT_TRUE(alive);
        Step(2);
        EXPECT_FALSE(alive);
    }
    // Switched off mid-way, its tween stops.
    HandEffect& effect = *scene().Instantiate("hands/HandEffect").GetComponent<HandEffect>();
    effect.Init(Vector3(0.0f), false);
    Step(16);
    effect.gameObject().SetActive(false);
    // Taken once the effect is off and compared after another quarter second, so a tween still
    // running would show as a changed value.
    const float stopped = effect.shockwaveRenderer->GetMaterial(0).GetFloat("_time");
    Step(16);
    EXPECT_FLOAT_EQ(effect.shockwaveRenderer->GetMaterial(0).GetFloat("_time"), stopped);
}

}  // namespace
