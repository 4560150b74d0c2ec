/*
 * Steps a text label through a list of strings on a timer; Start picks the list and Update writes
 * one entry per step, wrapping at the end.
 */
#include "framework/presentation/loading/LoadingScreenAnimation.hpp"

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"

namespace OrvaneCore::LoadingScreenSystems {

ORVANE_REGISTER_COMPONENT(LoadingScreenAnimation)

void LoadingScreenAnimation::Fields(Engine::FieldVisitor& v) {
    v.Field("loadingText", &LoadingScreenAnimation::loadingText);
    v.Field("stringPatternList", &LoadingScreenAnimation::stringPatternList);
    v.Field("texts", &LoadingScreenAnimation::texts);
}

void LoadingScreenAnimation::Start() {
    if (!stringPatternList.empty()) texts = stringPatternList;
}

void LoadingScreenAnimation::Update() {
    _timer += Engine::Time::DeltaTime();
    if (_timer < kStepSeconds) return;
    // The overshoot is dropped, so a frame of one second gives a single step, not three.
    _timer = 0.0f;
    // No patterns: the label keeps its plain text.
    if (texts.empty()) return;
    // With a single pattern the initial index 1 is already past the end and becomes 0.
    if (_textIndex >= texts.size()) _textIndex = 0;
    if (auto* label = loadingText.Get()) label->text = texts[_textIndex];
    _textIndex = (_textIndex + 1) % texts.size();
}

}  // namespace OrvaneCore::LoadingScreenSystems
