// Unit meshes of the renderer's primitive shapes (sizes as MeshRenderer documents them), built once per
// shape and checker tiling and shared by every renderer that draws them.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace Render {

struct MeshVertex {
    Engine::Vector3 position{0.0f};
    Engine::Vector3 normal{0.0f, 1.0f, 0.0f};
};

struct MeshTriangle {
    uint16_t a = 0, b = 0, c = 0;
    uint8_t cell = 0;   // checker parity of the cell it belongs to (0 or 1)
};

// Triangles wind so that cross(b - a, c - a) points out of the shape. Curved shapes are smooth: their
// vertex normals are the surface's; flat ones repeat vertices per face.
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<MeshTriangle> triangles;
    bool smooth = false;
};

// Curved shapes come in kDetailLevels cuts, 0 the finest: the renderer draws small or distant ones coarser,
// as they cover few pixels. Flat shapes ignore the level.
inline constexpr int kDetailLevels = 3;

// Tiling counts are clamped to [1, 128]; shapes without a checker ignore them. Box and Plane cells run along
// X and Z (tilesX × tilesZ), Quad cells along X and Y.
const Mesh& PrimitiveMesh(Engine::PrimitiveType type, int tilesX = 1, int tilesZ = 1, int detail = 0);

}  // namespace Render
