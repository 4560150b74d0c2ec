/*
 * Connects event assets with the components that answer them, and teaches the content loader to
 * read a FloatReference. An enabled GameEventListener adds itself to its GameEvent's list and
 * takes itself off when disabled; Fire walks that list and raises each response.
 */
#include "framework/core/GameEvent.hpp"

#include <algorithm>

#include "engine/content/Fields.hpp"
#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"

namespace Engine {
// {"referenceType": "Constant" | "Data", "constant": 1.5, "data": {"asset": "..."}}
template <>
struct FieldCodec<OrvaneCore::EventSystemHandler::FloatReference> {
    static std::string TypeName() { return "float reference"; }
    static void Read(OrvaneCore::EventSystemHandler::FloatReference& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected {\"referenceType\", \"constant\", \"data\"}, got " + Detail::Describe(j));
            return;
        }
        // Keys may come in any order, and absent ones keep the value v already had. An unknown key
        // is reported and the loop goes on, so one load can report several mistakes.
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto scope = ctx.Enter(it.key());
            if (it.key() == "referenceType") FieldCodec<OrvaneCore::EventSystemHandler::ReferenceType>::Read(v.referenceType, *it, ctx);
            else if (it.key() == "constant") FieldCodec<float>::Read(v.constant, *it, ctx);
            else if (it.key() == "data") FieldCodec<std::shared_ptr<OrvaneCore::EventSystemHandler::FloatVariable>>::Read(v.data, *it, ctx);
            else ctx.Error("unknown key '" + it.key() + "' of a float reference");
        }
    }
};
}  // namespace Engine

namespace OrvaneCore::EventSystemHandler {

ORVANE_REGISTER_ASSET(GameEvent)
ORVANE_REGISTER_COMPONENT(GameEventListener)
ORVANE_REGISTER_COMPONENT(TestVariable)

void GameEvent::Fire() {
    // Runs before the list is copied, so a listener added by an OnEvent handler is still answered
    // in this Fire.
    OnEvent.Raise();
    // A copy: a response may add or remove listeners.
    auto snapshot = listeners;
    // A listener removed by an earlier response still gets its turn if it is alive, since the copy
    // holds it; destroyed ones give null and are passed over.
    for (auto& l : snapshot)
        if (auto* listener = l.Get()) listener->response.Raise();
}

void GameEvent::AddListener(GameEventListener& listener) { listeners.emplace_back(&listener); }

void GameEvent::RemoveListener(GameEventListener& listener) {
    auto it = std::find_if(listeners.begin(), listeners.end(), [&](const auto& r) { return r.Get() == &listener; });
    if (it != listeners.end()) listeners.erase(it);
    // Also sweeps out entries whose listener has died without being removed.
    std::erase_if(listeners, [](const auto& r) { return r.IsDead(); });
}

void GameEventListener::Fields(Engine::FieldVisitor& v) { v.Field("eventToListen", &GameEventListener::eventToListen); }

void GameEventListener::OnEnable() {
    if (eventToListen) eventToListen->AddListener(*this);
}

// Removal uses the current eventToListen, so change that field only while disabled, or the old
// event keeps this listener.
void GameEventListener::OnDisable() {
    if (eventToListen) eventToListen->RemoveListener(*this);
}

void TestVariable::Fields(Engine::FieldVisitor& v) { v.Field("testVal", &TestVariable::testVal); }

void TestVariable::TestEventInvoke() { Engine::Log::Info("INVOKED!!!"); }

}  // namespace OrvaneCore::EventSystemHandler
