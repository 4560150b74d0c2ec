// What a bot sees of the road ahead: where the figure is, how far it can steer, and the things in front of
// it as strips across the road, each with how much the run gains (positive) or loses (negative) by the
// figure running through it. The game's own objects are read directly; nothing in the game serves bots.
#pragma once
#include <span>
#include <vector>

#include "engine/core/Math.hpp"

namespace Engine {
class Scene;
}

namespace App {

struct RoadItem {
    float minX = 0.0f, maxX = 0.0f;   // world x the figure meets it across
    float z = 0.0f;                   // world z of its near edge
    float value = 0.0f;               // > 0 worth running through, < 0 worth avoiding
};

struct RoadView {
    Engine::Vector3 runner{0.0f};     // the figure's world position
    float reach = 0.0f;               // how far from the road's middle the figure can steer
    float halfWidth = 0.3f;           // half the figure's width, from its own colliders
    std::vector<RoadItem> items;      // everything between the figure and `ahead` units in front
};

// Empty items and a zero reach when there is no live figure; the figure alone, without items, when `ahead`
// is not above 0.
RoadView SenseRoad(const Engine::Scene& scene, float ahead);

// What running through a hand door is worth to a wheel whose arms hold hands of `armLevels`: the door gives
// `handCount` hands of its level to the weakest arms, so it pays by the levels those arms gain, costs when
// it would give them weaker hands, and is worth nothing when it changes nothing.
float HandDoorWorth(int doorLevel, int handCount, std::span<const int> armLevels);

}  // namespace App
