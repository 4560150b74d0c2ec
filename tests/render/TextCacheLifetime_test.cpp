// Several pictures drawn at once (the level sheet draws a page while the game's frame renderer lives) each
// have a text cache; one going away must leave the others' fonts working.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/render/TextCache.hpp"

namespace {

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

TEST(TextCacheLifetime, ACacheGoingAwayLeavesTheFontsOfAnotherOpen) {
    Target first, second;
    Render::TextCache kept(first.renderer);
    if (!kept.HasFont()) GTEST_SKIP() << "no font on this machine";
    ASSERT_NE(kept.Get("before", 20), nullptr);
    {
        Render::TextCache passing(second.renderer);
        ASSERT_NE(passing.Get("meanwhile", 20), nullptr);
    }
    EXPECT_NE(kept.Get("after", 20), nullptr) << "a font already open";
    EXPECT_NE(kept.Get("after", 31), nullptr) << "a size opened afterwards";
    EXPECT_GT(kept.Measure("after", 20), 0);
}

}  // namespace
