#include "app/render/WorldRenderer.hpp"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "app/render/PrimitiveMesh.hpp"
#include "app/render/SoftwareRaster.hpp"
#include "app/render/TextCache.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneKinds.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Surroundings.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/ui/RichText.hpp"

namespace Render {

using Engine::Color;
using Engine::Matrix4;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

namespace {
// Screen coordinates stay within this many screen sizes of the centre.
constexpr float kGuardBand = 3.0f;
// World labels are drawn from a few text sizes and scaled, so moving labels do not make new textures
// every frame.
constexpr int kLabelSizes[] = {16, 24, 32, 48, 64, 96, 128};
// Labels sit on the faces they describe; this pulls them in front of those faces in the sort.
constexpr float kLabelBias = 0.05f;

float FiniteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(FiniteOrZero(v), 0.0f, 1.0f) * 255.0f + 0.5f); }

Vector4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

struct WorldRenderer::View {
    Matrix4 viewProj{1.0f};
    Vector3 eye{0.0f};
    Vector3 camRight{1, 0, 0}, camUp{0, 1, 0}, camForward{0, 0, 1};
    float nearW = 0.3f;
    float farW = 1000.0f;
    float width = 1.0f, height = 1.0f;
    float focalPx = 1.0f;   // pixels per world unit at depth 1
    Vector3 toLight{0, 1, 0};
    const LightSettings* light = nullptr;
    const Engine::LookPalette* palette = nullptr;   // the scene's surroundings, if it has them

    Vector4 Shade(const Vector4& albedo, const Vector3& normal, float depth, bool lit) const {
        Vector3 rgb(albedo);
        if (lit) {
            const float ndl = std::max(0.0f, glm::dot(normal, toLight));
            rgb *= std::min(1.1f, light->ambient + light->diffuse * ndl);
        }
        const float span = std::max(1e-3f, light->fogEnd - light->fogStart);
        const float fog = std::clamp((depth - light->fogStart) / span, 0.0f, 1.0f) * light->fogMax;
        rgb += (Vector3(light->fogColor.r, light->fogColor.g, light->fogColor.b) - rgb) * fog;
        return {rgb, albedo.w};
    }
    // `previous`: the vertex made before, whose colour is reused when it is the same (a flat face's three
    // corners), or null.
    SDL_Vertex ToScreen(const ClipVertex& v, const ClipVertex* previous = nullptr, const SDL_Vertex* made = nullptr) const {
        const float invW = 1.0f / v.clip.w;
        SDL_Vertex s;
        s.position.x = (v.clip.x * invW * 0.5f + 0.5f) * width;
        s.position.y = (0.5f - v.clip.y * invW * 0.5f) * height;
        if (previous && previous->color == v.color) s.color = made->color;
        else s.color = {ToByte(v.color.x), ToByte(v.color.y), ToByte(v.color.z), ToByte(v.color.w)};
        s.tex_coord = {v.uv.x, v.uv.y};
        return s;
    }
};

void WorldRenderer::AddPolygon(const View& view, const ClipVertex* poly, int count, int order, const TextTexture* texture,
                               float depthBias) {
    // Entirely beyond the far plane, behind the near one or past one edge of the screen: nothing to draw.
    // Entirely in front of the near plane and inside the guard band (most faces): no clipping needed.
    bool allFar = true, allNear = true, allLeft = true, allRight = true, allBelow = true, allAbove = true;
    bool inside = true;
    for (int i = 0; i < count; ++i) {
        const Vector4& c = poly[i].clip;
        allFar = allFar && c.w > view.farW;
        allNear = allNear && c.w < view.nearW;
        allLeft = allLeft && c.x < -c.w;
        allRight = allRight && c.x > c.w;
        allBelow = allBelow && c.y < -c.w;
        allAbove = allAbove && c.y > c.w;
        inside = inside && c.w >= view.nearW && std::fabs(c.x) <= kGuardBand * c.w && std::fabs(c.y) <= kGuardBand * c.w;
    }
    if (allFar || allNear || allLeft || allRight || allBelow || allAbove) return;
    ClipVertex clippedStore[kMaxClipVertices];
    const ClipVertex* clipped = poly;
    int n = count;
    if (!inside) {
        n = ClipPolygon(poly, count, view.nearW, kGuardBand, clippedStore);
        clipped = clippedStore;
    }
    if (n < 3) return;
    float depth = 0.0f;
    bool blend = texture != nullptr;
    for (int i = 0; i < n; ++i) {
        depth += clipped[i].clip.w;
        blend = blend || clipped[i].color.w < 0.999f;
    }
    depth /= static_cast<float>(n);
    if (!std::isfinite(depth)) return;   // broken corners draw nothing, and the sort needs numbers
    const auto first = static_cast<uint32_t>(_vertices.size());
    _vertices.resize(_vertices.size() + static_cast<size_t>(n - 2) * 3);
    SDL_Vertex* out = _vertices.data() + first;
    const SDL_Vertex v0 = view.ToScreen(clipped[0]);
    SDL_Vertex prev = view.ToScreen(clipped[1], &clipped[0], &v0);
    for (int i = 2; i < n; ++i) {
        const SDL_Vertex cur = view.ToScreen(clipped[i], &clipped[i - 1], &prev);
        *out++ = v0;
        *out++ = prev;
        *out++ = cur;
        prev = cur;
    }
    _items.push_back({depth - depthBias, order, first, static_cast<uint32_t>(_vertices.size() - first), texture, blend});
}

void WorldRenderer::Build(const Engine::Scene& scene, const Engine::Camera& camera, int width, int height,
                          TextCache* text) {
    _vertices.clear();
    _items.clear();
    _stats = {};
    if (width < 1 || height < 1) return;
    View view;
    const Matrix4 proj = camera.ProjectionMatrix();
    view.viewProj = proj * camera.ViewMatrix();
    const Engine::Transform& ct = camera.transform();
    view.eye = ct.Position();
    const Engine::Quaternion q = ct.Rotation();
    view.camRight = q * Engine::Math::Right;
    view.camUp = q * Engine::Math::Up;
    view.camForward = q * Engine::Math::Forward;
    view.nearW = std::max(1e-3f, camera.nearClipPlane);
    view.farW = std::max(view.nearW * 2.0f, camera.farClipPlane);
    view.width = static_cast<float>(width);
    view.height = static_cast<float>(height);
    view.focalPx = proj[1][1] * view.height * 0.5f;
    const float len = glm::length(light.towardsLight);
    view.toLight = len > 1e-6f ? light.towardsLight / len : Engine::Math::Up;
    // The palette showing sets the fog, so distant things melt into its horizon.
    LightSettings lit = light;
    const Engine::Surroundings* surroundings = Engine::Surroundings::Find(scene);
    if (surroundings) {
        view.palette = &surroundings->Palette();
        lit.fogColor = view.palette->fog;
    }
    view.light = &lit;

    // What is drawn, from one pass over the scene.
    using Drawn = Engine::SceneKinds<Engine::MeshRenderer, Engine::TextLabel, Engine::ParticleSystem, Engine::TrailRenderer>;
    const Drawn found(scene);
    AddMeshes(found.Of<Engine::MeshRenderer>(), view);
    if (surroundings) AddScenery(*surroundings, view);
    if (text) AddLabels(found.Of<Engine::TextLabel>(), view, *text);
    AddParticles(found.Of<Engine::ParticleSystem>(), view);
    AddTrails(found.Of<Engine::TrailRenderer>(), view);

    SortItems();
    _stats.items = static_cast<int>(_items.size());
    _stats.vertices = static_cast<int>(_vertices.size());
}

void WorldRenderer::SortItems() {
    // By sorting order, then far to near, ties kept in the order they were added: one 64-bit key per item
    // (the order counted from the lowest one, then the depth's bits turned so that integers compare as the
    // floats do, reversed), sorted a byte at a time from the lowest (a stable radix sort); a byte that every
    // key shares (most of the order's: a frame holds a few neighbouring orders) costs no pass.
    const size_t n = _items.size();
    _sortKeys.resize(n);
    _sortSpare.resize(n);
    int lowest = 0;
    for (size_t i = 0; i < n; ++i) lowest = i == 0 ? _items[i].order : std::min(lowest, _items[i].order);
    uint32_t counts[8][256] = {};
    for (uint32_t i = 0; i < n; ++i) {
        const float depth = _items[i].depth + 0.0f;   // −0 as 0
        uint32_t bits;
        std::memcpy(&bits, &depth, sizeof bits);
        bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;   // ascending with the float (depths are finite)
        const uint64_t order = static_cast<uint32_t>(static_cast<int64_t>(_items[i].order) - lowest);
        const uint64_t key = (order << 32) | ~bits;
        _sortKeys[i] = {key, i};
        for (int b = 0; b < 8; ++b) ++counts[b][(key >> (8 * b)) & 0xFF];
    }
    SortKey* from = _sortKeys.data();
    SortKey* to = _sortSpare.data();
    for (int b = 0; b < 8 && n > 1; ++b) {
        uint32_t* count = counts[b];
        if (count[(from[0].key >> (8 * b)) & 0xFF] == n) continue;
        uint32_t at = 0;
        for (int d = 0; d < 256; ++d) at += std::exchange(count[d], at);
        for (size_t i = 0; i < n; ++i) to[count[(from[i].key >> (8 * b)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    _sorted.clear();
    for (size_t i = 0; i < n; ++i) _sorted.push_back(_items[from[i].index]);
    _items.swap(_sorted);
}

namespace {
// Half the size of each primitive before scaling (see MeshRenderer).
Vector3 PrimitiveHalfExtent(Engine::PrimitiveType type) {
    switch (type) {
        case Engine::PrimitiveType::Cylinder:
        case Engine::PrimitiveType::Capsule: return {0.5f, 1.0f, 0.5f};
        case Engine::PrimitiveType::Plane: return {5.0f, 0.0f, 5.0f};
        case Engine::PrimitiveType::Quad: return {0.5f, 0.5f, 0.0f};
        case Engine::PrimitiveType::Box:
        case Engine::PrimitiveType::Sphere: break;
    }
    return Vector3(0.5f);
}
// The world box around a local box `half` wide under `model`: centre and half extent.
void WorldBox(const Matrix4& model, const Vector3& half, Vector3& centre, Vector3& extent) {
    centre = Vector3(model[3]);
    extent = glm::abs(Vector3(model[0])) * half.x + glm::abs(Vector3(model[1])) * half.y +
             glm::abs(Vector3(model[2])) * half.z;
}
// Shadows fall on the road's surface (or the bank under a prop); things sunk below it (in a hole, fallen
// off) cast none, and the shadow fades as its object rises.
constexpr float kGroundY = 0.0f;
constexpr float kShadowLift = 0.02f;
constexpr float kShadowFadeHeight = 2.5f;
constexpr float kShadowMinPixels = 3.0f;
// Curved shapes at least this many pixels across (in radius) get the finest cut and smooth shading; below
// the second figure, the coarsest cut.
constexpr float kFineDetailPixels = 60.0f;
constexpr float kCoarseDetailPixels = 20.0f;
}  // namespace

WorldRenderer::Sight WorldRenderer::SightOf(const View& view, const Vector3& centre, const Vector3& extent) {
    const float radius = glm::length(extent);
    const float depth = glm::dot(centre - view.eye, view.camForward);
    if (depth + radius < view.nearW || depth - radius > view.farW) return {Sight::Hidden, 0.0f};
    if (depth <= radius) return {Sight::Seen, 1e9f};
    const float pixels = radius * view.focalPx / depth;
    if (pixels < 0.5f) return {Sight::Hidden, pixels};
    const Vector4 c = view.viewProj * Vector4(centre, 1.0f);
    const float sx = (c.x / c.w * 0.5f + 0.5f) * view.width, sy = (0.5f - c.y / c.w * 0.5f) * view.height;
    // A sphere seen off the axis looks a little larger than its radius says: half again to spare.
    const float reach = pixels * 1.5f;
    if (sx + reach < 0.0f || sx - reach > view.width || sy + reach < 0.0f || sy - reach > view.height)
        return {Sight::OffScreen, pixels};
    return {Sight::Seen, pixels};
}

void WorldRenderer::AddMeshes(const std::vector<const Engine::MeshRenderer*>& renderers, const View& view) {
    for (const Engine::MeshRenderer* r : renderers) {
        if (!r->IsActiveAndEnabled()) continue;
        Color color = r->MainColor();
        if (color.a <= 0.0f) continue;
        const Matrix4& model = r->transform().LocalToWorldMatrix();
        Vector3 centre, extent;
        WorldBox(model, PrimitiveHalfExtent(r->primitive), centre, extent);
        // How large it looks: off the screen or smaller than a pixel, it is not drawn at all (though its
        // shadow may reach onto the screen); the smaller it is, the coarser its curves and the plainer its
        // shading.
        const Sight sight = SightOf(view, centre, extent);
        if (sight.kind == Sight::Hidden) continue;
        if (sight.kind == Sight::OffScreen) {
            if (r->shadow) AddShadow(view, centre, extent, kGroundY);
            continue;
        }
        const float pixels = sight.pixels;
        const int detail = pixels > kFineDetailPixels ? 0 : pixels > kCoarseDetailPixels ? 1 : 2;
        const Engine::Material* material = r->FindMaterial(0);
        const Vector2 tiling = material ? material->tiling : Vector2(1.0f);
        const int tx = Engine::Math::RoundToIntChecked(tiling.x, 1);
        const int tz = Engine::Math::RoundToIntChecked(tiling.y, 1);
        const Mesh& mesh = PrimitiveMesh(r->primitive, tx, tz, detail);
        if (r->palette != Engine::PaletteRole::None && view.palette) {
            const float alpha = color.a;
            color = view.palette->RoleColor(r->palette, color);
            color.a = alpha;
        }
        const float contrast = material && (tx > 1 || tz > 1) ? material->GetFloat("_Checker", 0.1f) : 0.0f;
        const int parityShift = material ? (Engine::Math::ToIntChecked(std::floor(material->offset.x)) +
                                            Engine::Math::ToIntChecked(std::floor(material->offset.y))) & 1
                                         : 0;
        AddMesh(view, mesh, model, ToVec(color), r->lit, r->sortingOrder, contrast, parityShift, detail == 0);
        if (r->shadow) AddShadow(view, centre, extent, kGroundY);
    }
}

void WorldRenderer::AddScenery(const Engine::Surroundings& surroundings, const View& view) {
    _scenery.clear();
    // From a little behind the camera to its far plane, along the road.
    const float z = view.eye.z;
    Scenery::Build(surroundings, z - 12.0f, z + view.farW, _scenery);
    for (const SceneryPiece& piece : _scenery) {
        // Most props stand off the screen's sides: left out before their faces are built, as meshes are.
        // Every piece lies within a box one unit across and two tall around its origin, scaled (the boxes
        // are centred on it, the cones and stones stand on it).
        Vector3 centre, extent;
        WorldBox(piece.model, {0.5f, 1.0f, 0.5f}, centre, extent);
        const Sight sight = SightOf(view, centre, extent);
        if (sight.kind == Sight::Hidden) continue;
        if (sight.kind == Sight::Seen)
            AddMesh(view, *piece.mesh, piece.model, ToVec(piece.color), true, piece.sortingOrder, 0.0f, 0, false);
        if (piece.shadow) {
            // Props stand on the bank: the shadow lies there, as wide as the prop.
            WorldBox(piece.model, Vector3(0.5f), centre, extent);
            AddShadow(view, {centre.x, Scenery::kBankTop, centre.z}, {extent.x, 0.0f, extent.z}, Scenery::kBankTop);
        }
    }
}

void WorldRenderer::AddMesh(const View& view, const Mesh& mesh, const Matrix4& model, const Vector4& albedo, bool lit,
                            int order, float contrast, int parityShift, bool smoothShading) {
    const bool smooth = mesh.smooth && smoothShading;
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    const Matrix4 mvp = view.viewProj * model;

    _clipScratch.resize(mesh.vertices.size());
    _worldScratch.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector4 p(mesh.vertices[i].position, 1.0f);
        _worldScratch[i] = Vector3(model * p);
        _clipScratch[i] = mvp * p;
    }
    if (smooth) {
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
        _colorScratch.resize(mesh.vertices.size());
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            Vector3 n = normalMatrix * mesh.vertices[i].normal;
            const float nl = glm::length(n);
            n = nl > 1e-8f ? n / nl : Engine::Math::Up;
            _colorScratch[i] = view.Shade(albedo, n, _clipScratch[i].w, lit);
        }
    }
    const auto facing = [&](const MeshTriangle& t, Vector3& n) {
        const Vector3& a = _worldScratch[t.a];
        n = glm::cross(_worldScratch[t.b] - a, _worldScratch[t.c] - a);
        if (mirrored) n = -n;
        return glm::dot(n, view.eye - a) > 0.0f;
    };
    const size_t triangles = mesh.triangles.size();
    for (size_t i = 0; i < triangles; ++i) {
        const MeshTriangle& t = mesh.triangles[i];
        Vector3 n;
        if (!facing(t, n)) continue;   // faces away from the camera
        ClipVertex poly[4];
        uint16_t idx[4] = {t.a, t.b, t.c, 0};
        int count = 3;
        if (smooth) {
            for (int k = 0; k < 3; ++k) poly[k] = {_clipScratch[idx[k]], _colorScratch[idx[k]], {}};
        } else {
            // A flat mesh's cells are two triangles sharing a diagonal from their first corner: one face
            // of four corners, clipped, sorted and coloured once, and filled as the same two triangles.
            Vector3 second;
            if (!mesh.smooth && i + 1 < triangles) {
                const MeshTriangle& u = mesh.triangles[i + 1];
                const bool after = u.b == t.c, before = u.c == t.b;   // u = (a, c, d), or t = (a, c, d)
                if (u.a == t.a && (after || before) && u.cell == t.cell && facing(u, second)) {
                    if (before) idx[1] = u.b, idx[2] = u.c, idx[3] = t.c;
                    else idx[3] = u.c;
                    count = 4;
                    ++i;
                }
            }
            const float nl = glm::length(n);
            const Vector3 unit = nl > 1e-12f ? n / nl : Engine::Math::Up;
            float depth = 0.0f;
            for (int k = 0; k < count; ++k) depth += _clipScratch[idx[k]].w;
            depth /= static_cast<float>(count);
            Vector4 c = albedo;
            if (((t.cell + parityShift) & 1) != 0) c = Vector4(Vector3(c) * (1.0f - contrast), c.w);
            // One colour for the whole face keeps SDL on its fast uniform fill.
            const Vector4 shaded = view.Shade(c, unit, depth, lit);
            for (int k = 0; k < count; ++k) poly[k] = {_clipScratch[idx[k]], shaded, {}};
        }
        AddPolygon(view, poly, count, order, nullptr);
    }
}

void WorldRenderer::AddShadow(const View& view, const Vector3& centre, const Vector3& halfExtent, float groundY) {
    const float bottom = centre.y - halfExtent.y;
    if (!std::isfinite(bottom) || bottom < groundY - 0.3f) return;
    const float height = std::max(0.0f, bottom - groundY);
    const float alpha = view.light->shadowAlpha * std::clamp(1.0f - height / kShadowFadeHeight, 0.0f, 1.0f);
    if (alpha < 0.02f) return;
    // A little wider than the footprint, and softer the higher its object is.
    const float grow = 1.3f + 0.2f * height;
    const float rx = halfExtent.x * grow + 0.12f, rz = halfExtent.z * grow + 0.12f;
    // Too small to see from here: left out.
    const float depth = glm::dot(centre - view.eye, view.camForward);
    if (depth > view.nearW && std::max(rx, rz) * view.focalPx / depth < kShadowMinPixels) return;
    // A fan that is darkest in the middle and fades to nothing at its rim: soft without a texture, so
    // it is drawn like any other face.
    const Vector3 mid{centre.x, groundY + kShadowLift, centre.z};
    const Vector4 dark{0.0f, 0.0f, 0.0f, alpha}, clear{0.0f, 0.0f, 0.0f, 0.0f};
    constexpr int kSides = 8;
    Vector4 rim[kSides + 1];
    for (int k = 0; k <= kSides; ++k) {
        const float a = 6.2831853f * static_cast<float>(k % kSides) / kSides;
        rim[k] = view.viewProj * Vector4(mid.x + rx * std::cos(a), mid.y, mid.z + rz * std::sin(a), 1.0f);
    }
    const Vector4 hub = view.viewProj * Vector4(mid, 1.0f);
    for (int k = 0; k < kSides; ++k) {
        const ClipVertex poly[3] = {{hub, dark, {}}, {rim[k], clear, {}}, {rim[k + 1], clear, {}}};
        // On the road, under everything that stands on it.
        AddPolygon(view, poly, 3, -1, nullptr);
    }
}

void WorldRenderer::AddLabels(const std::vector<const Engine::TextLabel*>& labels, const View& view, TextCache& text) {
    for (const Engine::TextLabel* label : labels) {
        if (!label->IsActiveAndEnabled() || label->text.empty()) continue;
        const Engine::Transform& t = label->transform();
        const Vector3 centre = t.Position();
        const float depth = glm::dot(centre - view.eye, view.camForward);
        if (depth <= view.nearW || depth > view.farW) continue;
        const Vector3 scale = t.LossyScale();
        const float worldHeight = FiniteOrZero(label->size) * std::fabs(FiniteOrZero(scale.y));
        if (worldHeight <= 0.0f) continue;
        // The texture size nearest to what the label covers on screen.
        const float screenPx = worldHeight * view.focalPx / depth;
        if (screenPx < 2.0f) continue;
        int px = kLabelSizes[0];
        for (int s : kLabelSizes)
            if (static_cast<float>(s) <= screenPx * 1.2f) px = s;
        const std::vector<Engine::UI::TextRun> runs =
            label->richText ? Engine::UI::ParseRichText(label->text, label->color)
                            : std::vector<Engine::UI::TextRun>{{label->text, label->color}};
        float totalPx = 0.0f;
        for (const auto& run : runs) totalPx += static_cast<float>(text.Measure(run.text, px));
        const float lineH = static_cast<float>(text.LineHeight(px));
        if (totalPx <= 0.0f || lineH <= 0.0f) continue;
        const float unit = worldHeight / lineH;   // world units per texture pixel
        Vector3 right, up;
        if (label->faceCamera) {
            right = view.camRight;
            up = view.camUp;
        } else {
            right = t.Right();
            up = t.Up();
        }
        float x = -totalPx * 0.5f;
        for (const auto& run : runs) {
            const TextTexture* tex = text.Get(run.text, px);
            if (!tex) continue;
            const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
            const Vector3 left = centre + right * (x * unit) - up * (h * 0.5f * unit);
            const Vector3 corners[4] = {left + up * (h * unit), left + right * (w * unit) + up * (h * unit),
                                        left + right * (w * unit), left};
            const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            ClipVertex poly[4];
            for (int k = 0; k < 4; ++k) poly[k] = {view.viewProj * Vector4(corners[k], 1.0f), ToVec(run.color), uvs[k]};
            AddPolygon(view, poly, 4, 0, tex, kLabelBias);
            x += w;
        }
    }
}

void WorldRenderer::AddParticles(const std::vector<const Engine::ParticleSystem*>& systems, const View& view) {
    for (const Engine::ParticleSystem* ps : systems) {
        if (!ps->IsActiveAndEnabled()) continue;
        for (const Engine::Particle& p : ps->Particles()) {
            const float half = ps->SizeOf(p) * 0.5f;
            const Color c = ps->ColorOf(p);
            if (half <= 0.0f || c.a <= 0.0f) continue;
            const Vector3 r = view.camRight * half, u = view.camUp * half;
            const Vector3 corners[4] = {p.position - r + u, p.position + r + u, p.position + r - u, p.position - r - u};
            ClipVertex poly[4];
            for (int k = 0; k < 4; ++k) poly[k] = {view.viewProj * Vector4(corners[k], 1.0f), ToVec(c), {}};
            AddPolygon(view, poly, 4, 0, nullptr);
        }
    }
}

void WorldRenderer::AddTrails(const std::vector<const Engine::TrailRenderer*>& trails, const View& view) {
    for (const Engine::TrailRenderer* trail : trails) {
        if (!trail->IsActiveAndEnabled()) continue;
        const auto& points = trail->Points();
        if (points.empty()) continue;
        // Newest first: the head (the object now), then the recorded points back to the oldest.
        struct P {
            Vector3 pos;
            float t;
        };
        std::vector<P> chain;
        chain.reserve(points.size() + 1);
        chain.push_back({trail->transform().Position(), 0.0f});
        for (auto it = points.rbegin(); it != points.rend(); ++it) chain.push_back({it->position, trail->AgeFraction(it->time)});
        for (size_t i = 0; i + 1 < chain.size(); ++i) {
            const P& a = chain[i];
            const P& b = chain[i + 1];
            const Vector3 along = b.pos - a.pos;
            const Vector3 mid = (a.pos + b.pos) * 0.5f;
            Vector3 side = glm::cross(along, view.eye - mid);
            const float sl = glm::length(side);
            if (sl < 1e-8f) continue;
            side /= sl;
            const Vector3 sa = side * (trail->WidthAt(a.t) * 0.5f), sb = side * (trail->WidthAt(b.t) * 0.5f);
            const Vector4 ca = ToVec(trail->ColorAt(a.t)), cb = ToVec(trail->ColorAt(b.t));
            ClipVertex poly[4] = {{view.viewProj * Vector4(a.pos + sa, 1.0f), ca, {}},
                                  {view.viewProj * Vector4(b.pos + sb, 1.0f), cb, {}},
                                  {view.viewProj * Vector4(b.pos - sb, 1.0f), cb, {}},
                                  {view.viewProj * Vector4(a.pos - sa, 1.0f), ca, {}}};
            AddPolygon(view, poly, 4, 0, nullptr);
        }
    }
}

void WorldRenderer::Submit(SDL_Renderer* renderer, SDL_Surface* direct) {
    if (direct && !Raster::CanDrawInto(direct)) direct = nullptr;
    bool sdlPending = true;   // SDL may hold queued drawing that must land before ours
    size_t i = 0;
    while (i < _items.size()) {
        const TextTexture* tex = _items[i].texture;
        const bool blend = _items[i].blend;
        size_t j = i;
        while (j < _items.size() && _items[j].texture == tex && _items[j].blend == blend) ++j;
        if (direct && (!tex || tex->picture.pixels)) {
            if (sdlPending) SDL_RenderFlush(renderer);
            sdlPending = false;
            for (size_t k = i; k < j; ++k)
                for (uint32_t v = _items[k].first; v + 2 < _items[k].first + _items[k].count; v += 3) {
                    if (tex) Raster::FillTriangle(*direct, _vertices[v], _vertices[v + 1], _vertices[v + 2], tex->picture);
                    else Raster::FillTriangle(*direct, _vertices[v], _vertices[v + 1], _vertices[v + 2], blend);
                }
        } else {
            _batch.clear();
            for (size_t k = i; k < j; ++k)
                _batch.insert(_batch.end(), _vertices.begin() + _items[k].first,
                              _vertices.begin() + _items[k].first + _items[k].count);
            // Opaque faces skip blending: SDL's software rasteriser blends through a scratch surface per triangle.
            SDL_SetRenderDrawBlendMode(renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(renderer, tex ? tex->texture : nullptr, _batch.data(), static_cast<int>(_batch.size()),
                               nullptr, 0);
            sdlPending = true;
        }
        ++_stats.drawCalls;
        i = j;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

}  // namespace Render
