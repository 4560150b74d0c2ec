// The interface drawn straight into a software picture (headless runs, screenshots) looks as SDL's own
// renderer draws it: on every panel of the shipped game, plates, masks, icons, fills and texts land in the
// same places in the same colours, but for rounding and the odd edge pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/SoftwareTarget.hpp"

#include "app/render/TextCache.hpp"
#include "app/render/UiRenderer.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Screen.hpp"
#include "engine/ui/DrawList.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/presentation/ui/UIManager.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

namespace {

using OrvaneCore::Managers::Singleton;
using OrvaneCore::Managers::UIManager;

constexpr int kW = 540, kH = 960;

uint32_t Backdrop(int x, int y) {
    return 0xFF000000u | (static_cast<uint32_t>((x / 3) & 0xFF) << 16) | (static_cast<uint32_t>((y / 4) & 0xFF) << 8) | 0x60u;
}

// A picture with its own renderer, text cache and interface renderer; `direct`: drawn straight into it.
struct Picture {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<Render::TextCache> text;
    std::unique_ptr<Render::UiRenderer> ui;
    explicit Picture(bool direct)
        : text(std::make_unique<Render::TextCache>(renderer, direct)),
          ui(std::make_unique<Render::UiRenderer>(renderer, direct ? surface : nullptr)) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) At(x, y) = Backdrop(x, y);
    }
    ~Picture() {
        ui.reset();
        text.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    uint32_t& At(int x, int y) { return static_cast<uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x]; }
    void Draw(const std::vector<Engine::UI::DrawItem>& items) {
        ui->Draw(items, *text);
        SDL_RenderFlush(renderer);
    }
};

TEST(InterfaceDirect, EveryShippedPanelLooksAsSdlsRendererDrawsIt) {
    struct Panel {
        const char* name;
        std::function<void()> show;
    };
    const Panel panels[] = {
        {"start screen", [] {}},
        {"win", [] { Singleton::Get<UIManager>()->ShowWinCase(); }},
        {"fail", [] { Singleton::Get<UIManager>()->ShowFailCase(); }},
        {"settings", [] { Singleton::Get<UIManager>()->OpenSettings(); }},
    };
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.name);
        TestSupport::ShippedContent content;
        TestSupport::TempDataFolder data;
        Engine::Screen::SetSize(kW, kH);
        auto rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        TestSupport::StepFrames(*rt, 3);
        panel.show();
        TestSupport::StepFrames(*rt, 30);
        std::vector<Engine::UI::DrawItem> items;
        Engine::UI::BuildDrawList(items);

        Picture ours(true), sdls(false);
        if (!ours.text->HasFont()) GTEST_SKIP() << "no font on this machine";
        ours.Draw(items);
        sdls.Draw(items);
        int drawn = 0, apart = 0, largest = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                drawn += sdls.At(x, y) != Backdrop(x, y);
                const int d = RenderTest::LargestDifference(ours.At(x, y), sdls.At(x, y));
                apart += d > 3;
                largest = std::max(largest, d);
            }
        EXPECT_GT(drawn, kW * kH / 50) << "the panel showed almost nothing";
        // Edge pixels of plain rectangles and of radial fills may fall the other way; nothing more.
        EXPECT_LE(apart, drawn / 200) << apart << " of " << drawn << " drawn pixels differ, by up to " << largest;
    }
}

}  // namespace
