// The developer's overlay (F3 in the window): frame time, game state, money and live objects, and the
// framework's own label lines when its label manager is in the scene.
#pragma once
#include <string>
#include <vector>

#include <SDL.h>

namespace Engine {
class Scene;
}

namespace Render {

class TextCache;

struct OverlayStats {
    float frameMs = 0.0f;   // between frames, as the player waits for them
    float workMs = 0.0f;    // of that, what stepping and drawing the frame took
    std::string state = "none";
    bool hasMoney = false;
    float money = 0.0f;
    size_t objects = 0;
};

// What the overlay shows for the current scene and managers.
OverlayStats CollectOverlayStats(const Engine::Scene& scene, float frameMs, float workMs);
std::vector<std::string> OverlayLines(const OverlayStats& stats);

// Draws the lines in a dark box at the top-left, then the framework's labels.
void DrawOverlay(SDL_Renderer* renderer, TextCache& text, const std::vector<std::string>& lines, int screenHeight);

}  // namespace Render
