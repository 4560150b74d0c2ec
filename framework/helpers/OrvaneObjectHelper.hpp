// Registry of live scene objects by type key and instance id. Components register when enabled and
// unregister when disabled; trigger detectors turn the object they touched into the game component behind it
// with one lookup instead of a component search.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Events.hpp"
#include "engine/core/Object.hpp"
#include "framework/helpers/IOrvaneObject.hpp"

namespace OrvaneCore::Helpers {

// A registered object as the registry and the list trackers keep it: the typed pointer is only handed out
// while the object's liveness token says it exists, so a destroyed object reads as gone, never dangling.
template <class T>
struct OrvaneObjectHandle {
    Engine::InstanceId id = 0;
    T* object = nullptr;
    std::shared_ptr<Engine::LiveToken> token;

    T* Get() const { return token && token->alive ? object : nullptr; }
};

namespace Detail {

// Instance id -> position in a table's entry list. Open addressing with linear probing keeps a lookup to
// one multiply and, nearly always, one cache line; deletion shifts followers back, so no tombstones pile up
// over a long session of levels.
class IdIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t Find(Engine::InstanceId id) const {
        if (_size == 0) return kNone;
        const size_t mask = _slots.size() - 1;
        for (size_t i = Home(id);; i = (i + 1) & mask) {
            const Slot& s = _slots[i];
            if (s.value == kNone) return kNone;
            if (s.key == id) return s.value;
        }
    }
    // `id` must not be present.
    void Insert(Engine::InstanceId id, uint32_t value);
    // `id` must be present.
    void Assign(Engine::InstanceId id, uint32_t value);
    void Erase(Engine::InstanceId id);
    void Clear();
    size_t Size() const { return _size; }

private:
    struct Slot {
        Engine::InstanceId key = 0;
        uint32_t value = kNone;
    };
    size_t Home(Engine::InstanceId id) const {
        return static_cast<size_t>((static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> _shift);
    }
    void Grow();

    std::vector<Slot> _slots;
    size_t _size = 0;
    unsigned _shift = 64;
};

struct RegistryEntry {
    Engine::InstanceId id = 0;
    std::shared_ptr<Engine::LiveToken> token;
    IOrvaneObject* object = nullptr;
    void* typed = nullptr;  // the object as the table's key type, cast once when it registered
};

// The objects registered under one type key.
struct RegistryTable {
    std::type_index key = std::type_index(typeid(void));
    bool registered = false;  // the key was used since the last ClearAll
    IdIndex index;
    std::vector<RegistryEntry> entries;

    const RegistryEntry* Find(Engine::InstanceId id) const {
        const uint32_t at = index.Find(id);
        return at == IdIndex::kNone ? nullptr : &entries[at];
    }
    void Remove(Engine::InstanceId id);
    // Drops entries whose object was destroyed without unregistering (it is gone from every lookup already).
    void PruneDead();
};

RegistryTable& TableFor(const std::type_info& key);
// Checks and stores one registration; false when nothing was added. Raises no event.
bool Add(RegistryTable& table, IOrvaneObject& obj, void* typed, const std::type_info& key);

}  // namespace Detail

class OrvaneObjectHelper {
public:
    using TypeKey = std::type_index;

    // Raised with (type key, instance id) after an object was added, and before one is removed.
    static inline Engine::EventList<TypeKey, Engine::InstanceId> OnAddObject;
    static inline Engine::EventList<TypeKey, Engine::InstanceId> OnRemoveObject;

    // Registers `obj` under key T (not its run-time type). Adding an id that is already there does nothing.
    // Only live engine objects that are a T can register; anything else is logged and skipped.
    template <class T>
    static void AddObj(IOrvaneObject& obj) {
        Detail::RegistryTable& table = Table<T>();
        T* typed = dynamic_cast<T*>(&obj);
        if (!Detail::Add(table, obj, typed, typeid(T))) return;
        OnAddObject.Raise(table.key, obj.InstanceID());
    }

    // Unregisters the id of `obj` under key T; raises the remove event first. Unknown ids do nothing.
    template <class T>
    static void RemoveObj(IOrvaneObject& obj) {
        Detail::RegistryTable& table = Table<T>();
        const Engine::InstanceId id = obj.InstanceID();
        if (!table.registered || !table.Find(id)) return;
        OnRemoveObject.Raise(table.key, id);
        table.Remove(id);  // listeners may have changed the table: Remove looks the id up again
    }

    // The live object registered under key T with that id. `target` is valid for the current call only.
    template <class T>
    static bool TryToGetObj(Engine::InstanceId targetID, T*& target) {
        target = nullptr;
        const Detail::RegistryEntry* e = Table<T>().Find(targetID);
        if (!e || !e->token->alive) return false;
        target = static_cast<T*>(e->typed);
        return true;
    }

    // The same lookup, keeping a handle that stays safe to hold (it reads as gone once the object dies).
    template <class T>
    static bool TryToGetHandle(Engine::InstanceId targetID, OrvaneObjectHandle<T>& handle) {
        handle = {};
        const Detail::RegistryEntry* e = Table<T>().Find(targetID);
        if (!e || !e->token->alive) return false;
        handle = {targetID, static_cast<T*>(e->typed), e->token};
        return true;
    }

    // False with 0 if key T was never used (since the last ClearAll); else the number of live objects.
    template <class T>
    static bool TryToGetObjCount(int& targetCount) {
        targetCount = 0;
        Detail::RegistryTable& table = Table<T>();
        if (!table.registered) return false;
        table.PruneDead();
        targetCount = static_cast<int>(table.entries.size());
        return true;
    }

    // False with an empty list if key T was never used; else a new list of its live objects, in registration
    // order except that a removal moves the last object into the freed place. Valid for the current call.
    template <class T>
    static bool TryToGetObjList(std::vector<T*>& targetList) {
        targetList.clear();
        Detail::RegistryTable& table = Table<T>();
        if (!table.registered) return false;
        table.PruneDead();
        targetList.reserve(table.entries.size());
        for (const auto& e : table.entries) targetList.push_back(static_cast<T*>(e.typed));
        return true;
    }

    template <class T>
    static bool TryToGetHandleList(std::vector<OrvaneObjectHandle<T>>& handles) {
        handles.clear();
        Detail::RegistryTable& table = Table<T>();
        if (!table.registered) return false;
        table.PruneDead();
        handles.reserve(table.entries.size());
        for (const auto& e : table.entries) handles.push_back({e.id, static_cast<T*>(e.typed), e.token});
        return true;
    }

    // Empties the whole registry without raising remove events (called before every level load).
    static void ClearAll();

    template <class T>
    static TypeKey KeyOf() {
        return TypeKey(typeid(T));
    }

private:
    // One table per key, found once per type and kept across ClearAll, so a lookup is a single hash probe.
    template <class T>
    static Detail::RegistryTable& Table() {
        static Detail::RegistryTable& table = Detail::TableFor(typeid(T));
        return table;
    }
};

}  // namespace OrvaneCore::Helpers
