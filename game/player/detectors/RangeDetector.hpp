// A trigger volume that reports every transform whose collider enters or leaves it, unresolved: the arm
// ring's reach, which keys what it sees by instance id itself.
#pragma once
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"

namespace Engine {
class Transform;
}

namespace Game::Scripts::InGame::Utility {

class RangeDetector final : public Engine::Component {
public:
    [[nodiscard]] Engine::Connection AddTriggerEnter(std::function<void(Engine::Transform&)> fn) {
        return _triggerEnter.Add(std::move(fn));
    }
    [[nodiscard]] Engine::Connection AddTriggerExit(std::function<void(Engine::Transform&)> fn) {
        return _triggerExit.Add(std::move(fn));
    }
    bool HasListeners() const { return _triggerEnter.HasListeners() || _triggerExit.HasListeners(); }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Engine::EventList<Engine::Transform&> _triggerEnter;
    Engine::EventList<Engine::Transform&> _triggerExit;
};

}  // namespace Game::Scripts::InGame::Utility
