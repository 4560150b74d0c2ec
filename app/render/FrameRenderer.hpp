// One picture of the game: the sky and the sea beneath it, the world through the main camera, the
// interface on top, and the developer's overlay when it is on. Window and headless runs draw the same way;
// only the SDL renderer differs (the window's, or a software one drawing into a surface).
#pragma once
#include <string>
#include <vector>

#include <SDL.h>

#include "app/render/TextCache.hpp"
#include "app/render/UiRenderer.hpp"
#include "app/render/WorldRenderer.hpp"

namespace Engine {
class Scene;
}

namespace Render {

class FrameRenderer {
public:
    explicit FrameRenderer(SDL_Renderer* renderer);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Draws the scene into the renderer's whole output (not presented). `overlayLines` empty: no overlay.
    void Draw(const Engine::Scene& scene, const std::vector<std::string>& overlayLines = {});

    WorldRenderer& World() { return _world; }
    TextCache& Text() { return _text; }
    SDL_Renderer* Sdl() const { return _renderer; }

private:
    void DrawBackground(int width, int height, float horizonY);
    SDL_Texture* Gradient(const Engine::Color& top, const Engine::Color& bottom);

    SDL_Renderer* _renderer;
    TextCache _text;
    UiRenderer _ui;
    WorldRenderer _world;
    SDL_Texture* _sky = nullptr;
    SDL_Texture* _sea = nullptr;
};

}  // namespace Render
