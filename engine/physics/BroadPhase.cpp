/*
 * Keeps boxes in two lists ordered by their start along Z and sweeps them for overlapping pairs.
 * Adding, removing, moving or regrouping a box only edits its node and sets dirty flags; Sort
 * later brings the lists in line with the nodes, and FindPairs calls it before sweeping. List
 * entries name boxes by handle, so a removed handle is held back until Sort has dropped its entry.
 */
#include "engine/physics/BroadPhase.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Rejects NaN, which would break the ordering that sorting relies on, and boxes whose min exceeds
// their max. A flat box with min equal to max passes.
bool FiniteBounds(const Bounds& b) {
    for (int i = 0; i < 3; ++i)
        if (std::isnan(b.min[i]) || std::isnan(b.max[i]) || b.min[i] > b.max[i]) return false;
    return true;
}
}  // namespace

BroadPhase::Handle BroadPhase::Add(const Bounds& bounds, Group group) {
    Handle h;
    if (!_free.empty()) {
        h = _free.back();
        _free.pop_back();
    } else {
        h = static_cast<Handle>(_nodes.size());
        _nodes.emplace_back();
    }
    Node& n = _nodes[h];
    n = Node{};
    n.live = true;
    n.group = group;
    n.bounds = bounds;
    n.finite = FiniteBounds(bounds);
    ++_count;
    MarkChanged(h);
    return h;
}

void BroadPhase::Remove(Handle h) {
    if (h >= _nodes.size() || !_nodes[h].live) return;
    _nodes[h].live = false;
    --_count;
    // The list may still hold a key for this handle. Were it reused at once, that old key would
    // speak for the new box.
    _freeAfterSort.push_back(h);
    _structureDirty = true;
}

void BroadPhase::SetBounds(Handle h, const Bounds& bounds) {
    Node& n = _nodes[h];
    bool finite = FiniteBounds(bounds);
    n.bounds = bounds;
    // Only a change between usable and unusable bounds alters list membership; an ordinary move
    // just needs new keys.
    if (finite != n.finite) {
        n.finite = finite;
        MarkChanged(h);
    }
    if (n.listed != Group::Off) _boundsDirty[static_cast<int>(n.listed)] = true;
}

void BroadPhase::SetGroup(Handle h, Group group) {
    Node& n = _nodes[h];
    if (n.group == group) return;
    n.group = group;
    MarkChanged(h);
}

void BroadPhase::MarkChanged(Handle h) {
    _pending.push_back(h);
    _structureDirty = true;
}

void BroadPhase::SortList(std::vector<Key>& list) {
    // Last step's order is nearly right: insertion sort costs one pass plus the moves. If far more moved
    // than a road ever does in one step (a level was just built), a full sort is cheaper.
    const size_t budget = 4 * list.size() + 64;
    size_t moves = 0;
    for (size_t i = 1; i < list.size(); ++i) {
        Key k = list[i];
        size_t j = i;
        while (j > 0 && Less(k, list[j - 1])) {
            list[j] = list[j - 1];
            --j;
            // For 100 entries the budget is 464 moves, and the next one switches to the full sort.
            // k goes back into the gap first, or one entry would be lost and another doubled.
            if (++moves > budget) {
                list[j] = k;
                std::sort(list.begin(), list.end(), Less);
                _lastMoves += moves;
                _lastFull = true;
                return;
            }
        }
        list[j] = k;
    }
    _lastMoves += moves;
}

void BroadPhase::Sort() {
    // When nothing changed, the move count and full-sort flag of the last Sort that did work stay
    // as they were.
    if (!_structureDirty && !_boundsDirty[0] && !_boundsDirty[1]) return;
    _lastMoves = 0;
    _lastFull = false;
    bool resort[2] = {_structureDirty || _boundsDirty[0], _structureDirty || _boundsDirty[1]};
    if (_structureDirty) {
        for (int g = 0; g < 2; ++g) {
            // Stale entries go before pending ones are added, so a box changing lists has listed
            // set to Off by then and can join its new list.
            std::erase_if(_lists[g], [&](const Key& k) {
                Node& n = _nodes[k.h];
                if (n.live && Effective(n) == static_cast<Group>(g)) return false;
                if (n.listed == static_cast<Group>(g)) n.listed = Group::Off;
                return true;
            });
        }
        for (Handle h : _pending) {
            Node& n = _nodes[h];
            Group want = n.live ? Effective(n) : Group::Off;
            // A handle may be pending several times; once it is listed, the repeats stop here and
            // it gets no second entry.
            if (!n.live || n.listed == want || want == Group::Off) continue;
            n.listed = want;
            // The zero is a placeholder: a structure change resorts both lists, so the loop below
            // fills in the real key.
            _lists[static_cast<int>(want)].push_back({0.0f, h});
        }
        _pending.clear();
    }
    for (int g = 0; g < 2; ++g) {
        if (!resort[g]) continue;
        // Recomputed from nothing on each pass over the Fixed list, so it can shrink after the
        // longest box is gone.
        if (g == 0) _maxFixedLength = 0.0f;
        for (Key& k : _lists[g]) {
            const Bounds& b = _nodes[k.h].bounds;
            k.minZ = b.min.z;
            if (g == 0) _maxFixedLength = std::max(_maxFixedLength, b.max.z - b.min.z);
        }
        SortList(_lists[g]);
    }
    _structureDirty = _boundsDirty[0] = _boundsDirty[1] = false;
    // By now no list entry names these handles, so Add may give them out again.
    for (Handle h : _freeAfterSort) _free.push_back(h);
    _freeAfterSort.clear();
}

void BroadPhase::FindPairs(std::vector<Pair>& out) {
    Sort();
    auto emit = [&out](Handle a, Handle b) { out.emplace_back(std::min(a, b), std::max(a, b)); };
    const auto& fixed = _lists[0];
    const auto& body = _lists[1];
    auto overlapXY = [](const Bounds& a, const Bounds& b) {
        return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
    };

    // Body against body: the classic sweep.
    for (size_t i = 0; i < body.size(); ++i) {
        const Bounds& a = _nodes[body[i].h].bounds;
        // Later entries start no earlier than a, so the start check alone settles Z and overlapXY
        // tests the rest. Boxes with Z ranges 0 to 5 and 5 to 8 still meet.
        for (size_t j = i + 1; j < body.size() && body[j].minZ <= a.max.z; ++j)
            if (overlapXY(a, _nodes[body[j].h].bounds)) emit(body[i].h, body[j].h);
    }
    // Body against fixed, in two merges so that each pair is found once: fixed boxes that start inside a
    // body's Z range (at or after its start), then bodies that start inside a fixed box's range (strictly
    // after its start).
    size_t k = 0;
    for (const Key& bk : body) {
        const Bounds& a = _nodes[bk.h].bounds;
        while (k < fixed.size() && fixed[k].minZ < bk.minZ) ++k;
        for (size_t j = k; j < fixed.size() && fixed[j].minZ <= a.max.z; ++j)
            if (overlapXY(a, _nodes[fixed[j].h].bounds)) emit(bk.h, fixed[j].h);
    }
    k = 0;
    for (const Key& fk : fixed) {
        while (k < body.size() && body[k].minZ <= fk.minZ) ++k;
        // No body starts after this fixed box, and the following ones start no earlier, so the
        // merge is done.
        if (k == body.size()) break;
        const Bounds& a = _nodes[fk.h].bounds;
        for (size_t j = k; j < body.size() && body[j].minZ <= a.max.z; ++j)
            if (overlapXY(a, _nodes[body[j].h].bounds)) emit(fk.h, body[j].h);
    }
}

void BroadPhase::FindPairsBruteForce(std::vector<Pair>& out) const {
    for (Handle a = 0; a < _nodes.size(); ++a) {
        const Node& na = _nodes[a];
        if (!na.live || Effective(na) == Group::Off) continue;
        for (Handle b = a + 1; b < _nodes.size(); ++b) {
            const Node& nb = _nodes[b];
            if (!nb.live || Effective(nb) == Group::Off) continue;
            if (na.group == Group::Fixed && nb.group == Group::Fixed) continue;
            if (na.bounds.Intersects(nb.bounds)) out.emplace_back(a, b);
        }
    }
}

}  // namespace Engine
