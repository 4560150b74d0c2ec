// A balanced tree of boxes: where the physics world keeps the colliders that stand still. Adding or
// removing one costs a walk from a leaf to the root, and a query visits only the branches whose boxes
// meet the region, so a road of any length costs a moving collider only what is near it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/Bounds.hpp"

namespace Engine {

class AabbTree {
public:
    using NodeId = int32_t;
    static constexpr NodeId kNone = -1;

    // The leaf holding `value` inside `bounds`; its id stays valid until it is removed.
    NodeId Insert(const Bounds& bounds, uint32_t value);
    void Remove(NodeId leaf);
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
    mutable std::vector<NodeId> _stack;
};

template <class F>
void AabbTree::Query(const Bounds& region, F&& visit) const {
    if (_root == kNone) return;
    // A visit may add or remove leaves elsewhere in the world, never in this tree: the world changes its
    // trees only between queries.
    _stack.clear();
    _stack.push_back(_root);
    while (!_stack.empty()) {
        const Node& n = _nodes[_stack.back()];
        _stack.pop_back();
        if (!n.bounds.Intersects(region)) continue;
        if (n.Leaf()) {
            visit(n.value);
        } else {
            _stack.push_back(n.child1);
            _stack.push_back(n.child2);
        }
    }
}

}  // namespace Engine
