// A data asset that, once all managers are initialised, subscribes its handlers to one manager's events.
// The asset keeps the subscriptions; binding again (a new game scene) drops the old ones first.
#pragma once
#include "engine/content/Asset.hpp"
#include "engine/core/Events.hpp"

namespace OrvaneCore::Managers {

class BaseEventBindings : public Engine::Asset {
public:
    virtual void BindEvents() = 0;

protected:
    void ClearBindings() { _bindings.DisconnectAll(); }
    void Keep(Engine::Connection c) { _bindings.Add(std::move(c)); }

private:
    Engine::ConnectionList _bindings;
};

}  // namespace OrvaneCore::Managers
