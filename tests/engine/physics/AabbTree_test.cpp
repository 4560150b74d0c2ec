// The still colliders' tree: after any mix of single inserts, bulk inserts and removals, a query finds
// exactly the boxes a walk over all of them finds, and the tree stays shallow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "engine/physics/AabbTree.hpp"

namespace {

using Engine::AabbTree;
using Engine::Bounds;
using Engine::Vector3;

std::vector<uint32_t> Found(const AabbTree& tree, const Bounds& region) {
    std::vector<uint32_t> out;
    tree.Query(region, [&](uint32_t v) { out.push_back(v); });
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<uint32_t> Expected(const std::map<uint32_t, Bounds>& boxes, const Bounds& region) {
    std::vector<uint32_t> out;
    for (const auto& [v, b] : boxes)
        if (b.Intersects(region)) out.push_back(v);
    return out;
}

TEST(PhysicsAabbTreeTest, QueriesMatchAWalkOverEveryBoxThroughInsertsBulkInsertsAndRemovals) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> x(-4, 4), z(0, 500), size(0.1f, 3.0f), unit(0, 1);
    auto randomBox = [&] {
        Vector3 c(x(rng), x(rng) * 0.2f, z(rng));
        // Some long ones, like a road piece beside walls and columns.
        Vector3 e(size(rng), size(rng), unit(rng) < 0.05f ? 40.0f : size(rng));
        return Bounds::FromCenterExtents(c, e * 0.5f);
    };
    AabbTree tree;
    std::map<uint32_t, Bounds> boxes;
    uint32_t next = 0;
    // A level's worth at once, then play: one at a time in and out, and now and then a crowd settling.
    std::vector<std::pair<uint32_t, Bounds>> bulk;
    for (int i = 0; i < 3000; ++i) bulk.emplace_back(next++, randomBox());
    tree.InsertMany(bulk);
    for (const auto& [v, b] : bulk) boxes[v] = b;
    for (int round = 0; round < 2000; ++round) {
        if (round % 500 == 499) {
            bulk.clear();
            for (int i = 0; i < 2000; ++i) bulk.emplace_back(next++, randomBox());
            tree.InsertMany(bulk);
            for (const auto& [v, b] : bulk) boxes[v] = b;
        } else if (rng() % 2 == 0 && !boxes.empty()) {
            auto it = boxes.begin();
            std::advance(it, rng() % boxes.size());
            tree.Remove(it->first);
            boxes.erase(it);
        } else {
            Bounds b = randomBox();
            tree.Insert(next, b);
            boxes[next++] = b;
        }
        if (round % 100 == 0) {
            ASSERT_TRUE(tree.Valid()) << "round " << round;
            for (int q = 0; q < 20; ++q) {
                Bounds region = Bounds::FromCenterExtents(Vector3(x(rng), 0, z(rng)), Vector3(unit(rng) * 3));
                ASSERT_EQ(Found(tree, region), Expected(boxes, region)) << "round " << round;
            }
        }
    }
    EXPECT_EQ(tree.Count(), boxes.size());
    EXPECT_TRUE(tree.Valid());
    // Balanced: a few times log2 of the leaves, not a chain along the road.
    EXPECT_LE(tree.Height(), 3 * static_cast<int>(std::log2(static_cast<double>(boxes.size())) + 1));
    // Taking out what is not there, or twice, changes nothing.
    const uint32_t gone = boxes.begin()->first;
    tree.Remove(gone);
    boxes.erase(gone);
    tree.Remove(gone);
    tree.Remove(next + 100);
    EXPECT_EQ(tree.Count(), boxes.size());
    EXPECT_TRUE(tree.Valid());
}

}  // namespace
