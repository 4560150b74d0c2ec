/*
 * Ties the rewarded state of an UpgradeButton to a badge and an advert request. Awake subscribes
 * to the button's two rewarded events and to the watch click, then sets the badge from the
 * button's present state. A click runs Watch, and a completed advert ends in UpgradeWithRewarded
 * on the button.
 */
#include "game/upgrades/RewardedUpgradeOffer.hpp"

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"
#include "framework/analytics/PublisherEvents.hpp"
#include "game/upgrades/UpgradeButton.hpp"

namespace OrvaneGame::InGame::UpgradeSystem {

ORVANE_REGISTER_COMPONENT(RewardedUpgradeOffer)

void RewardedUpgradeOffer::Fields(Engine::FieldVisitor& v) {
    v.Field("upgradeButton", &RewardedUpgradeOffer::upgradeButton);
    v.Field("badge", &RewardedUpgradeOffer::badge);
    v.Field("watchButton", &RewardedUpgradeOffer::watchButton);
}

void RewardedUpgradeOffer::OnValidate(Engine::LoadContext& ctx) {
    if (badge.IsEmpty()) ctx.Error("badge is not set: the offer could not be seen");
    if (watchButton.IsEmpty()) ctx.Error("watchButton is not set: the offer could not be taken");
}

void RewardedUpgradeOffer::Awake() {
    if (!upgradeButton) upgradeButton.Reset(GetComponent<UpgradeButton>());
    auto* button = upgradeButton.Get();
    if (button) {
        _connections += button->rewardedEnabledEvent.Add([this] { Show(true); });
        _connections += button->rewardedDisabledEvent.Add([this] { Show(false); });
    }
    if (auto* watch = watchButton.Get()) _connections += watch->onClick.Add([this] { Watch(); });
    // The button may have set its state before this listened.
    Show(button && button->IsRewardedButton());
}

void RewardedUpgradeOffer::OnDestroy() { _connections.DisconnectAll(); }

void RewardedUpgradeOffer::Show(bool offered) {
    if (auto* b = badge.Get()) b->SetActive(offered);
}

bool RewardedUpgradeOffer::Watch() {
    auto* button = upgradeButton.Get();
    if (_waiting || !button || !button->IsRewardedButton()) return false;
    // Set before the request, so that a result delivered at once clears it instead of being
    // overwritten by it.
    _waiting = true;
    Engine::Ref<RewardedUpgradeOffer> self(this);
    OrvaneCore::Analytics::PublisherEvents::ShowRewarded(button->OfferName(), [self](Engine::RewardedResult result) {
        // The offer may be gone by the time the advert ends (a level load, the game quitting).
        auto* offer = self.Get();
        if (!offer) return;
        // Cleared for every result, so an advert that was not completed can be asked for again.
        offer->_waiting = false;
        if (result != Engine::RewardedResult::Completed) return;
        // The offer state is not tested again: a completed advert counts even if the button became
        // affordable meanwhile.
        if (auto* b = offer->upgradeButton.Get()) b->UpgradeWithRewarded();
    });
    return true;
}

}  // namespace OrvaneGame::InGame::UpgradeSystem
