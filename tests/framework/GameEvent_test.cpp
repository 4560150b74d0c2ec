/*
 * Checks a game event fired at listener components built from JSON content: who answers, in what
 * order, and who drops out. Both listeners refer to the asset that the test loads by name and
 * fires, so one call to Fire reaches them both, and each answer adds a letter to a shared list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "framework/core/GameEvent.hpp"
#include "support/TestContent.hpp"

using namespace OrvaneCore::EventSystemHandler;

namespace {

TEST(GameEventTest, EnabledListenersAnswerInRegistrationOrderAndLeaveWhenDisabled) {
    TestSupport::TempContent content;
    content.Write("assets/Ping.json", R"({"type": "GameEvent"})");
    content.Write("assets/Money.json", R"({"type": "FloatVariable", "value": 5})");
    content.Write("templates/Listeners.json", R"({"children": [
        {"name": "A", "components": [{"type": "GameEventListener", "eventToListen": {"asset": "Ping"}}]},
        {"name": "B", "components": [{"type": "GameEventListener", "eventToListen": {"asset": "Ping"}},
                                     {"type": "TestVariable", "testVal": {"referenceType": "Data", "data": {"asset": "Money"}}}]}]})");
    Engine::Runtime rt;
    auto& root = rt.GetScene().Instantiate("Listeners");
    auto* a = root.transform().Find("A")->gameObject().GetComponent<GameEventListener>();
    auto* b = root.transform().Find("B")->gameObject().GetComponent<GameEventListener>();
    std::vector<char> heard;
    auto ca = a->response.Add([&] { heard.push_back('A'); });
    auto cb = b->response.Add([&] { heard.push_back('B'); });
    auto ping = Engine::Content::LoadAsset<GameEvent>("Ping");
    auto ce = ping->OnEvent.Add([&] { heard.push_back('E'); });

    // E was connected last but is heard first: the event's own OnEvent subscribers answer before
    // the listener components, which follow in the order their objects stand in the template.
    ping->Fire();
    EXPECT_EQ(heard, (std::vector<char>{'E', 'A', 'B'}));
    // Deactivating the object is enough to silence A; its response connection is still held.
    a->gameObject().SetActive(false);
    heard.clear();
    ping->Fire();
    EXPECT_EQ(heard, (std::vector<char>{'E', 'B'}));
    // The sample component wrote 40 through its reference into the shared variable.
    EXPECT_EQ(Engine::Content::LoadAsset<FloatVariable>("Money")->Value(), 40.0f);
}

}  // namespace
