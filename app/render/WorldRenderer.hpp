// Draws the scene through a camera: every enabled MeshRenderer with its material colour (or its palette
// colour) under one directional light and an ambient term, soft shadows under the meshes that ask for
// them, the banks and scenery beside the road when the scene has Surroundings, world-space TextLabels,
// particles and trails. Everything becomes
// screen triangles, clipped at the near plane, sorted by sorting order and then far to near, and handed to
// SDL's renderer in as few calls as their textures and blending allow.
#pragma once
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "app/render/Clip.hpp"
#include "app/render/Scenery.hpp"
#include "engine/core/Math.hpp"

namespace Engine {
class Camera;
class MeshRenderer;
class ParticleSystem;
class Scene;
class TextLabel;
class TrailRenderer;
struct LookPalette;
class Surroundings;
}  // namespace Engine

namespace Render {

class TextCache;
struct TextTexture;

struct LightSettings {
    Engine::Vector3 towardsLight{0.35f, 0.85f, -0.4f};   // normalised when used
    float ambient = 0.58f;
    float diffuse = 0.45f;
    Engine::Color fogColor{0.80f, 0.90f, 0.98f, 1.0f};
    float fogStart = 60.0f;    // world units from the camera
    float fogEnd = 300.0f;
    float fogMax = 0.65f;
    float shadowAlpha = 0.32f;   // darkness of a shadow on the ground under a resting object
};

class WorldRenderer {
public:
    struct Stats {
        int items = 0;        // sorted pieces (faces, particles, labels)
        int vertices = 0;
        int drawCalls = 0;
    };

    // Turns the scene into screen geometry for a target of `width` × `height` pixels. `text` may be null
    // (labels are then left out).
    void Build(const Engine::Scene& scene, const Engine::Camera& camera, int width, int height, TextCache* text);
    // With `direct` (the surface a software `renderer` draws into; see SoftwareRaster) the triangles are
    // filled straight into it, in the same order; SDL draws only textured ones whose pixels the text
    // cache did not keep.
    void Submit(SDL_Renderer* renderer, SDL_Surface* direct = nullptr);
    const Stats& LastStats() const { return _stats; }

    LightSettings light;

private:
    struct Item {
        float depth;
        int order;
        uint32_t first;      // into _vertices
        uint32_t count;      // a multiple of 3
        const TextTexture* texture;   // a label's string; valid until the text cache's EndFrame
        bool blend;
    };
    struct View;
    struct SortKey {
        uint64_t key;
        uint32_t index;
    };
    void SortItems();

    // How large the box `centre` ± `extent` looks from the camera: hidden (behind it, beyond the far plane
    // or under a pixel), off the screen's sides, or seen, with its radius in pixels (huge when the camera
    // is inside it).
    struct Sight {
        enum Kind { Hidden, OffScreen, Seen } kind;
        float pixels;
    };
    static Sight SightOf(const View& view, const Engine::Vector3& centre, const Engine::Vector3& extent);
    void AddMeshes(const std::vector<const Engine::MeshRenderer*>& renderers, const View& view);
    void AddScenery(const Engine::Surroundings& surroundings, const View& view);
    // One mesh with its model matrix; `contrast` darkens every other checker cell. Without
    // `smoothShading` a curved mesh is shaded one colour per face (SDL's fast fill).
    void AddMesh(const View& view, const Mesh& mesh, const Engine::Matrix4& model, const Engine::Vector4& albedo,
                 bool lit, int order, float contrast, int parityShift, bool smoothShading);
    // A soft shadow on the ground at height `groundY` under the box `centre` ± `halfExtent` (world units).
    void AddShadow(const View& view, const Engine::Vector3& centre, const Engine::Vector3& halfExtent, float groundY);
    void AddLabels(const std::vector<const Engine::TextLabel*>& labels, const View& view, TextCache& text);
    void AddParticles(const std::vector<const Engine::ParticleSystem*>& systems, const View& view);
    void AddTrails(const std::vector<const Engine::TrailRenderer*>& trails, const View& view);
    // Clips the polygon and stores it as one item.
    void AddPolygon(const View& view, const ClipVertex* poly, int count, int order, const TextTexture* texture,
                    float depthBias = 0.0f);

    std::vector<SDL_Vertex> _vertices;
    std::vector<Item> _items, _sorted;
    std::vector<SortKey> _sortKeys, _sortSpare;
    std::vector<SDL_Vertex> _batch;
    std::vector<Engine::Vector4> _clipScratch;
    std::vector<Engine::Vector3> _worldScratch;
    std::vector<Engine::Vector4> _colorScratch;
    std::vector<SceneryPiece> _scenery;
    Stats _stats;
};

}  // namespace Render
