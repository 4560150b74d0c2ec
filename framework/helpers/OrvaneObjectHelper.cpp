/*
 * Stores registrations in one table per type key, each a dense entry array plus a hash index from
 * instance id to array position. The two must change together: Add appends an entry and then
 * indexes it, while Remove fills the gap with the last entry and corrects that entry's position.
 * Tables are created on first request and never erased, because callers keep references to them.
 */
#include "framework/helpers/OrvaneObjectHelper.hpp"

#include <string>
#include <unordered_map>

#include "engine/services/Log.hpp"
#include "engine/content/TypeRegistry.hpp"

namespace OrvaneCore::Helpers::Detail {

namespace {

std::unordered_map<std::type_index, std::unique_ptr<RegistryTable>>& Tables() {
    static std::unordered_map<std::type_index, std::unique_ptr<RegistryTable>> tables;
    return tables;
}

}  // namespace

void IdIndex::Grow() {
    const size_t capacity = _slots.empty() ? 16 : _slots.size() * 2;
    std::vector<Slot> old = std::move(_slots);
    _slots.assign(capacity, Slot{});
    // The shift ends at 64 minus log2 of the capacity: 16 slots give 60, so Home keeps the top
    // four bits and yields 0..15.
    _shift = 64;
    for (size_t c = capacity; c > 1; c >>= 1) --_shift;
    // Insert counts every entry again. The doubled array is at most a quarter full at that point,
    // so these inserts cannot trigger another Grow.
    _size = 0;
    for (const Slot& s : old)
        if (s.value != kNone) Insert(s.key, s.value);
}

void IdIndex::Insert(Engine::InstanceId id, uint32_t value) {
    // At most half full: probe runs stay short.
    if ((_size + 1) * 2 > _slots.size()) Grow();
    // The capacity is a power of two, so the mask wraps the index. The free half guarantees that
    // probing meets an empty slot.
    const size_t mask = _slots.size() - 1;
    size_t i = Home(id);
    while (_slots[i].value != kNone) i = (i + 1) & mask;
    _slots[i] = {id, value};
    ++_size;
}

void IdIndex::Assign(Engine::InstanceId id, uint32_t value) {
    // The loop ends only on a match, which is why the id has to be present.
    const size_t mask = _slots.size() - 1;
    for (size_t i = Home(id);; i = (i + 1) & mask) {
        if (_slots[i].value != kNone && _slots[i].key == id) {
            _slots[i].value = value;
            return;
        }
    }
}

void IdIndex::Erase(Engine::InstanceId id) {
    if (_size == 0) return;
    const size_t mask = _slots.size() - 1;
    size_t hole = Home(id);
    for (;; hole = (hole + 1) & mask) {
        if (_slots[hole].value == kNone) return;
        if (_slots[hole].key == id) break;
    }
    _slots[hole] = Slot{};
    --_size;
    // Backward-shift: pull later members of the run into the hole when their home allows it.
    for (size_t j = (hole + 1) & mask; _slots[j].value != kNone; j = (j + 1) & mask) {
        const size_t home = Home(_slots[j].key);
        // An entry may move only if its home is not after the hole and up to j, counted
        // cyclically; otherwise a probe from its home would miss it. With 16 slots, hole 14 and j
        // 1, home 14 moves but home 15 stays.
        const bool homeInGap = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
        if (homeInGap) {
            _slots[hole] = _slots[j];
            _slots[j] = Slot{};
            hole = j;
        }
    }
}

void IdIndex::Clear() {
    for (Slot& s : _slots) s = Slot{};
    _size = 0;
}

void RegistryTable::Remove(Engine::InstanceId id) {
    const uint32_t at = index.Find(id);
    if (at == IdIndex::kNone) return;
    index.Erase(id);
    const uint32_t last = static_cast<uint32_t>(entries.size() - 1);
    // Removing position 1 of four moves entry 3 there and re-points its id. When the removed entry
    // is itself the last, its id has already left the index, so Assign must not run.
    if (at != last) {
        entries[at] = std::move(entries[last]);
        index.Assign(entries[at].id, at);
    }
    entries.pop_back();
}

void RegistryTable::PruneDead() {
    // Walking backwards is safe because Remove moves the last entry into i, and that one has
    // already been checked and found alive.
    for (size_t i = entries.size(); i-- > 0;)
        if (!entries[i].token->alive) Remove(entries[i].id);
}

RegistryTable& TableFor(const std::type_info& key) {
    auto& tables = Tables();
    auto it = tables.find(std::type_index(key));
    if (it == tables.end()) {
        auto table = std::make_unique<RegistryTable>();
        table->key = std::type_index(key);
        it = tables.emplace(std::type_index(key), std::move(table)).first;
    }
    return *it->second;
}

bool Add(RegistryTable& table, IOrvaneObject& obj, void* typed, const std::type_info& key) {
    const Engine::InstanceId id = obj.InstanceID();
    auto* owner = dynamic_cast<Engine::Object*>(&obj);
    if (!owner) {
        Engine::Log::Error("OrvaneObjectHelper: object " + std::to_string(id) +
                           " is not an engine object and cannot be registered");
        return false;
    }
    if (!typed) {
        Engine::Log::Error("OrvaneObjectHelper: object " + std::to_string(id) + " (" +
                           Engine::DemangledName(typeid(*owner)) + ") is not a " + Engine::DemangledName(key) +
                           " and cannot be registered under it");
        return false;
    }
    if (!owner->IsAlive()) return false;
    table.registered = true;
    if (const RegistryEntry* present = table.Find(id)) {
        if (present->token->alive) return false;
        table.Remove(id);  // a destroyed object never unregistered: the live one takes its place
    }
    table.entries.push_back({id, owner->Token(), &obj, typed});
    table.index.Insert(id, static_cast<uint32_t>(table.entries.size() - 1));
    return true;
}

}  // namespace OrvaneCore::Helpers::Detail

namespace OrvaneCore::Helpers {

void OrvaneObjectHelper::ClearAll() {
    for (auto& [key, table] : Detail::Tables()) {
        // The tables themselves stay, since each type's Table() caches a reference for good. Their
        // index slots also keep their capacity for later registrations.
        table->registered = false;
        table->entries.clear();
        table->index.Clear();
    }
}

}  // namespace OrvaneCore::Helpers
