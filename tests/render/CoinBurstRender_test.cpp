// A coin burst drawn on the shipped game scene: mid-flight, gold coins are on the screen between the figure
// and the money counter, where none were before the burst. The picture is kept as
// <build>/screenshots/coin_burst.png for people to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/camera/Camera.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/helpers/coins/CoinSpawner.hpp"
#include "game/player/PlayerManager.hpp"
#include "render/SoftwareTarget.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

namespace {

using RenderTest::SoftwareTarget;

// Pixels of the coins' gold (#FFD23F, shaded by the coin icon's rim) in the rectangle, outside `skip`.
int GoldPixels(const SoftwareTarget& target, int x0, int y0, int x1, int y1, const Engine::UI::Rect& skip) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, target.Height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, target.Width()); ++x) {
            if (skip.Contains(Engine::Vector2(static_cast<float>(x), static_cast<float>(y)))) continue;
            const RenderTest::Rgb c = target.At(x, y);
            n += c.r > 200 && c.g > 170 && c.g < 230 && c.b < 110;
        }
    return n;
}

void SavePng(const SoftwareTarget& target, const std::filesystem::path& path) {
    std::vector<uint32_t> pixels = target.Snapshot();
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), target.Width(), target.Height(), 32,
                                                              target.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

TEST(CoinBurstRender, MidFlightGoldCoinsFlyBetweenTheFigureAndTheMoneyCounter) {
    TestSupport::TempDataFolder data;
    TestSupport::ShippedContent content;
    SoftwareTarget target(540, 960);
    auto rt = std::make_unique<Engine::Runtime>();
    rt->GetScene().LoadSceneNow("GameScene");
    TestSupport::StepFrames(*rt, 3);
    auto* spawner = OrvaneCore::Essential::CoinSpawner::Instance();
    auto* player = OrvaneGame::Player::PlayerManager::Instance();
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(player, nullptr);

    const Engine::Vector3 from = Engine::Camera::Main()->WorldToScreenPoint(player->FigurePosition() + Engine::Vector3(0, 1, 0));
    const Engine::Vector2 to = Engine::UI::RectTransform::ScreenRectOf(
        *rt->GetScene().FindGameObject("Bootstrap/UIManager/InGameUI/MoneyPlate/CoinIcon")).Center();
    // The box between the two points, right of the figure (whose hands are yellow too) and below the
    // counter's own coin icon.
    ASSERT_GT(to.x, from.x + 100);
    const int x0 = static_cast<int>(from.x) + 30, x1 = static_cast<int>(to.x) + 40;
    const int y0 = static_cast<int>(to.y) + 40, y1 = static_cast<int>(from.y);
    // The hand-level bar crosses the box; its hand pictures are yellow at the first levels, so the box is
    // clear but for them, and the coins are what the burst adds.
    const Engine::UI::Rect bar = Engine::UI::RectTransform::ScreenRectOf(
        *rt->GetScene().FindGameObject("Bootstrap/UIManager/InGameUI/HandLevelBar"));
    target.Draw(*rt);
    const int clear = GoldPixels(target, x0, y0, x1, y1, bar);
    const int before = GoldPixels(target, x0, y0, x1, y1, Engine::UI::Rect{});

    spawner->SpawnCoinsWorth(player->FigurePosition() + Engine::Vector3(0, 1, 0), 20, 10, true, true, false);
    TestSupport::StepFrames(*rt, 30);   // past the burst, about halfway to the counter
    target.Draw(*rt);
    SavePng(target, std::filesystem::path(ORVANE_TEST_BINARY_DIR) / "screenshots" / "coin_burst.png");
    const int during = GoldPixels(target, x0, y0, x1, y1, Engine::UI::Rect{});
    EXPECT_LT(clear, 50);
    // Ten coins of 36 px on this screen, strung out along the way, most of each one gold.
    EXPECT_GT(during - before, 10 * 400);
}

}  // namespace
