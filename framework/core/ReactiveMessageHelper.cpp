/*
 * Holds subscription handles in two static lists that end differently: level entries are disposed
 * one by one, while scene entries are simply released once the broker has been cleared.
 */
#include "framework/core/ReactiveMessageHelper.hpp"

namespace ReactiveSystem {

std::vector<Engine::Disposable>& ReactiveMessageHelper::LevelDisposableList() {
    static std::vector<Engine::Disposable> list;
    return list;
}

void ReactiveMessageHelper::SetLevelDisposableList(std::vector<Engine::Disposable> list) {
    LevelDisposableList() = std::move(list);
}

namespace {
std::vector<Engine::Disposable>& SceneDisposableList() {
    static std::vector<Engine::Disposable> list;
    return list;
}
}  // namespace

Engine::Disposable ReactiveMessageHelper::ClearOnLevelChanged(Engine::Disposable a) {
    LevelDisposableList().push_back(a);
    return a;
}

Engine::Disposable ReactiveMessageHelper::ClearOnSceneStart(Engine::Disposable a) {
    SceneDisposableList().push_back(a);
    return a;
}

void ReactiveMessageHelper::ClearSubs() {
    Engine::MessageBroker::Default().Clear();
    // Moved to a local so that the handles are released on return, when the shared list is already
    // empty.
    auto ended = std::move(SceneDisposableList());
    SceneDisposableList().clear();
}

void ReactiveMessageHelper::DisposeLevelSubscriptions() {
    // Taken out first: a disposal may subscribe anew, and that belongs to the next level.
    auto list = std::move(LevelDisposableList());
    // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared explicitly.
    LevelDisposableList().clear();
    for (auto& d : list)
        if (d) d->Dispose();
}

}  // namespace ReactiveSystem
