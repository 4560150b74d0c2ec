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

TEST(ReactiveMessageHelperTest, LevelScopedSubscriptionsEndAtTheLevelLoadOthersAtClearSubs) {
    ReactiveMessageHelper::ClearSubs();
    ReactiveMessageHelper::LevelDisposableList().clear();
    ReactiveMessageHelper::Publish(Ping{});  // nobody listens: dropped quietly

    std::vector<int> scoped, lasting;
    ReactiveMessageHelper::ClearOnLevelChanged(
        ReactiveMessageHelper::OnEvent<Ping>().Subscribe([&](const Ping& p) { scoped.push_back(p.value); }));
    auto keep = ReactiveMessageHelper::OnEvent<Ping>().Subscribe([&](const Ping& p) { lasting.push_back(p.value); });
    ReactiveMessageHelper::LevelDisposableList().push_back(nullptr);  // empty entries are skipped

    Ping p;
    p.value = 1;
    ReactiveMessageHelper::Publish(p);
    ReactiveMessageHelper::DisposeLevelSubscriptions();
    EXPECT_TRUE(ReactiveMessageHelper::LevelDisposableList().empty());
    p.value = 2;
    ReactiveMessageHelper::Publish(p);
    EXPECT_EQ(scoped, (std::vector<int>{1}));
    EXPECT_EQ(lasting, (std::vector<int>{1, 2}));

    ReactiveMessageHelper::ClearSubs();
    p.value = 3;
    ReactiveMessageHelper::Publish(p);
    EXPECT_EQ(lasting, (std::vector<int>{1, 2}));
    // Subscribing again after a clear works.
    auto again = ReactiveMessageHelper::OnEvent<Ping>().Subscribe([&](const Ping& m) { lasting.push_back(m.value); });
    ReactiveMessageHelper::Publish(p);
    EXPECT_EQ(lasting.back(), 3);
}

}  // namespace
