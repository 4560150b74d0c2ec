// An event kept in a data asset, with listener components that answer it when enabled.
#pragma once
#include <memory>
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "framework/core/FloatVariable.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::EventSystemHandler {

class GameEventListener;

class GameEvent : public Engine::Asset {
public:
    // Raises OnEvent, then each registered listener's response in registration order.
    void Fire();
    void AddListener(GameEventListener& listener);      // may add the same listener twice
    void RemoveListener(GameEventListener& listener);   // the first occurrence

    Engine::EventList<> OnEvent;
    std::vector<Engine::Ref<GameEventListener>> listeners;
};

class GameEventListener : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);

    const std::shared_ptr<GameEvent>& EventToListen() const { return eventToListen; }
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<GameEvent> eventToListen;
    Engine::EventList<> response;
};

// A sample of a float reference field on a component.
class TestVariable : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);
    void Awake() override { testVal.SetValue(40.0f); }
    void TestEventInvoke();

    FloatReference testVal;
};

}  // namespace OrvaneCore::EventSystemHandler
