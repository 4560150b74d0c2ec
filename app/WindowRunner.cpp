#include "app/WindowRunner.hpp"

#include <SDL.h>

#include <array>
#include <stdexcept>
#include <string>

#include "app/render/FrameRenderer.hpp"
#include "app/render/Viewport.hpp"
#include "engine/core/Application.hpp"
#include "engine/services/Input.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Screen.hpp"

namespace App {

namespace {
constexpr int kMaxFingers = 10;

class WindowFrontend final : public Frontend {
public:
    // `intoSurface`: `renderer` is SDL's software renderer on the window's surface, which the picture is then
    // filled into directly, as headless runs do.
    WindowFrontend(SDL_Window* window, SDL_Renderer* renderer, bool intoSurface)
        : _window(window), _renderer(renderer), _intoSurface(intoSurface) {
        _fingers.fill(kFree);
        UpdateViewport();
        _last = SDL_GetPerformanceCounter();
    }
    ~WindowFrontend() override {
        _frame.reset();
        SDL_DestroyRenderer(_renderer);
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool IsWindow() const override { return true; }
    bool OverlayOn() const override { return _overlay; }

    bool PumpEvents(Engine::Runtime& runtime) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e, runtime);
        return !_closed;
    }

    float FrameTime() override {
        // Without vsync (software rendering, virtual displays, or a driver that claims it and does not) the
        // loop would spin; hold it to the target rate. A frame within a millisecond of it is left alone.
        const int fps = Engine::Application::TargetFrameRate() > 0 ? Engine::Application::TargetFrameRate() : 60;
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const double minFrame = 1.0 / fps;
        double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - _last) / freq;
        if (elapsed < minFrame - 0.001) {
            SDL_Delay(static_cast<Uint32>((minFrame - elapsed) * 1000.0));
            elapsed = static_cast<double>(SDL_GetPerformanceCounter() - _last) / freq;
        }
        _last = SDL_GetPerformanceCounter();
        if (_firstFrame) {
            _firstFrame = false;
            return static_cast<float>(minFrame);
        }
        return static_cast<float>(elapsed);
    }

    Render::FrameRenderer* BeginDraw(bool) override { return _frame.get(); }
    void EndDraw() override { SDL_RenderPresent(_renderer); }

    bool Dismissed(bool byInput) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                case SDL_APP_TERMINATING: _closed = true; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) _closed = true;
                    else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateViewport();
                    break;
                case SDL_KEYDOWN:
                case SDL_MOUSEBUTTONDOWN:
                case SDL_FINGERDOWN:
                    if (byInput) _closed = true;
                    break;
                default: break;
            }
        }
        return _closed;
    }

private:
    static constexpr SDL_FingerID kFree = -1;

    void UpdateViewport() {
        // A resized window has a new surface; the picture is filled into that one.
        if (!_frame || _intoSurface)
            _frame = std::make_unique<Render::FrameRenderer>(_renderer, _intoSurface ? SDL_GetWindowSurface(_window) : nullptr);
        SDL_GetWindowSize(_window, &_view.windowWidth, &_view.windowHeight);
        if (SDL_GetRendererOutputSize(_renderer, &_view.pixelWidth, &_view.pixelHeight) != 0) {
            _view.pixelWidth = _view.windowWidth;
            _view.pixelHeight = _view.windowHeight;
        }
        Engine::Screen::SetSize(_view.pixelWidth, _view.pixelHeight);
    }

    // The game plays only while its window has the keyboard focus and is shown; otherwise the runtime holds
    // it paused (a phone player expects that of a game sent to the background).
    void Focus(bool focused, Engine::Runtime& runtime) {
        _hasFocus = focused;
        UpdateFocus(runtime);
    }
    void Minimized(bool minimized, Engine::Runtime& runtime) {
        _minimized = minimized;
        UpdateFocus(runtime);
    }
    void UpdateFocus(Engine::Runtime& runtime) {
        const bool focused = _hasFocus && !_minimized;
        if (focused == _focused) return;
        _focused = focused;
        if (!focused) {
            _mouseDown = false;
            _fingers.fill(kFree);
        }
        runtime.SendApplicationFocus(focused);
    }

    // Engine finger ids for SDL's touches: the lowest free one, never 0 while the mouse holds it.
    int FingerFor(SDL_FingerID id, bool allocate) {
        for (int i = 0; i < kMaxFingers; ++i)
            if (_fingers[i] == id) return i;
        if (!allocate) return -1;
        for (int i = 0; i < kMaxFingers; ++i)
            if (_fingers[i] == kFree && !(i == 0 && _mouseDown)) {
                _fingers[i] = id;
                return i;
            }
        return -1;
    }

    void Handle(const SDL_Event& e, Engine::Runtime& runtime) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: _closed = true; break;
            case SDL_APP_WILLENTERBACKGROUND: Minimized(true, runtime); break;
            case SDL_APP_DIDENTERFOREGROUND: Minimized(false, runtime); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: _closed = true; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: UpdateViewport(); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: Focus(false, runtime); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Focus(true, runtime); break;
                    // A minimised window is unmapped as well (hidden); either counts.
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: Minimized(true, runtime); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: Minimized(false, runtime); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F3 && e.key.repeat == 0) _overlay = !_overlay;
                break;
            // Touches also arrive as synthetic mouse events; those are left out so a tap counts once.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _fingers[0] != kFree) break;
                _mouseDown = true;
                Engine::Input::FingerDown(0, _view.WindowToGame({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
                Engine::Input::FingerMove(0, _view.WindowToGame({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
                _mouseDown = false;
                Engine::Input::FingerUp(0, _view.WindowToGame({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                break;
            case SDL_FINGERDOWN: {
                const int id = FingerFor(e.tfinger.fingerId, true);
                if (id >= 0) Engine::Input::FingerDown(id, _view.NormalizedToGame({e.tfinger.x, e.tfinger.y}));
                break;
            }
            case SDL_FINGERMOTION: {
                const int id = FingerFor(e.tfinger.fingerId, false);
                if (id >= 0) Engine::Input::FingerMove(id, _view.NormalizedToGame({e.tfinger.x, e.tfinger.y}));
                break;
            }
            case SDL_FINGERUP: {
                const int id = FingerFor(e.tfinger.fingerId, false);
                if (id < 0) break;
                _fingers[id] = kFree;
                Engine::Input::FingerUp(id, _view.NormalizedToGame({e.tfinger.x, e.tfinger.y}));
                break;
            }
            default: break;
        }
    }

    SDL_Window* _window;
    SDL_Renderer* _renderer;
    bool _intoSurface;
    std::unique_ptr<Render::FrameRenderer> _frame;
    Render::Viewport _view;
    std::array<SDL_FingerID, kMaxFingers> _fingers{};
    bool _mouseDown = false;
    bool _focused = true;     // what the runtime was last told
    bool _hasFocus = true;
    bool _minimized = false;
    bool _closed = false;
    bool _overlay = false;
    bool _firstFrame = true;
    Uint64 _last = 0;
};

// The name of the OpenGL driver behind `renderer` when it rasterises on the processor (Mesa's llvmpipe or
// softpipe, as under a virtual display or without a graphics card); empty otherwise.
std::string SoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0) return {};
    // The renderer's context is current on this thread once it is made.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return {};
    const std::string driver(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (driver.find(cpu) != std::string::npos) return driver;
    return {};
}
}  // namespace

std::unique_ptr<Frontend> OpenWindowFrontend(const Options& options, std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0)) {
        // These drivers "open" windows nobody can see.
        whyNot = std::string("the video driver '") + driver + "' shows no window";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("Orvane Arm Runner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        whyNot = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    bool vsync = true;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // An OpenGL driver that rasterises on the processor gains nothing over filling the window's own surface,
    // costs more time per frame, and holds tens of megabytes of working memory for its busiest frames; the
    // window then draws as headless runs do. The surface goes to the display as it is, not through OpenGL.
    if (const std::string cpuGl = renderer ? SoftwareOpenGl(renderer) : std::string(); !cpuGl.empty()) {
        Engine::Log::Info("OpenGL is " + cpuGl + ", a software rasteriser: the window draws into its surface");
        SDL_DestroyRenderer(renderer);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = nullptr;
    }
    if (!renderer) {
        vsync = false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        whyNot = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        vsync = vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Engine::Log::Info(std::string("window renderer: ") + (info.name ? info.name : "?") + (vsync ? " (vsync)" : ""));
    }
    const bool intoSurface = info.name && SDL_strcmp(info.name, "software") == 0;
    return std::make_unique<WindowFrontend>(window, renderer, intoSurface);
}

}  // namespace App
