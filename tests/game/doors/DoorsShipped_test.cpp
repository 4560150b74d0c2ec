// The first random level as shipped, played without steering: the wheel's hands change doors' values and
// light stars before the figure runs through them, each door is passed once (one side of the coupled pair),
// and the level shows every pass, with coins worth the door's value flying into the money counter.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/services/Input.hpp"
#include "engine/services/Storage.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/helpers/coins/Coin.hpp"
#include "framework/helpers/coins/CoinSpawner.hpp"
#include "game/doors/DoorPassEffect.hpp"
#include "game/doors/StarUpgradeDoor.hpp"
#include "game/doors/UpgradeDoor.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"
#include "tests/game/levelend/LevelEndTestScene.hpp"

using OrvaneCore::Managers::GameState;
using OrvaneGame::InGame::Interactable::DoorSystem::DoorPassEffect;
using OrvaneGame::InGame::Interactable::DoorSystem::StarUpgradeDoor;
using OrvaneGame::InGame::Interactable::DoorSystem::UpgradeDoor;

namespace {

// Plays the whole level and records every door pass through event listeners, then compares the
// records with what the effects showed and what the flying coins carried.
TEST(ShippedDoors, TheWheelsHandsChangeDoorsBeforeTheFigurePassesEachOnce) {
    TestSupport::TempDataFolder folder;
    TestSupport::ShippedContent shipped;
    LevelEndTest::RemoteSwitches remote;
    // Three levels won: the next is the first of the random list.
    TestSupport::WriteBytes(std::filesystem::path(Engine::Storage::PersistentDataPath()) / "CoreSaveFile.orvane",
                            R"({"LevelNumber":3,"LevelIndex":0,"IsRandom":true})");
    // Created after the save file is written, because the scene chooses its level from that save
    // while loading.
    Engine::Runtime rt;
    rt.GetScene().LoadSceneNow("GameScene");
    TestSupport::StepFrames(rt, 2);

    struct Pass {
        int start = 0, atPass = 0, passes = 0;
    };
    // What the passes' coins must be worth: each effect's money for the value its door had when passed.
    int coinMoneyDue = 0;
    // Keyed by the door's address, whichever of the two door kinds the effect belongs to, so a
    // listener can find the effect of the door just passed.
    std::map<const void*, const DoorPassEffect*> effectOf;
    for (const DoorPassEffect* e : rt.GetScene().FindObjectsOfType<DoorPassEffect>())
        effectOf[e->upgradeDoor ? static_cast<const void*>(e->upgradeDoor.Get()) : static_cast<const void*>(e->starDoor.Get())] = e;
    std::map<std::string, Pass> doors;
    std::map<std::string, int> starsAtPass;
    std::vector<Engine::Connection> listening;
    for (UpgradeDoor* door : rt.GetScene().FindObjectsOfType<UpgradeDoor>()) {
        // The parent's name is included so that doors with equal names under different parents do
        // not share one record.
        const std::string name = door->transform().Parent()->gameObject().Name() + "/" + door->gameObject().Name();
        doors[name].start = door->CurrentDoorValue();
        listening.push_back(door->OnPlayerEnter.Add([&doors, &coinMoneyDue, &effectOf, name, door] {
            // Read inside the event, so it is the value at the moment of passing, after the hands
            // have worked on it.
            doors[name].atPass = door->CurrentDoorValue();
            ++doors[name].passes;
            if (auto it = effectOf.find(door); it != effectOf.end())
                coinMoneyDue += it->second->CoinMoneyFor(static_cast<float>(door->CurrentDoorValue()));
        }));
    }
    for (StarUpgradeDoor* door : rt.GetScene().FindObjectsOfType<StarUpgradeDoor>()) {
        const std::string name = door->gameObject().Name();
        listening.push_back(door->OnPlayerEnter.Add([&starsAtPass, &coinMoneyDue, &effectOf, name, door] {
            // Packs two facts into one number: each pass adds 1 and each lit star adds 100. One
            // pass with two stars lit gives 201, split again below with % 100 and / 100.
            starsAtPass[name] += 1 + door->FilledStarCount() * 100;
            if (auto it = effectOf.find(door); it != effectOf.end()) coinMoneyDue += it->second->CoinMoneyFor(door->TotalStarUpgradeValue());
        }));
    }
    const auto effects = rt.GetScene().FindObjectsOfType<DoorPassEffect>();
    ASSERT_EQ(doors.size(), 4u) << "the level's upgrade doors: one plain, one shielded, a coupled pair";
    // One effect for each of the four upgrade doors and the two star doors.
    ASSERT_EQ(effects.size(), 6u);

    auto* handler = OrvaneCore::Managers::GameStateHandler::Instance();
    Engine::Input::FingerDown(0, {270, 600});
    TestSupport::StepFrames(rt, 1);
    Engine::Input::FingerUp(0, {270, 600});
    std::map<Engine::InstanceId, int> coinsSeen;   // every coin that flew, by id, with what it carries
    // Coins are gone once they land, so they are sampled after every frame. Storing them by
    // instance id counts a coin once however many frames it flies.
    auto watchCoins = [&] {
        if (auto* spawner = OrvaneCore::Essential::CoinSpawner::Instance())
            for (const auto* coin : spawner->FlyingCoins()) coinsSeen[coin->GetInstanceID()] = coin->AddAmount();
    };
    // The limit of 4200 frames ends a run that never reaches the bonus, and the assertion after
    // the loop then reports it.
    for (int i = 0; i < 60 * 70 && handler->CurrentState() != GameState::Bonus; ++i) {
        TestSupport::StepFrames(rt, 1);
        watchCoins();
    }
    ASSERT_EQ(handler->CurrentState(), GameState::Bonus);

    int passes = 0, changed = 0;
    for (const auto& [name, d] : doors) {
        SCOPED_TRACE(name);
        // Zero is allowed because the figure runs through only one side of the coupled pair; the
        // total below makes sure the others were passed.
        EXPECT_LE(d.passes, 1);
        passes += d.passes;
        if (d.passes && d.atPass != d.start) ++changed;
    }
    EXPECT_EQ(passes, 3) << "the plain door, the shielded one and one side of the pair";
    EXPECT_GE(changed, 1) << "hands changed a door's value before it was passed";
    ASSERT_EQ(starsAtPass.size(), 2u);
    int lit = 0;
    for (const auto& [name, code] : starsAtPass) {
        EXPECT_EQ(code % 100, 1) << name << " passed once";
        lit += code / 100;
    }
    EXPECT_GE(lit, 1) << "hands lit a star before its door was passed";
    int shown = 0;
    for (const auto* e : effects) shown += e->Passes();
    // Three upgrade doors and two star doors.
    EXPECT_EQ(shown, 5) << "every pass burst its value";
    int coinMoney = 0;
    for (const auto& [id, amount] : coinsSeen) coinMoney += amount;
    // Without this check, a run in which no coins were due and none flew would pass the comparison
    // below as 0 == 0.
    EXPECT_GT(coinMoneyDue, 0);
    EXPECT_EQ(coinMoney, coinMoneyDue) << "the coins of the passes are worth the doors' values";
}

}  // namespace
