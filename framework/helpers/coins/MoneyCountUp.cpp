/*
 * Plays the money roll each time the component is enabled. OnEnable reads both scores once, shows
 * the starting amount and starts a tween whose updates go through Show, which also records the
 * amount that the next update compares against to decide on a tick. OnDisable stops the tween, and
 * a later enable starts again from fresh values.
 */
#include "framework/helpers/coins/MoneyCountUp.hpp"

#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Text.hpp"
#include "framework/core/FloatVariable.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/presentation/audio/AudioManager.hpp"
#include "framework/presentation/audio/SfxData.hpp"

namespace OrvaneCore::Essential {

ORVANE_REGISTER_COMPONENT(MoneyCountUp)

void MoneyCountUp::Fields(Engine::FieldVisitor& v) {
    v.Field("label", &MoneyCountUp::label);
    v.Field("gameScore", &MoneyCountUp::gameScore);
    v.Field("levelScore", &MoneyCountUp::levelScore);
    v.Field("duration", &MoneyCountUp::duration);
    v.Field("tickInterval", &MoneyCountUp::tickInterval);
    v.Field("tickSfx", &MoneyCountUp::tickSfx);
}

void MoneyCountUp::OnValidate(Engine::LoadContext& ctx) {
    if (!gameScore) ctx.Error("gameScore is not set: the counter has no total to show");
    // Comparisons with NaN are false, so the range test alone would let NaN through; isfinite
    // catches it. A duration of 0 is allowed and shows the total at once.
    if (!std::isfinite(duration) || duration < 0.0f) ctx.Error("duration must be a number of seconds, 0 or more");
    if (!std::isfinite(tickInterval) || tickInterval <= 0.0f) ctx.Error("tickInterval must be above 0 seconds");
}

void MoneyCountUp::OnEnable() {
    _roll.Kill();
    const float total = gameScore ? gameScore->Value() : 0.0f;
    const float earned = levelScore ? levelScore->Value() : 0.0f;
    // Nothing earned (or a total that cannot hold it): the total, at once and without a sound.
    if (!(earned > 0.0f) || !std::isfinite(total) || duration <= 0.0f) {
        Show(total, true);
        return;
    }
    // A total of 500 with 120 earned rolls from 380 to 500.
    const float from = total - earned;
    Show(from, false);
    // Starting one interval in the past lets the first change of the whole amount tick even at
    // elapsed time 0, since 0 - (-0.06) already reaches 0.06.
    _lastTick = -tickInterval;
    // The ticks climb from the bottom of the rising-pitch channel each time.
    if (auto audio = Managers::Singleton::Get<Managers::AudioManager>()) audio->ResetPitch();
    Engine::Ref<MoneyCountUp> self(this);
    _roll = Engine::Tweens::Get()
                .Value(from, total, duration,
                       [self](float v) {
                           MoneyCountUp* me = self.Get();
                           if (!me) return;
                           // Has to be read before Show overwrites _shown with the new amount.
                           const float before = std::floor(me->_shown);
                           me->Show(v, false);
                           const float at = me->_roll.Elapsed();
                           // A tick needs a new whole number and enough time since the last one. A
                           // fast roll is therefore held to one tick per interval, and a slow one
                           // stays silent while the visible number stands still.
                           if (std::floor(v) != before && at - me->_lastTick >= me->tickInterval) {
                               me->_lastTick = at;
                               if (me->tickSfx) me->tickSfx->PlaySfx();
                           }
                       })
                .SetEase(Engine::Ease::OutCubic)
                .SetUpdate(true)
                .SetLink(gameObject())
                .OnComplete([self, total] {
                    if (MoneyCountUp* me = self.Get()) me->Show(total, true);
                });
}

void MoneyCountUp::OnDisable() { _roll.Kill(); }

// While rolling the label shows whole amounts; the end shows the total as every money text does.
void MoneyCountUp::Show(float amount, bool exact) {
    // The unrounded amount is stored; the roll rounds it down itself when comparing, so 380.2 to
    // 380.9 counts as no change.
    _shown = amount;
    if (Engine::UI::Text* t = label.Get()) t->text = Helpers::ToDisplayText(exact ? amount : std::floor(amount));
}

}  // namespace OrvaneCore::Essential
