// One scripted run of the shipped first level, played at several frame rates and across a hitch: the
// figure meets the same things in the same order and the level ends the same way, however long the frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Input.hpp"
#include "engine/services/Screen.hpp"
#include "engine/services/Storage.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/UnitManager.hpp"
#include "game/player/detectors/PlayerDetector.hpp"
#include "support/TestContent.hpp"

using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneCore::Managers::Singleton;
using OrvaneGame::Managers::GameManager;
using OrvaneGame::Managers::LevelManager;
using OrvaneGame::Player::PlayerManager;
using Lines = std::vector<std::string>;

namespace {

struct FrameRate {
    const char* name;
    float dt;
    float hitchAt = -1.0f;   // one frame of a third of a second once the figure has passed this Z; < 0: none
};

struct RunEnd {
    Lines met;             // "<object> enter" / "<object> exit", in the order the player's detectors heard them
    Lines results;         // "won" / "failed", each time the level reported one
    GameState state = GameState::GameStarted;
};

// Every player detector in the level notes what the figure does to it.
void Listen(Engine::GameObject& o, Lines& met, std::vector<Engine::Connection>& keep) {
    for (const auto& c : o.Components())
        if (auto* d = dynamic_cast<Game::Scripts::InGame::Utility::PlayerDetector*>(c.get())) {
            const std::string name = o.Name();
            keep.push_back(d->TriggerEnter.Add([&met, name](PlayerManager&) { met.push_back(name + " enter"); }));
            keep.push_back(d->TriggerExit.Add([&met, name](PlayerManager&) { met.push_back(name + " exit"); }));
        }
    for (size_t i = 0; i < o.transform().ChildCount(); ++i) Listen(o.transform().GetChild(i)->gameObject(), met, keep);
}

// Level 1: a speed zone at z 14, a bump across the road at 30, a coin gate left of the middle at 38, a
// block right of the middle at 44, the end of the road at 60, where the bonus section begins with its first
// wall at 70. The script: start the run, keep to the middle through the zone and over the bump, steer right
// into the block, and once knocked back, steer left past it (through the coin gate, which the knock-back
// carried the figure back past), into the section and against the first wall, which bounces it back.
RunEnd Play(const FrameRate& rate) {
    TestSupport::ShippedContent content;
    const auto data = TestSupport::MakeTempDir("frame-rate-run");
    Engine::Storage::SetPersistentDataPath(data.string());
    RunEnd end;
    {
        Engine::Runtime rt;
        rt.GetScene().LoadSceneNow("GameScene");
        rt.Step(rate.dt);
        auto* gm = Singleton::Get<GameManager>().Get();
        auto* lm = Singleton::Get<LevelManager>().Get();
        if (!gm || !lm || !lm->CurrentLevel()) {
            ADD_FAILURE() << "the game did not load its first level";
            return end;
        }
        std::vector<Engine::Connection> keep;
        Listen(lm->CurrentLevel()->gameObject(), end.met, keep);
        keep.push_back(gm->OnLevelWinStarted.Add([&] { end.results.push_back("won"); }));
        keep.push_back(gm->OnLevelFailStarted.Add([&] { end.results.push_back("failed"); }));

        const Engine::Vector2 middle(Engine::Screen::Width() / 2.0f, Engine::Screen::Height() * 0.6f);
        enum { Waiting, Running, SteeredRight, SteeredLeft } script = Waiting;
        bool hitched = false;
        double t = 0.0, endedAt = -1.0;
        while (t < 70.0 && (endedAt < 0.0 || t < endedAt + 1.0)) {
            auto* player = PlayerManager::Instance();
            auto* unit = player ? player->Unit() : nullptr;
            const float z = unit ? unit->CurrentDistance() : 0.0f;
            if (script == Waiting && t >= 1.0) {
                Engine::Input::FingerDown(0, middle);   // the first touch starts the run; the finger stays down
                script = Running;
            } else if (script == Running && z >= 36.0f) {
                Engine::Input::FingerMove(0, middle + Engine::Vector2(300, 0));
                script = SteeredRight;
            } else if (script == SteeredRight && unit && unit->CurrentSpeed() < 0.0f) {
                Engine::Input::FingerMove(0, middle - Engine::Vector2(300, 0));
                script = SteeredLeft;
            }
            float dt = rate.dt;
            if (rate.hitchAt >= 0.0f && !hitched && z >= rate.hitchAt) {
                dt = 1.0f / 3.0f;
                hitched = true;
            }
            rt.Step(dt);
            t += dt;
            if (endedAt < 0.0 && !end.results.empty()) endedAt = t;
        }
        EXPECT_TRUE(rate.hitchAt < 0.0f || hitched) << "the hitch never came";
        end.state = GameStateHandler::Instance()->CurrentState();
        Engine::Input::Reset();
    }
    Engine::Storage::SetPersistentDataPath("");
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return end;
}

TEST(SameRunAtAnyFrameRate, MeetsTheSameThingsInTheSameOrderAndEndsTheSameWay) {
    const FrameRate rates[] = {
        {"10 fps", 1.0f / 10},
        {"30 fps", 1.0f / 30},
        {"60 fps", 1.0f / 60},
        {"144 fps", 1.0f / 144},
        // Each hitch carries the figure further than the obstacle ahead is deep.
        {"60 fps, a hitch just before the bump", 1.0f / 60, 27.5f},
        {"60 fps, a hitch just before the block", 1.0f / 60, 42.0f},
    };
    // The coin gate on the left is passed (and gone, so it has no exit).
    // Straight over the speed pad and the bump, right into the block, then left through the four coin gates
    // to the bonus section, whose first standing column ends the run.
    const Lines met{"SpeedZone1 enter",    "SpeedZone1 exit",     "Bump1 enter",         "Bump1 exit",
                    "Block3 enter",        "Block3 exit",         "PlayerTrigger enter", "PlayerTrigger enter",
                    "PlayerTrigger enter", "PlayerTrigger enter", "Entrance enter",      "Entrance exit",
                    "Detectors enter",     "Detectors exit"};
    for (const auto& rate : rates) {
        SCOPED_TRACE(rate.name);
        const RunEnd end = Play(rate);
        EXPECT_EQ(end.met, met);
        EXPECT_EQ(end.results, Lines{"won"}) << "at the first wall, once";
        EXPECT_EQ(end.state, GameState::Finished);
    }
}

}  // namespace
