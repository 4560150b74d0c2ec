// One picture of the game: the sky with its clouds and distant hills, the sea beneath it, the world through
// the main camera, the interface on top, and the developer's overlay when it is on. The sky's colours are
// those of the scene's surroundings (their palette), else the coast look. Window and headless runs draw
// the same way; only the SDL renderer differs (the window's, or a software one drawing into a surface).
#pragma once
#include <string>
#include <vector>

#include <SDL.h>

#include "app/render/TextCache.hpp"
#include "app/render/UiRenderer.hpp"
#include "app/render/WorldRenderer.hpp"

namespace Engine {
class Scene;
struct LookPalette;
}

namespace Render {

class FrameRenderer {
public:
    // `direct`: the surface `renderer` draws into when it is SDL's software renderer; the world and the
    // sky are then filled straight into it (see SoftwareRaster), which is several times cheaper.
    explicit FrameRenderer(SDL_Renderer* renderer, SDL_Surface* direct = nullptr);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Draws the scene into the renderer's whole output (not presented). `overlayLines` empty: no overlay.
    void Draw(const Engine::Scene& scene, const std::vector<std::string>& overlayLines = {});

    WorldRenderer& World() { return _world; }
    TextCache& Text() { return _text; }
    SDL_Renderer* Sdl() const { return _renderer; }

private:
    // How far the hills and the clouds have slid sideways (screen pixels).
    struct BackgroundDrift {
        float hills = 0.0f, clouds = 0.0f;
    };
    void DrawBackground(const Engine::LookPalette& palette, int width, int height, float horizonY,
                        const BackgroundDrift& drift);
    void DrawHills(const Engine::LookPalette& palette, float width, float horizonY, float drift);
    void DrawClouds(const Engine::LookPalette& palette, float width, float horizonY, float drift);
    void MakePuffPictures(float width, const Engine::Color& color);
    // A 1-pixel-wide gradient, remade only when its colours change.
    void Gradient(SDL_Texture*& texture, Engine::Color (&colors)[2], const Engine::Color& top,
                  const Engine::Color& bottom);
    // The gradient from `top` to `bottom` over `dst`: rows filled straight into the direct surface, or the
    // gradient texture stretched by SDL.
    void DrawGradient(SDL_Texture*& texture, Engine::Color (&colors)[2], const Engine::Color& top,
                      const Engine::Color& bottom, const SDL_FRect& dst);

    SDL_Renderer* _renderer;
    SDL_Surface* _direct;
    TextCache _text;
    UiRenderer _ui;
    WorldRenderer _world;
    SDL_Texture* _sky = nullptr;
    SDL_Texture* _sea = nullptr;
    Engine::Color _skyColors[2], _seaColors[2];
    SDL_Texture* _softDisc = nullptr;   // a cloud puff's disc, for SDL's renderer
    // The clouds' puffs as premultiplied pictures (see SoftwareRaster), for the direct surface: made again
    // only when the screen's width or the clouds' colour changes.
    struct PuffPicture {
        std::vector<Uint32> pixels;
        int width = 0, height = 0;
        float left = 0.0f, top = 0.0f;   // the picture's corner from the puff's middle
    };
    PuffPicture _puffs[4];
    float _puffsWidth = 0.0f;
    Engine::Color _puffsColor;
    std::vector<SDL_Vertex> _background;
};

}  // namespace Render
