#include "app/render/FrameRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "app/render/DebugOverlay.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"

namespace Render {

namespace {
constexpr Engine::Color kSkyTop{0.42f, 0.74f, 0.98f};
constexpr Engine::Color kSkyHorizon{0.82f, 0.92f, 0.99f};
constexpr Engine::Color kSeaHorizon{0.62f, 0.82f, 0.92f};
constexpr Engine::Color kSeaNear{0.22f, 0.52f, 0.72f};
constexpr Engine::Color kNoCamera{0.07f, 0.08f, 0.12f};

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer) : _renderer(renderer), _text(renderer), _ui(renderer) {}

FrameRenderer::~FrameRenderer() {
    if (_sky) SDL_DestroyTexture(_sky);
    if (_sea) SDL_DestroyTexture(_sea);
}

SDL_Texture* FrameRenderer::Gradient(const Engine::Color& top, const Engine::Color& bottom) {
    constexpr int kSteps = 256;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, kSteps, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < kSteps; ++i) {
        const Engine::Color c = Engine::Math::Lerp(top, bottom, static_cast<float>(i) / (kSteps - 1));
        px[i * (s->pitch / 4)] = 0xFF000000u | (Uint32(Byte(c.r)) << 16) | (Uint32(Byte(c.g)) << 8) | Byte(c.b);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return t;
}

void FrameRenderer::DrawBackground(int width, int height, float horizonY) {
    if (!_sky) _sky = Gradient(kSkyTop, kSkyHorizon);
    if (!_sea) _sea = Gradient(kSeaHorizon, kSeaNear);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float y = std::clamp(std::isfinite(horizonY) ? horizonY : 0.0f, 0.0f, h);
    // The sky's gradient always spans at least a fifth of the screen, so a low horizon still shows blue.
    if (y > 0.0f && _sky) {
        const float span = std::max(y, h * 0.2f);
        const SDL_FRect dst{0.0f, y - span, w, span};
        SDL_RenderCopyF(_renderer, _sky, nullptr, &dst);
    }
    if (y < h && _sea) {
        const SDL_FRect dst{0.0f, y, w, h - y};
        SDL_RenderCopyF(_renderer, _sea, nullptr, &dst);
    }
}

void FrameRenderer::Draw(const Engine::Scene& scene, const std::vector<std::string>& overlayLines) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w < 1 || h < 1) return;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) {
        SDL_SetRenderDrawColor(_renderer, Byte(kNoCamera.r), Byte(kNoCamera.g), Byte(kNoCamera.b), 255);
        SDL_RenderClear(_renderer);
    } else {
        // The horizon: where the level direction of the camera's view meets the screen.
        const Engine::Transform& t = camera->transform();
        Engine::Vector3 flat = t.Forward();
        flat.y = 0.0f;
        float horizon = 0.0f;
        if (glm::length(flat) > 1e-4f) {
            const Engine::Vector3 far = t.Position() + glm::normalize(flat) * (camera->farClipPlane * 0.9f);
            const Engine::Vector3 v = camera->WorldToViewportPoint(far);
            horizon = v.z > 0.0f ? v.y * static_cast<float>(h) : 0.0f;
        }
        DrawBackground(w, h, horizon);
        _world.Build(scene, *camera, w, h, &_text);
        _world.Submit(_renderer);
    }
    _ui.Draw(_text);
    if (!overlayLines.empty()) DrawOverlay(_renderer, _text, overlayLines, h);
    _text.EndFrame();
    _ui.EndFrame();
}

}  // namespace Render
