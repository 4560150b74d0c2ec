// The hand-level bar on the interface: how full the current level is, the current level's number on one
// side and the next level's on the other, each with its level's picture. It keeps its own count of the
// experience shown and reports when a fill runs past the top, with what is left over.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
}
namespace Engine::UI {
class Image;
class Slider;
class Text;
}  // namespace Engine::UI
namespace OrvaneGame::InGame {
class SpinnerSpriteCatalog;
}

namespace Game::Scripts::InGame::HandLevelSystem {

class HandLevelXpManager;

class HandLevelXpSlider final : public Engine::Component {
public:
    // fillSlider, topLevelTextField, bottomLevelTextField, sliderFillImage, beforeImage, afterImage,
    // handLevelImageCatalog
    static void Fields(Engine::FieldVisitor& v);

    // Shows the pictures of the saved hand level.
    void Awake() override;

    // Follows `manager`: its level changes re-picture the slider.
    void Bind(HandLevelXpManager& manager);

    void SetSlider(float maxXp, float currentXp, int bottomLevel, int topLevel);
    // Shows `xp` of the current level's maximum.
    void SetSlider(float xp);
    // Adds `xp` (negative takes away, never below 0). Past the top, the rest is kept and OnSliderFilled
    // raised with it; exactly full is not yet past the top.
    void FillSlider(float xp, bool fromLevel);
    // The pictures: this level's before the bar, the next level's after it (and the fill in its colour).
    void ChangeColor(int level);
    static float FillSliderCalculation(float currentXp, float maxXp);

    float MaxXp() const { return _maxXp; }
    float CurrentXp() const { return _currentXp; }
    int TopLevel() const { return _topLevel; }
    int BottomLevel() const { return _bottomLevel; }

    // The experience left over, and whether it came from the level (pick-ups) rather than an upgrade.
    Engine::EventList<float, bool> OnSliderFilled;

    Engine::Ref<Engine::UI::Slider> fillSlider;
    Engine::Ref<Engine::UI::Text> topLevelTextField;
    Engine::Ref<Engine::UI::Text> bottomLevelTextField;
    Engine::Ref<Engine::UI::Image> sliderFillImage;
    Engine::Ref<Engine::UI::Image> beforeImage;
    Engine::Ref<Engine::UI::Image> afterImage;
    std::shared_ptr<OrvaneGame::InGame::SpinnerSpriteCatalog> handLevelImageCatalog;

private:
    void ShowFraction(float fraction);

    int _topLevel = 2;
    int _bottomLevel = 1;
    float _maxXp = 0.0f;
    float _currentXp = 0.0f;
    Engine::Ref<HandLevelXpManager> _handLevelXpManager;
    Engine::Connection _levelConnection;
};

}  // namespace Game::Scripts::InGame::HandLevelSystem
