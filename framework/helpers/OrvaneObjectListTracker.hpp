// Keeps a list of the objects registered under one type key in step with the object registry: additions and
// removals are noted as they happen and applied the next time the list is read.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Events.hpp"
#include "engine/core/Object.hpp"
#include "framework/helpers/ListExtensions.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"

namespace OrvaneCore::Helpers {

template <class T>
class OrvaneObjectListTracker {
public:
    OrvaneObjectListTracker() {
        OrvaneObjectHelper::TryToGetHandleList<T>(_currentList);
        _onAdd = OrvaneObjectHelper::OnAddObject.Add(
            [this](OrvaneObjectHelper::TypeKey key, Engine::InstanceId id) { NoteAdd(key, id); });
        _onRemove = OrvaneObjectHelper::OnRemoveObject.Add(
            [this](OrvaneObjectHelper::TypeKey key, Engine::InstanceId id) { NoteRemove(key, id); });
    }
    // The subscriptions capture this tracker: it stays where it was made.
    OrvaneObjectListTracker(const OrvaneObjectListTracker&) = delete;
    OrvaneObjectListTracker& operator=(const OrvaneObjectListTracker&) = delete;

    // Applies the pending additions, then the pending removals. Destroyed objects leave the list here, and an
    // object seen again after the registry was cleared is not listed twice.
    void SyncList() {
        size_t firstNew = _currentList.size();
        for (auto& added : _shouldAddList) _currentList.push_back(std::move(added));
        _shouldAddList.clear();
        for (Engine::InstanceId id : _shouldRemoveList) {
            auto it = std::find_if(_currentList.begin(), _currentList.end(), [&](const Handle& h) { return h.id == id; });
            if (it == _currentList.end()) continue;
            if (static_cast<size_t>(it - _currentList.begin()) < firstNew) --firstNew;
            _currentList.erase(it);
        }
        _shouldRemoveList.clear();
        // An id listed before and added again (the registry was cleared in between) stays listed once.
        for (size_t i = firstNew; i < _currentList.size();) {
            const auto end = _currentList.begin() + static_cast<std::ptrdiff_t>(i);
            const bool listed = std::any_of(_currentList.begin(), end,
                                            [&](const Handle& h) { return h.id == _currentList[i].id; });
            if (listed) _currentList.erase(end);
            else ++i;
        }
        std::erase_if(_currentList, [](const Handle& h) { return h.Get() == nullptr; });
    }

    // The synced list of live objects; the pointers are valid for the current call only.
    const std::vector<T*>& CurrentList() {
        SyncList();
        return BuildView();
    }
    // The list as it stands, without the pending changes (destroyed objects are still left out).
    const std::vector<T*>& PureCurrentList() { return BuildView(); }

    // A random live object of the synced list, or nullptr when there is none.
    T* GetRandomItem() { return OvRandomItem(CurrentList()).value_or(nullptr); }

    // Ends both subscriptions (also done when the tracker is destroyed).
    void Dispose() {
        _onAdd.Disconnect();
        _onRemove.Disconnect();
    }

private:
    using Handle = OrvaneObjectHandle<T>;

    void NoteAdd(OrvaneObjectHelper::TypeKey key, Engine::InstanceId id) {
        if (key != OrvaneObjectHelper::KeyOf<T>()) return;
        Handle h;
        if (OrvaneObjectHelper::TryToGetHandle<T>(id, h)) _shouldAddList.push_back(std::move(h));
    }
    // Removals are noted by id: an object being destroyed unregisters after it is already dead to lookups.
    void NoteRemove(OrvaneObjectHelper::TypeKey key, Engine::InstanceId id) {
        if (key != OrvaneObjectHelper::KeyOf<T>()) return;
        _shouldRemoveList.push_back(id);
    }

    const std::vector<T*>& BuildView() {
        _view.clear();
        for (const Handle& h : _currentList)
            if (T* t = h.Get()) _view.push_back(t);
        return _view;
    }

    std::vector<Handle> _currentList;
    std::vector<Handle> _shouldAddList;
    std::vector<Engine::InstanceId> _shouldRemoveList;
    std::vector<T*> _view;
    Engine::Connection _onAdd;
    Engine::Connection _onRemove;
};

}  // namespace OrvaneCore::Helpers
