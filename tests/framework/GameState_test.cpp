#include <gtest/gtest.h>

#include <vector>

#include "engine/content/Registration.hpp"
#include "engine/core/Runtime.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/ReactiveMessageHelper.hpp"
#include "support/TestContent.hpp"

using namespace OrvaneCore::Managers;
using ReactiveSystem::ReactiveMessageHelper;

namespace {

TEST(GameStateHandlerTest, OnlyRealChangesAreAnnouncedAndThePreviousStateFollows) {
    Engine::Runtime rt;
    auto& handler = rt.GetScene().CreateGameObject("State").AddComponent<GameStateHandler>();
    std::vector<GameState> heard;
    auto c = handler.OnGameStateChanged.Add([&](GameState s) { heard.push_back(s); });

    EXPECT_EQ(handler.CurrentState(), GameState::GameStarted);
    handler.ChangeGameState(GameState::Init);
    handler.ChangeGameState(GameState::InGame);
    handler.ChangeGameState(GameState::InGame);  // no change: nothing raised, previous untouched
    EXPECT_EQ(heard, (std::vector<GameState>{GameState::Init, GameState::InGame}));
    EXPECT_EQ(handler.PreviousState(), GameState::Init);

    // The setters store without raising.
    handler.SetCurrentState(GameState::Paused);
    EXPECT_EQ(heard.size(), 2u);
}

// Asks for the handler in its Awake, before the handler's own Awake has run.
class EarlyAsker : public Engine::Component {
public:
    void Awake() override { found = GameStateHandler::Instance(); }
    GameStateHandler* found = nullptr;
};
ORVANE_REGISTER_COMPONENT(EarlyAsker)

TEST(GameStateHandlerTest, InstanceIsFoundThroughTheSceneBeforeTheHandlerWokeAndForgottenWhenDestroyed) {
    TestSupport::TempContent content;
    content.Write("scenes/S.json", R"({"objects": [
        {"name": "Asker", "components": [{"type": "EarlyAsker"}]},
        {"name": "State", "components": [{"type": "GameStateHandler"}]}]})");
    Engine::Runtime rt;
    rt.GetScene().LoadSceneNow("S");
    auto* asker = rt.GetScene().FindFirstObjectOfType<EarlyAsker>();
    ASSERT_NE(asker->found, nullptr);
    EXPECT_EQ(asker->found, GameStateHandler::Instance());

    Engine::Scene::Destroy(rt.GetScene().FindGameObject("State"));
    EXPECT_EQ(GameStateHandler::Instance(), nullptr);
}

// ---- message subscriptions ----

struct Ping : ReactiveSystem::ReactiveGameEvent {
    int value = 0;
};

// Every subscription has a keeper, and lasts as long as it: the level list (until the next level load), the
// scene list (until the next scene start), or the caller's own handle (until the caller lets it go, or the
// scene starts again).
TEST(ReactiveMessageHelperTest, ASubscriptionLastsAsLongAsItsKeeper) {
    ReactiveMessageHelper::ClearSubs();
    ReactiveMessageHelper::LevelDisposableList().clear();
    ReactiveMessageHelper::Publish(Ping{});  // nobody listens: dropped quietly

    std::vector<int> level, scene, owned, letGo;
    auto record = [](std::vector<int>& into) { return [&into](const Ping& p) { into.push_back(p.value); }; };
    ReactiveMessageHelper::ClearOnLevelChanged(ReactiveMessageHelper::OnEvent<Ping>().Subscribe(record(level)));
    ReactiveMessageHelper::ClearOnSceneStart(ReactiveMessageHelper::OnEvent<Ping>().Subscribe(record(scene)));
    auto handle = ReactiveMessageHelper::OnEvent<Ping>().Subscribe(record(owned));
    auto shortLived = ReactiveMessageHelper::OnEvent<Ping>().Subscribe(record(letGo));
    ReactiveMessageHelper::LevelDisposableList().push_back(nullptr);  // empty entries are skipped

    auto publish = [](int value) {
        Ping p;
        p.value = value;
        ReactiveMessageHelper::Publish(p);
    };
    publish(1);
    shortLived.reset();
    publish(2);
    ReactiveMessageHelper::DisposeLevelSubscriptions();  // a level load
    EXPECT_TRUE(ReactiveMessageHelper::LevelDisposableList().empty());
    publish(3);
    ReactiveMessageHelper::ClearSubs();                  // a scene start
    publish(4);

    EXPECT_EQ(letGo, (std::vector<int>{1}));
    EXPECT_EQ(level, (std::vector<int>{1, 2}));
    EXPECT_EQ(scene, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(owned, (std::vector<int>{1, 2, 3}));

    // Subscribing again after a clear works; the owner's old handle ends nothing new.
    auto again = ReactiveMessageHelper::OnEvent<Ping>().Subscribe(record(owned));
    handle.reset();
    publish(5);
    EXPECT_EQ(owned.back(), 5);
}

}  // namespace
