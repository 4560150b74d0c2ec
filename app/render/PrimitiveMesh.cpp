#include "app/render/PrimitiveMesh.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace Render {

namespace {
using Engine::Vector3;
using Engine::Math::Pi;

// How finely curved shapes are cut, by detail level (0 the finest): around them, pole to pole of a sphere,
// and per capsule end.
struct Detail {
    int slices, stacks, capStacks;
};
constexpr Detail kDetails[kDetailLevels] = {{16, 10, 4}, {10, 6, 2}, {6, 4, 1}};

uint16_t Add(Mesh& m, const Vector3& p, const Vector3& n) {
    m.vertices.push_back({p, n});
    return static_cast<uint16_t>(m.vertices.size() - 1);
}

void AddTriangle(Mesh& m, uint16_t a, uint16_t b, uint16_t c, uint8_t cell = 0) {
    // Keep the outward winding whatever order the builder produced the corners in.
    const Vector3& pa = m.vertices[a].position;
    const Vector3 n = glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
    const Vector3 out = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    if (glm::dot(n, out) < 0.0f) std::swap(b, c);
    m.triangles.push_back({a, b, c, cell});
}

// A flat rectangle split into cu × cv cells: origin + u·s + v·t for s, t in [0, 1].
void AddGrid(Mesh& m, const Vector3& origin, const Vector3& u, const Vector3& v, const Vector3& normal, int cu, int cv) {
    const auto base = static_cast<uint16_t>(m.vertices.size());
    for (int j = 0; j <= cv; ++j)
        for (int i = 0; i <= cu; ++i)
            Add(m, origin + u * (static_cast<float>(i) / cu) + v * (static_cast<float>(j) / cv), normal);
    for (int j = 0; j < cv; ++j)
        for (int i = 0; i < cu; ++i) {
            const auto i00 = static_cast<uint16_t>(base + j * (cu + 1) + i);
            const auto i10 = static_cast<uint16_t>(i00 + 1);
            const auto i01 = static_cast<uint16_t>(i00 + cu + 1);
            const auto i11 = static_cast<uint16_t>(i01 + 1);
            const auto cell = static_cast<uint8_t>((i + j) & 1);
            AddTriangle(m, i00, i10, i11, cell);
            AddTriangle(m, i00, i11, i01, cell);
        }
}

Mesh Box(int tx, int tz) {
    Mesh m;
    const float h = 0.5f;
    // Top and bottom: X × Z cells; sides along Z get Z cells, ends along X get X cells.
    AddGrid(m, {-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, tx, tz);
    AddGrid(m, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, tx, tz);
    AddGrid(m, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, tz, 1);
    AddGrid(m, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, tz, 1);
    AddGrid(m, {-h, -h, h}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, tx, 1);
    AddGrid(m, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, tx, 1);
    return m;
}

Mesh Plane(int tx, int tz) {
    Mesh m;
    AddGrid(m, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0}, tx, tz);
    return m;
}

Mesh Quad(int tx, int ty) {
    Mesh m;
    AddGrid(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, tx, ty);
    return m;
}

// Rings of a surface of revolution around +Y: each ring has a height, a radius and a normal tilt.
struct Ring {
    float y, radius, ny, nr;
};

void AddRevolution(Mesh& m, const std::vector<Ring>& rings, int slices) {
    const auto base = static_cast<uint16_t>(m.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= slices; ++s) {
            const float a = 2.0f * Pi * static_cast<float>(s) / slices;
            const float cx = std::cos(a), cz = std::sin(a);
            Add(m, {cx * r.radius, r.y, cz * r.radius}, glm::normalize(Vector3(cx * r.nr, r.ny, cz * r.nr)));
        }
    for (size_t k = 0; k + 1 < rings.size(); ++k)
        for (int s = 0; s < slices; ++s) {
            const auto i0 = static_cast<uint16_t>(base + k * (slices + 1) + s);
            const auto i1 = static_cast<uint16_t>(i0 + 1);
            const auto j0 = static_cast<uint16_t>(i0 + slices + 1);
            const auto j1 = static_cast<uint16_t>(j0 + 1);
            // Rings that shrink to a point make degenerate triangles; skip those.
            if (rings[k].radius > 1e-6f) AddTriangle(m, i0, i1, j1);
            if (rings[k + 1].radius > 1e-6f) AddTriangle(m, i0, j1, j0);
        }
}

Mesh Sphere(const Detail& d) {
    Mesh m;
    m.smooth = true;
    std::vector<Ring> rings;
    for (int k = 0; k <= d.stacks; ++k) {
        const float phi = Pi * static_cast<float>(k) / d.stacks;   // 0 at the bottom pole
        const float y = -std::cos(phi), r = std::sin(phi);
        rings.push_back({y * 0.5f, r * 0.5f, y, r});
    }
    AddRevolution(m, rings, d.slices);
    return m;
}

Mesh Capsule(const Detail& d) {
    Mesh m;
    m.smooth = true;
    std::vector<Ring> rings;
    for (int k = 0; k <= d.capStacks; ++k) {   // bottom cap, pole upwards
        const float phi = 0.5f * Pi * static_cast<float>(k) / d.capStacks;
        rings.push_back({-0.5f - 0.5f * std::cos(phi), 0.5f * std::sin(phi), -std::cos(phi), std::sin(phi)});
    }
    for (int k = 0; k <= d.capStacks; ++k) {   // top cap, from the equator up
        const float phi = 0.5f * Pi * static_cast<float>(k) / d.capStacks;
        rings.push_back({0.5f + 0.5f * std::sin(phi), 0.5f * std::cos(phi), std::sin(phi), std::cos(phi)});
    }
    AddRevolution(m, rings, d.slices);
    return m;
}

Mesh Cylinder(const Detail& d) {
    const int slices = d.slices;
    Mesh m;
    m.smooth = true;
    AddRevolution(m, {{-1.0f, 0.5f, 0.0f, 1.0f}, {1.0f, 0.5f, 0.0f, 1.0f}}, slices);
    // Flat caps with their own normals.
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 n{0, side, 0};
        const uint16_t centre = Add(m, {0, side, 0}, n);
        const auto first = static_cast<uint16_t>(m.vertices.size());
        for (int s = 0; s <= slices; ++s) {
            const float a = 2.0f * Pi * static_cast<float>(s) / slices;
            Add(m, {std::cos(a) * 0.5f, side, std::sin(a) * 0.5f}, n);
        }
        for (int s = 0; s < slices; ++s)
            AddTriangle(m, centre, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + s + 1));
    }
    return m;
}
}  // namespace

const Mesh& PrimitiveMesh(Engine::PrimitiveType type, int tilesX, int tilesZ, int detail) {
    using Engine::PrimitiveType;
    const bool tiled = type == PrimitiveType::Box || type == PrimitiveType::Plane || type == PrimitiveType::Quad;
    tilesX = tiled ? std::clamp(tilesX, 1, 128) : 1;
    tilesZ = tiled ? std::clamp(tilesZ, 1, 128) : 1;
    detail = tiled ? 0 : std::clamp(detail, 0, kDetailLevels - 1);
    const Detail& d = kDetails[detail];
    // The game thread is the only caller; meshes are never freed, so references stay valid.
    static std::map<std::tuple<int, int, int, int>, std::unique_ptr<Mesh>> cache;
    auto key = std::make_tuple(static_cast<int>(type), tilesX, tilesZ, detail);
    auto it = cache.find(key);
    if (it != cache.end()) return *it->second;
    Mesh mesh;
    switch (type) {
        case PrimitiveType::Box: mesh = Box(tilesX, tilesZ); break;
        case PrimitiveType::Sphere: mesh = Sphere(d); break;
        case PrimitiveType::Cylinder: mesh = Cylinder(d); break;
        case PrimitiveType::Capsule: mesh = Capsule(d); break;
        case PrimitiveType::Plane: mesh = Plane(tilesX, tilesZ); break;
        case PrimitiveType::Quad: mesh = Quad(tilesX, tilesZ); break;
    }
    return *cache.emplace(key, std::make_unique<Mesh>(std::move(mesh))).first->second;
}

}  // namespace Render
