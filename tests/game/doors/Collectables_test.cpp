// Counted pick-ups and money on the road, built from the real components and the shipped sounds: hands
// raising the number and switching its look, one without hand contact, collecting with the sound of its
// sign, the number as every language reads it, and money groups valuing their pieces.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/TextLabel.hpp"
#include "game/doors/CollectableMoney.hpp"
#include "game/doors/DefaultCollectable.hpp"
#include "game/doors/Money.hpp"
#include "game/player/detectors/HandDetector.hpp"
#include "game/player/detectors/PlayerDetector.hpp"
#include "tests/game/arms/HandScene.hpp"

using Game::Scripts::InGame::Utility::HandDetector;
using HandTest::Hand;
using HandTest::SfxData;
using Game::Scripts::InGame::Utility::PlayerDetector;
using OrvaneGame::InGame::CollectableMoney;
using OrvaneGame::InGame::Money;
using OrvaneGame::InGame::Interactable::Collectable::DefaultCollectable;

namespace {

// Fixture that wires pick-ups by hand and slaps them through real physics contacts. Played sounds
// are read back from the recording audio device.
class CollectableTest : public HandTest::HandScene, public ::testing::Test {
protected:
    // A counted pick-up at (0, 0, z) as the shipped one is made: trigger box with hand and player
    // detectors, a label, and the two looks.
    DefaultCollectable& MakeCounted(float count, bool interactBullet = true, float z = 5.0f) {
        auto& obj = scene().CreateGameObject("Counted");
        // Inactive until everything is wired, since the collectable picks its look, writes its
        // label and hooks up its detectors when switched on. A field changed later needs an
        // explicit refresh.
        obj.SetActive(false);
        obj.transform().SetPosition(Engine::Vector3(0.0f, 0.0f, z));
        auto& box = obj.AddComponent<Engine::BoxCollider>();
        box.isTrigger = true;
        box.center = Engine::Vector3(0.0f, 1.0f, 0.0f);
        box.size = Engine::Vector3(1.6f, 2.0f, 0.6f);
        auto& players = obj.AddComponent<PlayerDetector>();
        auto& hands = obj.AddComponent<HandDetector>();
        auto& label = scene().CreateGameObject("Label", &obj.transform()).AddComponent<Engine::TextLabel>();
        auto& positive = scene().CreateGameObject("Positive", &obj.transform());
        auto& negative = scene().CreateGameObject("Negative", &obj.transform());
        auto& c = obj.AddComponent<DefaultCollectable>();
        c.count = count;
        c.interactBullet = interactBullet;
        c.playerDetector.Reset(&players);
        c.handDetector.Reset(&hands);
        c.countTextList.emplace_back(&label);
        c.positiveObject.Reset(&positive);
        c.negativeObject.Reset(&negative);
        c.collectSfxDataPositive = Engine::Content::LoadAsset<SfxData>("sfx/Coin");
        c.collectSfxDataNegative = Engine::Content::LoadAsset<SfxData>("sfx/CollectNegative");
        obj.SetActive(true);
        return c;
    }
    static std::string Shown(DefaultCollectable& c) { return c.countTextList.front()->text; }
    // Both looks are checked, so showing the two together or neither counts as a failure.
    static bool Positive(DefaultCollectable& c) { return c.positiveObject->ActiveSelf() && !c.negativeObject->ActiveSelf(); }
    static bool Negative(DefaultCollectable& c) { return c.negativeObject->ActiveSelf() && !c.positiveObject->ActiveSelf(); }

    // A hand of `damage` swung into the pick-up's box through physics, and back out.
    void Slap(float damage, const Engine::Vector3& at = Engine::Vector3(0.0f, 1.0f, 5.0f)) {
        // Starts well away from the pick-up at z 5, so the move below is a real entry into the
        // trigger box. The frames before and after it give physics time to see the hand outside,
        // then inside.
        Hand& hand = MakeHand(1, Engine::Vector3(0.0f, 1.0f, -10.0f));
        hand.SetDamage(damage);
        Step(2);
        hand.transform().SetPosition(at);
        Step(3);
        Engine::Scene::Destroy(&hand.gameObject());
        Step();
    }
    // Reading also clears the record, so each call returns only the clips played since the
    // previous one.
    std::vector<std::string> TakeClips() {
        std::vector<std::string> clips;
        for (const auto& r : device.Records()) clips.push_back(r.clip);
        device.ClearRecords();
        return clips;
    }
};

// Damage is added to the number: -3, -1, 1, 3. The look switches on the second slap, where the
// sign changes.
TEST_F(CollectableTest, HandsRaiseTheNumberByTheirDamageAndTheLookFollowsItsSign) {
    DefaultCollectable& c = MakeCounted(-3.0f);
    EXPECT_EQ(Shown(c), "-3");
    EXPECT_TRUE(Negative(c));
    Slap(2.0f);
    EXPECT_EQ(Shown(c), "-1");
    EXPECT_TRUE(Negative(c));
    Slap(2.0f);
    EXPECT_EQ(Shown(c), "1");
    EXPECT_TRUE(Positive(c));
    // Every report counts: the same damage again, a third time.
    Slap(2.0f);
    EXPECT_EQ(Shown(c), "3");
}

TEST_F(CollectableTest, WithoutHandContactHandsPassThroughAndNoNumberShows) {
    DefaultCollectable& c = MakeCounted(-3.0f, false);
    // The positive look shows even though the count is -3: without hand contact the sign is not
    // revealed. The label is disabled and the detector reference is cleared as well.
    EXPECT_TRUE(Positive(c));
    EXPECT_FALSE(c.countTextList.front()->Enabled());
    EXPECT_EQ(c.handDetector.Get(), nullptr);
    Slap(5.0f);
    // A slap that got through would have raised the count to 2.
    EXPECT_EQ(c.count, -3.0f);
}

TEST_F(CollectableTest, CollectingPlaysTheSoundOfItsSignAndTheCollectableGoesATenthOfASecondLater) {
    // Far behind the pick-up, so the figure collects only through the event raised below and not
    // by walking into it.
    auto player = MakePlayer(Engine::Vector3(0.0f, 0.0f, -20.0f));
    Step();
    struct Case {
        // Zero belongs with the positive numbers and plays the coin sound.
        float count;
        std::vector<std::string> clips;
    } cases[] = {{-1.0f, {"minus"}}, {0.0f, {"coin"}}, {4.0f, {"coin"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        DefaultCollectable& pickup = MakeCounted(c.count);
        // Throws away clips left from the previous case, so that the comparison sees only this
        // collection.
        TakeClips();
        pickup.playerDetector->TriggerEnter.Raise(*player.manager);
        EXPECT_EQ(TakeClips(), c.clips);
        // Collected once only.
        EXPECT_FALSE(pickup.IsListening());
        // A reference that turns false on destruction, needed because the pick-up removes itself
        // while the test watches.
        Engine::Ref<DefaultCollectable> ref(&pickup);
        Step(5);   // 5/64 s
        EXPECT_TRUE(ref);
        // Seven frames in all, about 0.109 s, just past the tenth of a second; the five before
        // were about 0.078 s.
        Step(2);
        EXPECT_FALSE(ref);
    }
}

// The number is written the same in every language: a German phone must not show "2,5".
TEST_F(CollectableTest, TheNumberUsesADecimalPointWhateverTheLanguage) {
    std::locale german;
    try {
        german = std::locale("de_DE.UTF-8");
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/setup generates it)";
    }
    // Setting a named global locale also switches the C library's locale, so both stream and
    // printf style formatting would use a comma here.
    const std::locale previous = std::locale::global(german);
    DefaultCollectable& c = MakeCounted(2.5f);
    c.prefix = "x";
    // The label was already written on activation, before the prefix was set, so it has to be
    // written again.
    c.WriteCountText();
    const std::string positive = Shown(c);
    // 2.5 - 3.25 = -0.75, which covers the minus sign and the leading zero. Both values are exact
    // in binary, so no rounding shows in the text.
    Slap(-3.25f);
    const std::string negative = Shown(c);
    // Restored before the checks, with the shown texts already copied, so later tests do not
    // inherit the German format.
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(positive, "x2.5");
    EXPECT_EQ(negative, "x-0.75");
}

TEST_F(CollectableTest, AMoneyGroupValuesEveryPieceAndAPieceNotesOnlyItsFirstHand) {
    auto& group = scene().CreateGameObject("Group");
    group.SetActive(false);
    std::vector<Money*> pieces;
    for (int i = 0; i < 3; ++i) {
        auto& piece = scene().CreateGameObject("Money", &group.transform());
        // Pieces stand at z 5, 8 and 11, far enough apart for a hand at z 5 to touch only the
        // first.
        piece.transform().SetPosition(Engine::Vector3(0.0f, 1.0f, 5.0f + 3.0f * i));
        auto& box = piece.AddComponent<Engine::BoxCollider>();
        box.isTrigger = true;
        auto& money = piece.AddComponent<Money>();
        money.handDetector.Reset(&piece.AddComponent<HandDetector>());
        pieces.push_back(&money);
    }
    auto& collectable = group.AddComponent<CollectableMoney>();
    collectable.valuePerMoney = 7;
    // Gathers the pieces from the children while the group is still inactive, so the list is
    // complete when activation hands each piece its value.
    collectable.GetAllMoney();
    ASSERT_EQ(collectable.moneyList.size(), 3u);
    group.SetActive(true);
    for (Money* m : pieces) EXPECT_EQ(m->MoneyValue(), 7);
    Slap(5.0f, Engine::Vector3(0.0f, 1.0f, 5.0f));
    EXPECT_TRUE(pieces[0]->TriggeredWithHand());
    EXPECT_FALSE(pieces[1]->TriggeredWithHand());
}

}  // namespace
