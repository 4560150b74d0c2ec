// What stands beside the road: grassy banks beyond a strip of water on both sides, with trees, bushes and
// rocks on them and mooring posts in the water. Nothing of it is content: it is laid out from the world
// position alone (a fixed pattern per stretch of road), so it scrolls past as the figure runs, looks the
// same on every visit, and needs no object in any level file. Low-poly shapes keep its cost small.
#pragma once
#include <vector>

#include "app/render/PrimitiveMesh.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Surroundings.hpp"

namespace Render {

struct SceneryPiece {
    const Mesh* mesh = nullptr;
    Engine::Matrix4 model{1.0f};
    Engine::Color color;
    int sortingOrder = 0;
    bool shadow = false;   // a soft shadow under it on the bank
};

namespace Scenery {
// Stretches of road that get their own props, in world units along Z.
inline constexpr float kCell = 5.0f;
// Where the banks begin beyond the road's half width, and their top (below the road's surface at 0).
inline constexpr float kWaterWidth = 2.6f;
inline constexpr float kBankTop = -0.35f;
inline constexpr float kBankWidth = 90.0f;
// Props stop this far ahead (the fog has nearly swallowed them there); the banks run on to the far plane.
// Beyond kNearProps a tree is its crown alone and the posts stop: too few pixels to show more.
inline constexpr float kPropsAhead = 110.0f;
inline constexpr float kNearProps = 60.0f;

// Appends the pieces that lie between world Z `zFrom` and `zTo` (props only up to zFrom + kPropsAhead).
// A stretch of road always gets the same pieces in the same places, whatever range asks for it (within
// kNearProps of the range's start, all of them; further on, fewer).
void Build(const Engine::Surroundings& surroundings, float zFrom, float zTo, std::vector<SceneryPiece>& out);
}  // namespace Scenery

}  // namespace Render
