// The full-screen cover used around level changes: Fade() toggles between clear and covered with an
// ease-in-out alpha curve.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::Managers {

class Fader : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);

    // Throws std::runtime_error("FadeImg not found! From Fader!") / ("CanvasGroup not found! From Fader!").
    void Awake() override;
    void OnDisable() override;

    // Covers a clear screen or uncovers a covered one; ignored while a fade runs.
    void Fade();
    void FadeInOut();

    float FadeInDuration() const { return fadeInDuration; }
    float WaitDuration() const { return waitDuration; }
    float FadeOutDuration() const { return fadeOutDuration; }
    bool IsFadeIn() const { return _isFadeIn; }
    bool IsFading() const { return _isFading; }
    float Alpha() const;

    float fadeInDuration = 0.5f;
    float waitDuration = 0.0f;
    float fadeOutDuration = 0.5f;

private:
    // Ease-in-out with zero slope at both ends, from `from` at 0 to `to` at `duration`.
    static float Curve(float from, float to, float duration, float t);
    void SetAlpha(float a);
    void FinishFade(bool covering);
    Engine::Routine FadeInOutRoutine();
    Engine::Routine FadeHalf(float to, float duration);
    void EndFadeInOut();

    Engine::Ref<Engine::UI::Image> _fadeImg;
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
    bool _isFadeIn = false;
    bool _isFading = false;
    bool _inOutRunning = false;   // a FadeInOut routine is under way, holding included
    Engine::Tween _fadeTween;
};

}  // namespace OrvaneCore::Managers
