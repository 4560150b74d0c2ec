/*
 * Shows the hand-level experience as a bar and finds the moment a level is full. The manager sets
 * the maximum, the count and the two level numbers through the four-argument SetSlider, then sends
 * each change to FillSlider. A fill past the maximum raises OnSliderFilled, and the manager
 * answers by calling SetSlider again from inside that raise. Pictures follow a separate path:
 * ChangeColor runs once from the save in Awake and afterwards on the manager's level event.
 */
#include "game/doors/HandLevelXpSlider.hpp"

#include "engine/content/Registration.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "framework/helpers/Mathc.hpp"
#include "framework/helpers/NumberText.hpp"
#include "game/doors/HandLevelXpManager.hpp"
#include "game/doors/SpinnerSpriteCatalog.hpp"
#include "game/flow/GameManager.hpp"

namespace Game::Scripts::InGame::HandLevelSystem {

using OrvaneCore::Managers::Singleton;

ORVANE_REGISTER_COMPONENT(HandLevelXpSlider)

void HandLevelXpSlider::Fields(Engine::FieldVisitor& v) {
    v.Field("fillSlider", &HandLevelXpSlider::fillSlider);
    v.Field("topLevelTextField", &HandLevelXpSlider::topLevelTextField);
    v.Field("bottomLevelTextField", &HandLevelXpSlider::bottomLevelTextField);
    v.Field("sliderFillImage", &HandLevelXpSlider::sliderFillImage);
    v.Field("beforeImage", &HandLevelXpSlider::beforeImage);
    v.Field("afterImage", &HandLevelXpSlider::afterImage);
    v.Field("handLevelImageCatalog", &HandLevelXpSlider::handLevelImageCatalog);
}

// The manager does not announce the level it starts with, so the first pictures are taken from the
// save here; without a GameManager they are those of level 1.
void HandLevelXpSlider::Awake() {
    auto gm = Singleton::Get<OrvaneGame::Managers::GameManager>();
    ChangeColor(gm ? gm->CoreSaveData().HandStartLevelIndex : 1);
}

void HandLevelXpSlider::Bind(HandLevelXpManager& manager) {
    _handLevelXpManager.Reset(&manager);
    _levelConnection = manager.OnHandLevelChanged.Add([self = Engine::Ref<HandLevelXpSlider>(this)](int level) {
        if (HandLevelXpSlider* s = self.Get()) s->ChangeColor(level);
    });
}

float HandLevelXpSlider::FillSliderCalculation(float currentXp, float maxXp) {
    // With 3 of 12 experience the bar stands at 0.25.
    return static_cast<float>(OrvaneCore::Helpers::Mathc::ClampedMap(currentXp, 0.0, maxXp, 0.0, 1.0));
}

void HandLevelXpSlider::ShowFraction(float fraction) {
    if (Engine::UI::Slider* s = fillSlider.Get()) s->SetValueWithoutNotify(fraction);
}

void HandLevelXpSlider::SetSlider(float maxXp, float currentXp, int bottomLevel, int topLevel) {
    _maxXp = maxXp;
    // Overwrites the running count with the manager's, which is how the leftover of a level-up
    // becomes the start of the next bar.
    _currentXp = currentXp;
    _bottomLevel = bottomLevel;
    _topLevel = topLevel;
    if (Engine::UI::Text* t = topLevelTextField.Get()) t->text = OrvaneCore::Helpers::ToDisplayText(topLevel);
    if (Engine::UI::Text* t = bottomLevelTextField.Get()) t->text = OrvaneCore::Helpers::ToDisplayText(bottomLevel);
    SetSlider(currentXp);
}

void HandLevelXpSlider::SetSlider(float xp) { ShowFraction(FillSliderCalculation(xp, _maxXp)); }

void HandLevelXpSlider::FillSlider(float xp, bool fromLevel) {
    _currentXp += xp;
    // With a maximum of 10 and 8 held, adding 5 makes 13, so 3 is left over and raised. Adding 2
    // gives exactly 10: the bar looks full, and the level rises only with the next gain.
    if (_currentXp > _maxXp) {
        _currentXp -= _maxXp;
        ShowFraction(1.0f);
        // The listener sets the slider up for the next level, so nothing here follows the raise.
        OnSliderFilled.Raise(_currentXp, fromLevel);
        return;
    }
    if (_currentXp < 0.0f) _currentXp = 0.0f;
    SetSlider(_currentXp);
}

void HandLevelXpSlider::ChangeColor(int level) {
    if (!handLevelImageCatalog) return;
    const Engine::UI::Sprite* before = handLevelImageCatalog->GetSprite(level);
    const Engine::UI::Sprite* after = handLevelImageCatalog->GetSprite(level + 1);
    // Each image is guarded by itself, so a missing picture or field leaves that one unchanged and
    // the others still update.
    if (Engine::UI::Image* image = beforeImage.Get(); image && before) before->ApplyTo(*image);
    if (Engine::UI::Image* image = afterImage.Get(); image && after) after->ApplyTo(*image);
    if (Engine::UI::Image* fill = sliderFillImage.Get(); fill && after) fill->color = after->color;
}

}  // namespace Game::Scripts::InGame::HandLevelSystem
