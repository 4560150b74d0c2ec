/*
 * Keeps boxes in a binary tree whose leaves carry the values and whose branches carry the union of
 * their two children, all in one vector of nodes linked by index. An insertion picks a sibling by
 * surface area and puts a new branch above the pair; a removal puts the sibling in the parent's
 * place. Both then climb through Refit, which rotates lopsided branches and renews heights and
 * boxes up to the root. Large batches skip that path and are split from the top down. Nodes given
 * back form a free list threaded through their parent links.
 */
#include "engine/physics/AabbTree.hpp"

#include <algorithm>

namespace Engine {

namespace {

Bounds Union(const Bounds& a, const Bounds& b) {
    Bounds u = a;
    u.Encapsulate(b);
    return u;
}

// Surface area: the chance that a query of about a collider's size meets the box.
float Area(const Bounds& b) {
    // A 1 by 2 by 3 box gives 2 * (2 + 6 + 3) = 22; a flat 1 by 0 by 1 box still gives 2, where a
    // volume would give 0.
    Vector3 d = b.max - b.min;
    return 2.0f * (d.x * d.y + d.y * d.z + d.z * d.x);
}

}  // namespace

// Growing the vector may move the nodes, so a Node reference taken before this call must not be
// used after it. Ids stay good, which is why callers hold ids and take references afterwards.
AabbTree::NodeId AabbTree::Allocate() {
    NodeId id;
    if (_free != kNone) {
        id = _free;
        _free = _nodes[id].parent;
    } else {
        id = static_cast<NodeId>(_nodes.size());
        _nodes.emplace_back();
    }
    _nodes[id] = Node{};
    return id;
}

void AabbTree::Free(NodeId id) {
    // Height -1 keeps a free node out of the scans that find leaves by height 0.
    _nodes[id].height = -1;
    _nodes[id].child1 = _nodes[id].child2 = kNone;
    _nodes[id].parent = _free;
    _free = id;
}

AabbTree::NodeId AabbTree::NewLeaf(uint32_t value, const Bounds& bounds) {
    NodeId leaf = Allocate();
    _nodes[leaf].bounds = bounds;
    _nodes[leaf].value = value;
    // The table is indexed by value, so its length follows the largest value inserted, not the
    // number of leaves.
    if (value >= _leafOf.size()) _leafOf.resize(value + 1, kNone);
    _leafOf[value] = leaf;
    ++_leaves;
    return leaf;
}

void AabbTree::Insert(uint32_t value, const Bounds& bounds) {
    if (Contains(value)) Remove(value);
    InsertLeaf(NewLeaf(value, bounds));
}

void AabbTree::InsertMany(std::span<const std::pair<uint32_t, Bounds>> items) {
    // A batch of 100 rebuilds a tree of 200 leaves, but goes in one by one when there are 201.
    if (items.size() < 64 || items.size() * 2 < _leaves) {
        for (const auto& [value, bounds] : items) Insert(value, bounds);
        return;
    }
    std::vector<std::pair<uint32_t, Bounds>> all;
    all.reserve(_leaves + items.size());
    for (const Node& n : _nodes)
        if (n.height == 0) all.emplace_back(n.value, n.bounds);
    for (const auto& item : items)
        if (!Contains(item.first)) all.push_back(item);
    Clear();
    // n leaves need n - 1 branches, so 64 items make 127 nodes and the vector does not grow during
    // Build.
    _nodes.reserve(2 * all.size());
    _root = Build(all, 0, all.size());
}

// Needs at least one item, since an empty range would still read items[first]. Splitting by count,
// not by position, leaves neither half empty even when all centres coincide, and keeps sibling
// heights within one level, so no rotation is needed.
AabbTree::NodeId AabbTree::Build(std::vector<std::pair<uint32_t, Bounds>>& items, size_t first, size_t last) {
    if (last - first == 1) return NewLeaf(items[first].first, items[first].second);
    Bounds centres{items[first].second.Center(), items[first].second.Center()};
    for (size_t i = first + 1; i < last; ++i) {
        Vector3 c = items[i].second.Center();
        centres.Encapsulate({c, c});
    }
    Vector3 spread = centres.Size();
    // On a tie the later axis wins: a spread of (2, 2, 1) gives 1 and (3, 1, 3) gives 2.
    int axis = spread.x > spread.y ? (spread.x > spread.z ? 0 : 2) : (spread.y > spread.z ? 1 : 2);
    size_t mid = first + (last - first) / 2;
    std::nth_element(items.begin() + first, items.begin() + mid, items.begin() + last,
                     [axis](const auto& a, const auto& b) {
                         // The sum is twice the centre, which orders the boxes just as the centre
                         // would.
                         return a.second.min[axis] + a.second.max[axis] < b.second.min[axis] + b.second.max[axis];
                     });
    const NodeId left = Build(items, first, mid);
    const NodeId right = Build(items, mid, last);
    const NodeId branch = Allocate();
    Node& b = _nodes[branch];
    b.child1 = left;
    b.child2 = right;
    b.bounds = Union(_nodes[left].bounds, _nodes[right].bounds);
    b.height = 1 + std::max(_nodes[left].height, _nodes[right].height);
    _nodes[left].parent = _nodes[right].parent = branch;
    return branch;
}

void AabbTree::Remove(uint32_t value) {
    if (!Contains(value)) return;
    const NodeId leaf = _leafOf[value];
    _leafOf[value] = kNone;
    RemoveLeaf(leaf);
    Free(leaf);
    --_leaves;
}

void AabbTree::Clear() {
    _nodes.clear();
    // The table keeps its length and is filled with kNone, so Contains answers false for each old
    // value.
    _leafOf.assign(_leafOf.size(), kNone);
    _root = _free = kNone;
    _leaves = 0;
}

void AabbTree::InsertLeaf(NodeId leaf) {
    if (_root == kNone) {
        _root = leaf;
        _nodes[leaf].parent = kNone;
        return;
    }
    // Walk down to the sibling whose union with the new box adds the least area to the tree.
    const Bounds box = _nodes[leaf].bounds;
    NodeId index = _root;
    while (!_nodes[index].Leaf()) {
        const Node& n = _nodes[index];
        // With unit cubes starting at x = 0 and x = 10 under the root and a new one at x = 12,
        // area is 46 and combined 54, so here is 108 and inherited 16. The first child costs 54 +
        // 16 = 70, the second 14 + 16 = 30, and the walk goes to the second.
        const float area = Area(n.bounds);
        const float combined = Area(Union(n.bounds, box));
        const float here = 2.0f * combined;              // a new branch above this one
        const float inherited = 2.0f * (combined - area);   // what going down adds to this branch
        auto costOf = [&](NodeId child) {
            const Node& c = _nodes[child];
            const float grown = Area(Union(c.bounds, box));
            // A leaf would get a new branch with the whole grown box above it, while a branch
            // already has a box and only pays for its growth.
            return (c.Leaf() ? grown : grown - Area(c.bounds)) + inherited;
        };
        const float cost1 = costOf(n.child1), cost2 = costOf(n.child2);
        if (here < cost1 && here < cost2) break;
        index = cost1 < cost2 ? n.child1 : n.child2;
    }
    const NodeId sibling = index;
    const NodeId oldParent = _nodes[sibling].parent;
    const NodeId branch = Allocate();
    Node& b = _nodes[branch];
    b.parent = oldParent;
    b.bounds = Union(box, _nodes[sibling].bounds);
    b.height = _nodes[sibling].height + 1;
    b.child1 = sibling;
    b.child2 = leaf;
    if (oldParent != kNone) {
        Node& p = _nodes[oldParent];
        (p.child1 == sibling ? p.child1 : p.child2) = branch;
    } else {
        _root = branch;
    }
    _nodes[sibling].parent = branch;
    _nodes[leaf].parent = branch;
    Refit(branch);
}

void AabbTree::RemoveLeaf(NodeId leaf) {
    if (leaf == _root) {
        _root = kNone;
        return;
    }
    // The links are read before Free(parent), which overwrites them.
    const NodeId parent = _nodes[leaf].parent;
    const NodeId grand = _nodes[parent].parent;
    const NodeId sibling = _nodes[parent].child1 == leaf ? _nodes[parent].child2 : _nodes[parent].child1;
    if (grand != kNone) {
        Node& g = _nodes[grand];
        (g.child1 == parent ? g.child1 : g.child2) = sibling;
        _nodes[sibling].parent = grand;
        Free(parent);
        Refit(grand);
    } else {
        _root = sibling;
        _nodes[sibling].parent = kNone;
        Free(parent);
    }
}

void AabbTree::Refit(NodeId index) {
    while (index != kNone) {
        // Balance compares the children's heights, which are already right because the climb goes
        // upwards. It may return a different top, and the climb must go on from that one. The
        // start has to be a branch, as both children are read below.
        index = Balance(index);
        Node& n = _nodes[index];
        const Node& c1 = _nodes[n.child1];
        const Node& c2 = _nodes[n.child2];
        n.height = 1 + std::max(c1.height, c2.height);
        n.bounds = Union(c1.bounds, c2.bounds);
        index = n.parent;
    }
}

AabbTree::NodeId AabbTree::Balance(NodeId ia) {
    Node& a = _nodes[ia];
    if (a.Leaf() || a.height < 2) return ia;
    const NodeId ib = a.child1, ic = a.child2;
    const int lean = _nodes[ic].height - _nodes[ib].height;
    if (lean >= -1 && lean <= 1) return ia;
    // The taller child (`up`) takes a's place; a keeps the shorter child and the shorter of up's children.
    const bool right = lean > 1;
    const NodeId iup = right ? ic : ib;
    Node& up = _nodes[iup];
    const NodeId i1 = up.child1, i2 = up.child2;
    up.child1 = ia;
    up.parent = a.parent;
    a.parent = iup;
    if (up.parent != kNone) {
        Node& p = _nodes[up.parent];
        (p.child1 == ia ? p.child1 : p.child2) = iup;
    } else {
        _root = iup;
    }
    // If the shorter child has height 0 and up's children have 1 and 0, the 0 moves: a drops to
    // height 1 and up ends at 2, where the branch stood at 3 before.
    const bool firstTaller = _nodes[i1].height > _nodes[i2].height;
    const NodeId stays = firstTaller ? i1 : i2;    // the taller one stays under up
    const NodeId moves = firstTaller ? i2 : i1;    // the shorter one goes under a
    up.child2 = stays;
    (right ? a.child2 : a.child1) = moves;
    _nodes[moves].parent = ia;
    // a is now below up, so its box and height must be renewed first; up's are computed from them.
    a.bounds = Union(_nodes[a.child1].bounds, _nodes[a.child2].bounds);
    a.height = 1 + std::max(_nodes[a.child1].height, _nodes[a.child2].height);
    up.bounds = Union(a.bounds, _nodes[stays].bounds);
    up.height = 1 + std::max(a.height, _nodes[stays].height);
    return iup;
}

int AabbTree::ValidFrom(NodeId id, bool& ok) const {
    const Node& n = _nodes[id];
    if (n.Leaf()) {
        if (n.height != 0 || n.child2 != kNone) ok = false;
        return 0;
    }
    const Node& c1 = _nodes[n.child1];
    const Node& c2 = _nodes[n.child2];
    if (c1.parent != id || c2.parent != id) ok = false;
    const int h1 = ValidFrom(n.child1, ok), h2 = ValidFrom(n.child2, ok);
    if (n.height != 1 + std::max(h1, h2)) ok = false;
    const Bounds u = Union(c1.bounds, c2.bounds);
    // A union takes each coordinate unchanged from one of its inputs, so exact comparison is right
    // here.
    if (u.min != n.bounds.min || u.max != n.bounds.max) ok = false;
    return n.height;
}

bool AabbTree::Valid() const {
    if (_root == kNone) return _leaves == 0;
    if (_nodes[_root].parent != kNone) return false;
    bool ok = true;
    size_t leaves = 0;
    for (const Node& n : _nodes)
        if (n.height == 0) ++leaves;
    ValidFrom(_root, ok);
    return ok && leaves == _leaves;
}

}  // namespace Engine
