/*
 * Gives the frame loop a frontend with no window: each frame lasts the time set in the options, no
 * events come in, and a picture is drawn only when one is wanted. The surface, its software
 * renderer and the frame renderer are made on the first such request and kept for later ones.
 */
#include "app/HeadlessRunner.hpp"

#include <SDL.h>

#include "app/render/FrameRenderer.hpp"
#include "engine/services/Screen.hpp"

namespace App {

namespace {
class HeadlessFrontend final : public Frontend {
public:
    // The last argument of SDL_setenv is 0, so a driver already named in the environment stays.
    explicit HeadlessFrontend(const Options& options) : _dt(options.dt), _width(options.width), _height(options.height) {
        // Nothing here opens a display; SDL's parts that look for one are told there is none.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        Engine::Screen::SetSize(_width, _height);
    }
    // Taken down in the reverse of the order they are made in: the frame renderer uses the SDL
    // renderer, which draws into the surface. All three are null when nothing was drawn.
    ~HeadlessFrontend() override {
        _frame.reset();
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_surface) SDL_FreeSurface(_surface);
    }

    bool IsWindow() const override { return false; }
    bool PumpEvents(Engine::Runtime&) override { return true; }
    float FrameTime() override { return _dt; }

    Render::FrameRenderer* BeginDraw(bool pictureWanted) override {
        if (!pictureWanted) return nullptr;   // nobody would see it
        if (!_frame) {
            // Made on the first screenshot only: most headless runs never draw.
            _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!_surface) throw std::runtime_error(std::string("cannot make the picture surface: ") + SDL_GetError());
            _renderer = SDL_CreateSoftwareRenderer(_surface);
            if (!_renderer) throw std::runtime_error(std::string("cannot start the software renderer: ") + SDL_GetError());
            _frame = std::make_unique<Render::FrameRenderer>(_renderer, _surface);
        }
        return _frame.get();
    }
    void EndDraw() override {}

private:
    float _dt;
    int _width, _height;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<Render::FrameRenderer> _frame;
};
}  // namespace

std::unique_ptr<Frontend> MakeHeadlessFrontend(const Options& options) { return std::make_unique<HeadlessFrontend>(options); }

}  // namespace App
