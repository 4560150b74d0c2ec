#include "app/render/Scenery.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Render::Scenery {

using Engine::Color;
using Engine::Matrix4;
using Engine::Vector3;

namespace {

// A six-sided cone 1 across and 1 tall, base at y = 0 (no base: it is never seen from below).
Mesh MakeCone() {
    Mesh m;
    constexpr int kSides = 6;
    for (int i = 0; i < kSides; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / kSides;
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSides;
        const auto base = static_cast<uint16_t>(m.vertices.size());
        m.vertices.push_back({{0.0f, 1.0f, 0.0f}, {}});
        m.vertices.push_back({{0.5f * std::sin(a1), 0.0f, 0.5f * std::cos(a1)}, {}});
        m.vertices.push_back({{0.5f * std::sin(a0), 0.0f, 0.5f * std::cos(a0)}, {}});
        m.triangles.push_back({base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1), 0});
    }
    return m;
}

// A squat eight-faced stone 1 across, resting on y = 0.
Mesh MakeStone() {
    Mesh m;
    const Vector3 top{0.0f, 0.7f, 0.0f}, bottom{0.0f, 0.0f, 0.0f};
    const Vector3 ring[4] = {{0.5f, 0.25f, 0.0f}, {0.0f, 0.3f, 0.5f}, {-0.5f, 0.2f, 0.0f}, {0.0f, 0.25f, -0.5f}};
    auto face = [&m](const Vector3& a, const Vector3& b, const Vector3& c) {
        const auto base = static_cast<uint16_t>(m.vertices.size());
        m.vertices.push_back({a, {}});
        m.vertices.push_back({b, {}});
        m.vertices.push_back({c, {}});
        m.triangles.push_back({base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), 0});
    };
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = ring[i];
        const Vector3& b = ring[(i + 1) % 4];
        face(top, b, a);
        face(bottom, a, b);
    }
    return m;
}

const Mesh& Cone() {
    static const Mesh m = MakeCone();
    return m;
}
const Mesh& Stone() {
    static const Mesh m = MakeStone();
    return m;
}

// A well-mixed hash of a stretch and a side: the same inputs always give the same props.
uint32_t Hash(int64_t cell, int side, uint32_t salt) {
    uint64_t x = static_cast<uint64_t>(cell) * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(side + 2) << 32) ^ salt;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<uint32_t>(x);
}
float Unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF); }

Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

Matrix4 Place(const Vector3& at, const Vector3& scale, float yawDegrees = 0.0f) {
    Matrix4 m = glm::translate(Matrix4(1.0f), at);
    if (yawDegrees != 0.0f) m = glm::rotate(m, glm::radians(yawDegrees), Vector3(0, 1, 0));
    return glm::scale(m, scale);
}

void AddTree(const Engine::LookPalette& p, const Vector3& at, float size, float tint, bool near,
             std::vector<SceneryPiece>& out) {
    const Mesh& box = PrimitiveMesh(Engine::PrimitiveType::Box);
    if (near) out.push_back({&box, Place(at + Vector3(0, 0.5f * size, 0), Vector3(0.25f, 1.0f, 0.25f) * size), p.trunk, 0, false});
    const Color leaves = Shade(p.foliage, tint);
    // The crown's shadow: the widest part of the tree.
    out.push_back({&Cone(), Place(at + Vector3(0, 0.7f * size, 0), Vector3(1.6f, 1.6f, 1.6f) * size), leaves, 0, true});
    if (near)
        out.push_back({&Cone(), Place(at + Vector3(0, 1.6f * size, 0), Vector3(1.15f, 1.4f, 1.15f) * size, 30.0f),
                       Shade(leaves, 1.08f), 0, false});
}

}  // namespace

void Build(const Engine::Surroundings& surroundings, float zFrom, float zTo, std::vector<SceneryPiece>& out) {
    if (!(zTo > zFrom) || !std::isfinite(zFrom) || !std::isfinite(zTo)) return;
    const Engine::LookPalette& p = surroundings.Palette();
    const float roadHalf = std::max(0.0f, surroundings.roadHalfWidth);
    const float bankInner = roadHalf + kWaterWidth;
    const Mesh& box = PrimitiveMesh(Engine::PrimitiveType::Box);

    // Banks: a few long slabs a side, so the fog can darken them by distance.
    constexpr float kSlab = 40.0f;
    constexpr int64_t kMostSlabs = 64;   // a far plane further than that leaves the rest to the sea
    const auto slabFirst = static_cast<int64_t>(std::floor(zFrom / kSlab));
    const int64_t slabEnd = std::min(slabFirst + kMostSlabs, static_cast<int64_t>(std::ceil(zTo / kSlab)));
    for (int64_t slab = slabFirst; slab < slabEnd; ++slab)
        for (int side : {-1, 1}) {
            const float z = static_cast<float>(slab) * kSlab;
            const float x = static_cast<float>(side) * (bankInner + kBankWidth * 0.5f);
            out.push_back({&box, Place({x, kBankTop - 0.6f, z + kSlab * 0.5f}, {kBankWidth, 1.2f, kSlab}), p.bank, -5, false});
        }
    if (!surroundings.scenery) return;

    const float propsTo = std::min(zTo, zFrom + kPropsAhead);
    const auto first = static_cast<int64_t>(std::floor(zFrom / kCell));
    const auto last = static_cast<int64_t>(std::floor(propsTo / kCell));
    const float ground = kBankTop;
    for (int64_t cell = first; cell <= last; ++cell) {
        const float cellZ = static_cast<float>(cell) * kCell;
        // Near stretches get every piece; far ones, a few pixels high, their trees' crowns alone.
        const bool near = cellZ < zFrom + kNearProps;
        for (int side : {-1, 1}) {
            const auto s = static_cast<float>(side);
            // Mooring posts in the water, every other stretch, in a straight line that shows the speed.
            if ((cell & 1) == 0 && near)
                out.push_back({&box, Place({s * (roadHalf + 0.9f), -0.6f, cellZ}, {0.22f, 1.3f, 0.22f}), p.post, 0, false});
            // Two props a stretch on the bank: a tree, a bush or a stone, some of them close to the water.
            for (uint32_t k = 0; k < 2; ++k) {
                const uint32_t h = Hash(cell, side, k * 0x51ED27u);
                const float depth = k == 0 ? 0.8f + 5.0f * Unit(h >> 3) : 6.0f + 22.0f * Unit(h >> 3);
                const Vector3 at{s * (bankInner + depth), ground, cellZ + kCell * Unit(h >> 9)};
                const float size = 0.8f + 0.7f * Unit(h >> 15);
                const uint32_t kind = h % 8;
                if (kind < 5) {
                    AddTree(p, at, size * (k == 0 ? 1.0f : 1.4f), 0.85f + 0.3f * Unit(h >> 20), near, out);
                } else if (kind < 7) {
                    out.push_back({&Stone(), Place(at, Vector3(1.2f, 0.9f, 1.0f) * size, 90.0f * Unit(h >> 5)),
                                   Shade(p.rock, 0.9f + 0.2f * Unit(h >> 21)), 0, true});
                } else {
                    out.push_back({&Cone(), Place(at, Vector3(1.6f, 0.9f, 1.6f) * size), Shade(p.foliage, 1.15f), 0, true});
                }
            }
        }
    }
}

}  // namespace Render::Scenery
