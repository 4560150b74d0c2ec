// Sort-and-sweep along the road axis (Z): finds the pairs of boxes that overlap at a cost that grows as
// n·log n, keeping the sorted order from one step to the next so that a nearly unchanged road re-sorts in
// one pass. Boxes of the Fixed group never pair with each other (colliders without a body never interact),
// so they live in their own sorted list and are only swept against the Body list.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Bounds.hpp"

namespace Engine {

class BroadPhase {
public:
    using Handle = uint32_t;
    enum class Group : uint8_t { Fixed, Body, Off };   // Off: kept, but in no pair and no query
    using Pair = std::pair<Handle, Handle>;            // first < second

    Handle Add(const Bounds& bounds, Group group);
    // The handle may be given out again after the next Sort.
    void Remove(Handle h);
    // Bounds with NaN in them put the box Off until finite bounds come.
    void SetBounds(Handle h, const Bounds& bounds);
    void SetGroup(Handle h, Group group);
    const Bounds& BoundsOf(Handle h) const { return _nodes[h].bounds; }
    Group GroupOf(Handle h) const { return _nodes[h].group; }
    size_t Count() const { return _count; }

    // Brings both lists in order (insertion sort of last step's order; a full sort when too much moved).
    void Sort();
    // Every overlapping pair except Fixed–Fixed, each once. Sorts first.
    void FindPairs(std::vector<Pair>& out);
    // The same answer by testing every pair: for tests and comparison only.
    void FindPairsBruteForce(std::vector<Pair>& out) const;

    // Calls visit(handle) for every box (not Off) whose bounds intersect `region`. Sorts first.
    template <class F>
    void Query(const Bounds& region, F&& visit);

    // How many entries the last Sort moved, and whether it fell back to a full sort.
    size_t LastSortMoves() const { return _lastMoves; }
    bool LastSortWasFull() const { return _lastFull; }

private:
    struct Node {
        Bounds bounds;
        Group group = Group::Off;     // wanted
        Group listed = Group::Off;    // the list it sits in
        bool live = false;
        bool finite = true;
    };
    struct Key {
        float minZ;
        Handle h;
    };
    static bool Less(const Key& a, const Key& b) { return a.minZ < b.minZ || (a.minZ == b.minZ && a.h < b.h); }
    Group Effective(const Node& n) const { return n.finite ? n.group : Group::Off; }
    void SortList(std::vector<Key>& list);
    void MarkChanged(Handle h);

    std::vector<Node> _nodes;
    std::vector<Handle> _free;          // reusable now
    std::vector<Handle> _freeAfterSort; // still named by a list entry until the next Sort
    std::vector<Handle> _pending;       // to be (re)listed at the next Sort
    std::vector<Key> _lists[2];         // Fixed, Body; sorted by min Z
    float _maxFixedLength = 0.0f;       // longest Fixed box along Z, so queries know how far back to look
    size_t _count = 0;
    size_t _lastMoves = 0;
    bool _lastFull = false;
    bool _structureDirty = false;       // boxes added, removed, or changed list
    bool _boundsDirty[2] = {false, false};   // a listed box moved: that list needs new keys and a re-sort
};

template <class F>
void BroadPhase::Query(const Bounds& region, F&& visit) {
    Sort();
    for (const Key& k : _lists[1])
        if (_nodes[k.h].bounds.Intersects(region)) visit(k.h);
    const auto& fixed = _lists[0];
    // Entries that start before region.min.z - longest length cannot reach the region.
    float from = region.min.z - _maxFixedLength;
    size_t lo = 0, hi = fixed.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (fixed[mid].minZ < from) lo = mid + 1;
        else hi = mid;
    }
    for (size_t i = lo; i < fixed.size() && fixed[i].minZ <= region.max.z; ++i)
        if (_nodes[fixed[i].h].bounds.Intersects(region)) visit(fixed[i].h);
}

}  // namespace Engine
