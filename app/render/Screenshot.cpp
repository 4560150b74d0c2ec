#include "app/render/Screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

namespace Render {

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w < 1 || h < 1) {
        error = "no picture to save";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    if (!ok) error = std::string("cannot read the picture: ") + SDL_GetError();
    if (ok) {
        // Screenshots are opaque, whatever alpha the drawing left behind.
        auto* px = static_cast<Uint32*>(surface->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * (surface->pitch / 4) + x] |= 0xFF000000u;
        // Written beside the target and renamed, so a reader never sees half a file.
        const std::string temp = path + ".part";
        ok = IMG_SavePNG(surface, temp.c_str()) == 0;
        if (!ok) error = std::string("cannot write ") + path + ": " + IMG_GetError();
        if (ok) {
            std::filesystem::rename(temp, file, ec);
            if (ec) {
                ok = false;
                error = "cannot write " + path + ": " + ec.message();
            }
        }
        if (!ok) std::filesystem::remove(temp, ec);
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace Render
