#include "app/render/Screenshot.hpp"

#include <SDL.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

namespace Render {
namespace {

// zlib's fastest level without row filters: a rendered frame is mostly flat colour, which deflate finds
// as well unfiltered, and the filters' passes over the rows cost time for nothing (about a sixth of
// what SDL_image took at the default level with adaptive filters, for files a tenth larger).
constexpr int kCompressionLevel = 1;
constexpr int kFilters = PNG_FILTER_NONE;

void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<char*>(png_get_error_ptr(png));
    std::snprintf(error, 256, "%s", message);
    std::longjmp(png_jmpbuf(png), 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Writes an opaque RGB picture; nothing with a destructor lives in this frame, so libpng's longjmp out of
// an error is safe. `message` holds 256 characters.
bool WritePng(std::FILE* file, const uint8_t* pixels, int width, int height, int pitch, char* message) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, message, OnPngError, OnPngWarning);
    if (!png) {
        std::snprintf(message, 256, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (!info) std::snprintf(message, 256, "out of memory");
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w < 1 || h < 1) {
        error = "no picture to save";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    // Read as 24-bit RGB: screenshots are opaque, whatever alpha the drawing left behind.
    thread_local std::vector<uint8_t> pixels;
    const int pitch = w * 3;
    pixels.resize(static_cast<size_t>(pitch) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), pitch) != 0) {
        error = std::string("cannot read the picture: ") + SDL_GetError();
        return false;
    }

    // Written beside the target and renamed, so a reader never sees half a file.
    const std::string temp = path + ".part";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    char message[256] = "";
    bool ok = WritePng(out, pixels.data(), w, h, pitch, message);
    if (!ok) error = "cannot write " + path + ": " + message;
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        error = "cannot write " + path + ": " + std::strerror(errno);
    }
    if (ok) {
        std::filesystem::rename(temp, file, ec);
        if (ec) {
            ok = false;
            error = "cannot write " + path + ": " + ec.message();
        }
    }
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

}  // namespace Render
