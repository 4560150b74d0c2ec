/*
 * Plays a timed panel as a rewarded advert and reports the result through a callback. OnEnable
 * offers Present to the publisher service; Present stores the callback, Update counts the time,
 * and a click after closeDelay ends in Finish. The stored callback doubles as the state: while it
 * is set, an advert is showing.
 */
#include "framework/presentation/ui/RewardedAdScreen.hpp"

#include <cmath>

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "framework/helpers/NumberText.hpp"

namespace OrvaneCore::Managers {

ORVANE_REGISTER_COMPONENT(RewardedAdScreen)

void RewardedAdScreen::Fields(Engine::FieldVisitor& v) {
    v.Field("panel", &RewardedAdScreen::panel);
    v.Field("closeButton", &RewardedAdScreen::closeButton);
    v.Field("closeLabel", &RewardedAdScreen::closeLabel);
    v.Field("offerText", &RewardedAdScreen::offerText);
    v.Field("closeDelay", &RewardedAdScreen::closeDelay);
    v.Field("closeText", &RewardedAdScreen::closeText);
}

void RewardedAdScreen::OnValidate(Engine::LoadContext& ctx) {
    if (panel.IsEmpty()) ctx.Error("panel is not set: an advert needs something to show on");
    if (closeButton.IsEmpty()) ctx.Error("closeButton is not set: an advert could never be closed");
    // Written as a negated range so that NaN, which fails every comparison, is rejected too.
    if (!(closeDelay >= 0.0f && closeDelay <= 60.0f)) ctx.Error("closeDelay must be between 0 and 60 seconds");
}

void RewardedAdScreen::OnEnable() {
    if (auto* p = panel.Get()) p->SetActive(false);
    if (auto* b = closeButton.Get()) _closeClick = b->onClick.Add([this] {
        if (Showing() && _elapsed >= closeDelay) Finish(Engine::RewardedResult::Completed);
    });
    _registration = Engine::PublisherService::SetRewardedScreen(
        [this](std::string_view placement, Engine::RewardedDone onDone) { return Present(std::string(placement), std::move(onDone)); });
}

void RewardedAdScreen::OnDisable() {
    // Withdrawn before Finish, so the callback cannot be given this screen again through the
    // service.
    _registration.Disconnect();
    _closeClick.Disconnect();
    if (Showing()) Finish(Engine::RewardedResult::Skipped);
}

bool RewardedAdScreen::Present(const std::string& placement, Engine::RewardedDone onDone) {
    // An empty callback is refused because Showing would stay false and the panel could not be
    // closed.
    if (Showing() || !onDone) return false;
    auto* p = panel.Get();
    if (!p) return false;
    _onDone = std::move(onDone);
    _elapsed = 0.0f;
    if (auto* t = offerText.Get()) t->text = placement;
    p->SetActive(true);
    // Sets the button and label at once, so the last advert's closable state does not linger until
    // Update.
    ShowCountdown();
    return true;
}

void RewardedAdScreen::Update() {
    if (!Showing()) return;
    _elapsed += Engine::Time::UnscaledDeltaTime();
    ShowCountdown();
}

void RewardedAdScreen::ShowCountdown() {
    const bool closable = _elapsed >= closeDelay;
    if (auto* b = closeButton.Get()) b->interactable = closable;
    // Rounds up: with a delay of 2 and 0.5 seconds gone, 1.5 shows as 2. The number never reaches
    // 0, as closeText takes over then.
    if (auto* label = closeLabel.Get())
        label->text = closable ? closeText : Helpers::ToDisplayText(static_cast<int>(std::ceil(closeDelay - _elapsed)));
}

void RewardedAdScreen::Finish(Engine::RewardedResult result) {
    if (auto* p = panel.Get()) p->SetActive(false);
    // Taken first: the reward may start another advert.
    Engine::RewardedDone done = std::move(_onDone);
    // Cleared explicitly, since a moved-from callable need not be empty and Showing depends on it.
    _onDone = nullptr;
    done(result);
}

}  // namespace OrvaneCore::Managers
