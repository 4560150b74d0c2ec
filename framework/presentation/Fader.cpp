#include "framework/presentation/Fader.hpp"

#include <stdexcept>

#include "engine/content/Fields.hpp"
#include "engine/core/Math.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tweens.hpp"

namespace OrvaneCore::Managers {

ORVANE_REGISTER_COMPONENT(Fader)

void Fader::Fields(Engine::FieldVisitor& v) {
    v.Field("fadeInDuration", &Fader::fadeInDuration);
    v.Field("waitDuration", &Fader::waitDuration);
    v.Field("fadeOutDuration", &Fader::fadeOutDuration);
}

void Fader::Awake() {
    _fadeImg.Reset(GetComponent<Engine::UI::Image>());
    _canvasGroup.Reset(GetComponent<Engine::UI::CanvasGroup>());
    if (!_fadeImg) throw std::runtime_error("FadeImg not found! From Fader!");
    if (!_canvasGroup) throw std::runtime_error("CanvasGroup not found! From Fader!");
    SetAlpha(0.0f);
}

float Fader::Alpha() const { return _canvasGroup ? _canvasGroup->alpha : 0.0f; }

void Fader::SetAlpha(float a) {
    if (auto* group = _canvasGroup.Get()) group->alpha = a;
}

float Fader::Curve(float from, float to, float duration, float t) {
    float u = duration > 0.0f ? Engine::Math::Clamp01(t / duration) : 1.0f;
    return from + (to - from) * (u * u * (3.0f - 2.0f * u));
}

void Fader::FinishFade(bool covering) {
    SetAlpha(covering ? 1.0f : 0.0f);
    if (!covering)
        if (auto* img = _fadeImg.Get()) img->SetEnabled(false);
    _isFading = false;
}

void Fader::Fade() {
    if (_isFading || !_fadeImg || !_canvasGroup) return;
    _isFadeIn = !_isFadeIn;
    _fadeImg->SetEnabled(true);
    if (_fadeTween.IsActive()) _fadeTween.Kill(true);

    const bool covering = _isFadeIn;
    const float from = Alpha();
    const float to = covering ? 1.0f : 0.0f;
    const float duration = covering ? fadeInDuration : fadeOutDuration;
    _isFading = true;
    Engine::Ref<Fader> self(this);
    _fadeTween = Engine::Tweens::Get()
                     .Value(0.0f, duration, duration,
                            [self, from, to, duration](float t) {
                                if (auto* f = self.Get()) f->SetAlpha(Curve(from, to, duration, t));
                            })
                     .SetEase(Engine::Ease::Linear)
                     .SetLink(*this)
                     .OnComplete([self, covering] {
                         if (auto* f = self.Get()) f->FinishFade(covering);
                     })
                     // Killed before its end (every tween dies at a level load): land on the end state, so
                     // the fader is never left busy with the screen half covered.
                     .OnKill([self, covering] {
                         if (auto* f = self.Get(); f && f->_isFading) f->FinishFade(covering);
                     });
}

void Fader::FadeInOut() {
    // One cover-hold-uncover at a time: a second one during the hold would fight the first for the alpha.
    if (_isFading || _inOutRunning) return;
    _inOutRunning = true;
    StartRoutine(FadeInOutRoutine());
}

Engine::Routine Fader::FadeHalf(float to, float duration) {
    _isFading = true;
    const float from = Alpha();
    float t = 0.0f;
    while (t < duration) {
        t += Engine::Time::DeltaTime();
        SetAlpha(Curve(from, to, duration, t));
        co_await Engine::NextFrame{};
    }
    SetAlpha(to);
    _isFading = false;
}

Engine::Routine Fader::FadeInOutRoutine() {
    if (auto* img = _fadeImg.Get()) img->SetEnabled(true);
    co_await FadeHalf(1.0f, fadeInDuration);
    co_await Engine::WaitForSeconds{waitDuration};
    co_await FadeHalf(0.0f, fadeOutDuration);
    EndFadeInOut();
}

void Fader::EndFadeInOut() {
    SetAlpha(0.0f);
    if (auto* img = _fadeImg.Get()) img->SetEnabled(false);
    _isFading = false;
    _inOutRunning = false;
}

void Fader::OnDisable() {
    // The tween's kill hook lands its fade on its end state. The in-out routine has already been stopped
    // by now; it ends as it would have, clear, so no half-dark cover is left catching taps and later fades
    // are not refused as if one still ran.
    if (_fadeTween.IsActive()) _fadeTween.Kill(false);
    if (_inOutRunning) EndFadeInOut();
}

}  // namespace OrvaneCore::Managers
