// A balanced tree of boxes: where the physics world keeps the colliders that stand still. Adding or
// removing one costs a walk from a leaf to the root, and a query visits only the branches whose boxes
// meet the region, so a road of any length costs a moving collider only what is near it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/physics/Bounds.hpp"

namespace Engine {

class AabbTree {
public:
    using NodeId = int32_t;
    static constexpr NodeId kNone = -1;

    // Values are small numbers (the world's proxy handles), each in the tree at most once.
    void Insert(uint32_t value, const Bounds& bounds);
    // Many at once: when they are many beside what the tree holds (a level was just built), the whole
    // tree is built anew from the top, which gives a better tree than one leaf after another.
    void InsertMany(std::span<const std::pair<uint32_t, Bounds>> items);
    void Remove(uint32_t value);
    bool Contains(uint32_t value) const { return value < _leafOf.size() && _leafOf[value] != kNone; }
    void Clear();

    // Calls visit(value) for every leaf whose box meets `region` (touching boxes meet).
    template <class F>
    void Query(const Bounds& region, F&& visit) const;

    size_t Count() const { return _leaves; }
    // Edges from the root to the deepest leaf (0 for one leaf, -1 when empty).
    int Height() const { return _root == kNone ? -1 : _nodes[_root].height; }
    // Every branch holds exactly its children's boxes, links agree both ways and heights add up.
    bool Valid() const;

private:
    struct Node {
        Bounds bounds;
        NodeId parent = kNone;   // the next free node while free
        NodeId child1 = kNone, child2 = kNone;
        int32_t height = 0;      // 0 for a leaf, -1 while free
        uint32_t value = 0;
        bool Leaf() const { return child1 == kNone; }
    };

    NodeId Allocate();
    NodeId NewLeaf(uint32_t value, const Bounds& bounds);
    // Builds a subtree over items[first, last) by halving along the widest spread of centres.
    NodeId Build(std::vector<std::pair<uint32_t, Bounds>>& items, size_t first, size_t last);
    void Free(NodeId id);
    void InsertLeaf(NodeId leaf);
    void RemoveLeaf(NodeId leaf);
    // Rotates the branch at `a` when one child is more than one level taller; returns the branch's new top.
    NodeId Balance(NodeId a);
    void Refit(NodeId from);
    int ValidFrom(NodeId id, bool& ok) const;

    std::vector<Node> _nodes;
    NodeId _root = kNone;
    NodeId _free = kNone;
    size_t _leaves = 0;
    std::vector<NodeId> _leafOf;   // by value
};

template <class F>
void AabbTree::Query(const Bounds& region, F&& visit) const {
    if (_root == kNone) return;
    // A walk keeps at most height + 1 nodes waiting; a tall tree (never seen: it stays balanced) takes
    // its list from the heap.
    NodeId local[256];
    std::vector<NodeId> tall;
    NodeId* waiting = local;
    if (_nodes[_root].height >= 255) {
        tall.resize(static_cast<size_t>(_nodes[_root].height) + 2);
        waiting = tall.data();
    }
    // Only nodes whose boxes meet the region wait: children are tested before they are put on the list.
    if (!_nodes[_root].bounds.Intersects(region)) return;
    size_t count = 0;
    waiting[count++] = _root;
    while (count > 0) {
        const Node& n = _nodes[waiting[--count]];
        if (n.Leaf()) {
            visit(n.value);
            continue;
        }
        if (_nodes[n.child1].bounds.Intersects(region)) waiting[count++] = n.child1;
        if (_nodes[n.child2].bounds.Intersects(region)) waiting[count++] = n.child2;
    }
}

}  // namespace Engine
