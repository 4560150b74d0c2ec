#include "framework/core/ReactiveMessageHelper.hpp"

namespace ReactiveSystem {

std::vector<Engine::Disposable>& ReactiveMessageHelper::LevelDisposableList() {
    static std::vector<Engine::Disposable> list;
    return list;
}

void ReactiveMessageHelper::SetLevelDisposableList(std::vector<Engine::Disposable> list) {
    LevelDisposableList() = std::move(list);
}

Engine::Disposable ReactiveMessageHelper::ClearOnLevelChanged(Engine::Disposable a) {
    LevelDisposableList().push_back(a);
    return a;
}

void ReactiveMessageHelper::ClearSubs() { Engine::MessageBroker::Default().Clear(); }

void ReactiveMessageHelper::DisposeLevelSubscriptions() {
    // Taken out first: a disposal may subscribe anew, and that belongs to the next level.
    auto list = std::move(LevelDisposableList());
    LevelDisposableList().clear();
    for (auto& d : list)
        if (d) d->Dispose();
}

}  // namespace ReactiveSystem
