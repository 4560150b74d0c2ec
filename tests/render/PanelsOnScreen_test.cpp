// Every panel of the shipped interface — the start screen with its upgrade cards, the running game, the
// win and fail panels, the settings window and the advert — lies wholly on the screen, on tall and wide
// phones, a 4:3 tablet and a landscape window alike: nothing a player must read or press is cut off.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/services/Input.hpp"
#include "engine/ui/Graphic.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/presentation/ui/RewardedAdScreen.hpp"
#include "framework/presentation/ui/UIManager.hpp"
#include "render/SoftwareTarget.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

using Engine::UI::Rect;
using OrvaneCore::Managers::Singleton;
using OrvaneCore::Managers::UIManager;

namespace {

struct ScreenSize {
    int width, height;
};
const ScreenSize Screens[] = {{540, 960}, {720, 1280}, {1080, 2400}, {600, 800}, {960, 540}};

std::string PathOf(const Engine::GameObject& o) {
    std::string path = o.Name();
    for (const Engine::Transform* t = o.transform().Parent(); t; t = t->Parent()) path = t->gameObject().Name() + "/" + path;
    return path;
}

std::string Show(const Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + "]";
}

struct Panel {
    const char* name;
    std::function<void(Engine::Runtime&)> show;
};

void Tap(Engine::Runtime& rt, float x, float y) {
    Engine::Input::FingerDown(0, {x, y});
    rt.Step(1.0f / 60.0f);
    Engine::Input::FingerUp(0, {x, y});
    rt.Step(1.0f / 60.0f);
}

TEST(PanelsOnScreen, EveryVisibleWidgetOfEveryPanelLiesInsideTheScreen) {
    const Panel panels[] = {
        {"start screen", [](Engine::Runtime&) {}},
        // The first tap on the road starts the run and hides the upgrade cards.
        {"running", [](Engine::Runtime& rt) { Tap(rt, Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.6f); }},
        {"win", [](Engine::Runtime&) { Singleton::Get<UIManager>()->ShowWinCase(); }},
        {"fail", [](Engine::Runtime&) { Singleton::Get<UIManager>()->ShowFailCase(); }},
        {"settings", [](Engine::Runtime&) { Singleton::Get<UIManager>()->OpenSettings(); }},
        {"advert",
         [](Engine::Runtime& rt) {
             auto* ad = rt.GetScene().FindFirstObjectOfType<OrvaneCore::Managers::RewardedAdScreen>();
             ASSERT_NE(ad, nullptr);
             ASSERT_TRUE(ad->Present("FireRate", [](Engine::RewardedResult) {}));
         }},
    };
    for (const ScreenSize& size : Screens) {
        for (const Panel& panel : panels) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " " + panel.name);
            TestSupport::ShippedContent content;
            TestSupport::TempDataFolder data;
            RenderTest::SoftwareTarget target(size.width, size.height);
            auto rt = std::make_unique<Engine::Runtime>();
            rt->GetScene().LoadSceneNow("GameScene");
            TestSupport::StepFrames(*rt, 3);
            panel.show(*rt);
            TestSupport::StepFrames(*rt, 3);
            target.Draw(*rt);

            const Rect screen{0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
            int seen = 0;
            for (const Engine::UI::Graphic* g : rt->GetScene().FindObjectsOfType<Engine::UI::Graphic>()) {
                if (!g->IsActiveAndEnabled() || g->EffectiveAlpha() <= 0.01f) continue;
                const Rect r = g->ScreenRect();
                if (r.width <= 0.0f || r.height <= 0.0f) continue;
                ++seen;
                // Half a pixel for rounding at the edges.
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.XMax() <= screen.XMax() + 0.5f &&
                            r.YMax() <= screen.YMax() + 0.5f)
                    << PathOf(g->gameObject()) << " lies at " << Show(r);
            }
            EXPECT_GT(seen, 3) << "the panel shows nothing";
        }
    }
}

}  // namespace
