// The framework's thin layer over the default message broker: publish, subscribe, clear everything when
// the game scene starts, and keep the subscriptions that must end at the next level load.
#pragma once
#include <vector>

#include "engine/services/MessageBroker.hpp"
#include "framework/core/ReactiveGameEvent.hpp"

namespace ReactiveSystem {

class ReactiveMessageHelper {
public:
    template <class T>
    static void Publish(const T& evnt) {
        Engine::MessageBroker::Default().Publish<T>(evnt);
    }

    template <class T>
    static Engine::MessageBroker::Stream<T> OnEvent() {
        return Engine::MessageBroker::Default().Receive<T>();
    }

    // Keeps `a` until the next level load and hands it back, so a subscription can be wrapped where made.
    static Engine::Disposable ClearOnLevelChanged(Engine::Disposable a);

    // Ends every subscription of the default broker, wrapped or not.
    static void ClearSubs();

    // Disposes the level-scoped subscriptions in list order (skipping empty entries) and empties the list.
    static void DisposeLevelSubscriptions();

    static std::vector<Engine::Disposable>& LevelDisposableList();
    static void SetLevelDisposableList(std::vector<Engine::Disposable> list);
};

}  // namespace ReactiveSystem
