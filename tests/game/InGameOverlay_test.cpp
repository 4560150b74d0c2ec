// The in-game overlay on the shipped game: what its numbers say, and where flying collectables arrive, on
// screens of several shapes.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <string>

#include "engine/camera/Camera.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Input.hpp"
#include "engine/services/Screen.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/presentation/ui/UIManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

using OrvaneCore::Managers::Singleton;
using OrvaneCore::Managers::UIManager;

namespace {

constexpr const char* InGame = "Bootstrap/UIManager/InGameUI/";

// The game started on a screen of the given size.
struct Game {
    Game(int width, int height) {
        Engine::Screen::SetSize(width, height);
        rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        Step(3);
        ui = Singleton::Get<UIManager>().Get();
    }
    ~Game() {
        rt.reset();
        Engine::Screen::SetSize(540, 960);
    }
    void Step(int frames) { TestSupport::StepFrames(*rt, frames); }
    Engine::GameObject& Object(const std::string& path) {
        Engine::GameObject* obj = rt->GetScene().FindGameObject(path);
        if (!obj) throw std::runtime_error("no object " + path);
        return *obj;
    }
    std::string Text(const std::string& path) { return Object(path).GetComponent<Engine::UI::Text>()->text; }
    // Where a collectable aiming at the overlay's target would be seen now, in screen pixels.
    Engine::Vector3 TargetOnScreen() {
        auto [local, cameraTransform] = ui->GetCollectablePos();
        return Engine::Camera::Main()->WorldToScreenPoint(cameraTransform->TransformPoint(local));
    }

    TestSupport::TempDataFolder data;
    std::unique_ptr<Engine::Runtime> rt;
    UIManager* ui = nullptr;
};

TEST(InGameOverlay, CollectablesArriveOnTheHandLevelBarWhereverTheCameraGoes) {
    for (auto [w, h] : {std::pair{540, 960}, {1080, 2400}, {768, 1024}, {1440, 2560}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Game game(w, h);
        ASSERT_TRUE(game.ui->HasPointPos());
        // The experience they carry fills the bar.
        const auto bar = Engine::UI::RectTransform::ScreenRectOf(game.Object(std::string(InGame) + "HandLevelBar/Bar"));
        const float cx = bar.x + bar.width / 2, cy = bar.y + bar.height / 2;
        // In front of the camera, on the bar.
        auto [local, cameraTransform] = game.ui->GetCollectablePos();
        ASSERT_NE(cameraTransform, nullptr);
        EXPECT_GT(local.z, 9.0f);
        Engine::Vector3 seen = game.TargetOnScreen();
        EXPECT_NEAR(seen.x, cx, 2.0f);
        EXPECT_NEAR(seen.y, cy, 2.0f);

        // The run starts: the camera changes to its running view and follows the runner down the road, and
        // the target stays on the bar.
        const Engine::Vector3 cameraBefore = cameraTransform->Position();
        Engine::Input::FingerDown(0, {w / 2.0f, h * 0.6f});
        game.Step(1);
        Engine::Input::FingerUp(0, {w / 2.0f, h * 0.6f});
        game.Step(90);
        ASSERT_GT(glm::length(cameraTransform->Position() - cameraBefore), 1.0f);
        seen = game.TargetOnScreen();
        EXPECT_NEAR(seen.x, cx, 2.0f);
        EXPECT_NEAR(seen.y, cy, 2.0f);
    }
}

TEST(InGameOverlay, TheNumbersShowTheLevelTheMoneyAndWhatThisLevelEarned) {
    Game game(540, 960);
    auto score = Singleton::Get<OrvaneGame::Managers::ScoreManager>();
    EXPECT_EQ(game.Text(std::string(InGame) + "LevelPlate/levelNumberText"), "LEVEL 1");
    EXPECT_EQ(game.Text(std::string(InGame) + "MoneyPlate/gameScoreText"), "0");
    EXPECT_EQ(game.Text(std::string(InGame) + "LevelScorePlate/levelScoreText"), "0");
    score->IncreaseScore(12.5f);
    score->IncreaseScore(30.0f);
    EXPECT_EQ(game.Text(std::string(InGame) + "MoneyPlate/gameScoreText"), "42.5");
    EXPECT_EQ(game.Text(std::string(InGame) + "LevelScorePlate/levelScoreText"), "42.5");
    score->DecreaseScore(40.0f);
    EXPECT_EQ(game.Text(std::string(InGame) + "MoneyPlate/gameScoreText"), "2.5");
    EXPECT_EQ(game.Text(std::string(InGame) + "LevelScorePlate/levelScoreText"), "2.5");
}

}  // namespace
