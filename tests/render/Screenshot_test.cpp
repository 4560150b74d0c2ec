// Screenshots as a tester reads them back: the same pixels, opaque, at the renderer's size, and a clear
// failure when the file cannot be written.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/render/Screenshot.hpp"
#include "support/TestContent.hpp"

namespace {

// A software renderer over a surface whose pixels the test sets: a gradient with noise in it (so rows
// differ and every filter has work), and alpha that is not opaque everywhere.
struct Picture {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    Picture(int w, int h, uint32_t seed) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const uint32_t r = static_cast<uint32_t>(x * 255 / w), g = static_cast<uint32_t>(y * 255 / h), b = seed >> 24;
                const uint32_t a = (x + y) % 3 == 0 ? 0x40u : 0xFFu;
                Pixel(x, y) = a << 24 | r << 16 | g << 8 | b;
            }
    }
    ~Picture() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    uint32_t& Pixel(int x, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch)[x];
    }
};

// Every pixel of the file, read back by SDL_image, against the picture's colour with full alpha.
::testing::AssertionResult SamePixelsOpaque(const std::filesystem::path& file, Picture& picture) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return ::testing::AssertionFailure() << "cannot read " << file << ": " << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    auto result = ::testing::AssertionSuccess();
    if (argb->w != picture.surface->w || argb->h != picture.surface->h) {
        result = ::testing::AssertionFailure() << "size " << argb->w << "x" << argb->h;
    } else {
        for (int y = 0; y < argb->h && result; ++y)
            for (int x = 0; x < argb->w && result; ++x) {
                const uint32_t got = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                       static_cast<ptrdiff_t>(y) * argb->pitch)[x];
                const uint32_t want = picture.Pixel(x, y) | 0xFF000000u;
                if (got != want)
                    result = ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex << got << ", not " << want;
            }
    }
    SDL_FreeSurface(argb);
    return result;
}

TEST(Screenshot, SavesEveryPixelOpaqueAtEachSizeIntoFoldersItCreates) {
    auto dir = TestSupport::MakeTempDir("screenshot");
    // Sizes one after the other, a smaller after a larger, so a buffer kept between shots must fit each;
    // the noisy large one compresses to more than one chunk of the file's data.
    struct Case {
        int w, h;
        const char* file;
    };
    for (const Case& c : {Case{540, 960, "shot.png"}, Case{37, 5, "deeper/still/small.png"}, Case{800, 600, "wide.png"},
                          Case{1600, 1200, "large.png"}}) {
        SCOPED_TRACE(c.file);
        Picture picture(c.w, c.h, static_cast<uint32_t>(c.w * 7 + c.h));
        std::string error;
        ASSERT_TRUE(Render::SaveScreenshot(picture.renderer, (dir / c.file).string(), error)) << error;
        EXPECT_TRUE(SamePixelsOpaque(dir / c.file, picture));
        EXPECT_FALSE(std::filesystem::exists(dir / (std::string(c.file) + ".part")));
    }
}

TEST(Screenshot, AFileThatCannotBeWrittenIsAnErrorNamingItAndLeavesNothingBehind) {
    auto dir = TestSupport::MakeTempDir("screenshot-bad");
    std::ofstream(dir / "file") << "x";
    Picture picture(16, 16, 1);
    struct Case {
        std::string path;
        const char* why;
    };
    for (const Case& c : {Case{(dir / "file" / "shot.png").string(), "a file where the folder should be"},
                          Case{dir.string(), "a folder where the file should be"}}) {
        SCOPED_TRACE(c.why);
        std::string error;
        EXPECT_FALSE(Render::SaveScreenshot(picture.renderer, c.path, error));
        EXPECT_NE(error.find("cannot write " + c.path), std::string::npos) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.string() + ".part"));
    std::string error;
    EXPECT_FALSE(Render::SaveScreenshot(nullptr, (dir / "none.png").string(), error));
    EXPECT_EQ(error, "no picture to save");
}

}  // namespace
