// The framework's thin layer over the default message broker: publish, subscribe, clear everything when
// the game scene starts, and keep subscriptions for their callers. A subscription's handle is its life, so
// every one has a keeper: its owner (a member that ends it with the owner), the level list (it ends at
// the next level load) or the scene list (it ends at the next scene start).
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

    // Keeps `a` until the next scene start (ClearSubs) and hands it back: for a subscription that no
    // object owns.
    static Engine::Disposable ClearOnSceneStart(Engine::Disposable a);

    // Ends every subscription of the default broker, wrapped or not, and lets the scene list go.
    static void ClearSubs();

    // Disposes the level-scoped subscriptions in list order (skipping empty entries) and empties the list.
    static void DisposeLevelSubscriptions();

    static std::vector<Engine::Disposable>& LevelDisposableList();
    static void SetLevelDisposableList(std::vector<Engine::Disposable> list);
};

}  // namespace ReactiveSystem
