/*
 * Sells levels of one upgrade and keeps the menu button in step with the player's money.
 * SetUpgrade finds the manager's copy by name, and Data looks it up again on each use.
 * CheckHaveMoneySetButtonStatus is the one place that picks between buyable, maxed, rewarded and
 * disabled; it runs on waking, on enabling, on score changes and after purchases. Paid purchases
 * go through Pay, which takes and saves the money before progress is granted. Partial purchases
 * add to counters in the preferences, which CheckPartialToggles turns into partial levels, a fill
 * ratio and at most one upgrade level.
 */
#include "game/upgrades/UpgradeButton.hpp"

#include <algorithm>
#include <limits>

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"
#include "engine/services/Prefs.hpp"
#include "framework/core/ReactiveMessageHelper.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/presentation/audio/AudioManager.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "game/upgrades/UpgradeData.hpp"
#include "game/upgrades/UpgradeManager.hpp"
#include "game/upgrades/UpgradeStatic.hpp"

namespace OrvaneGame::InGame::UpgradeSystem {

using OrvaneCore::Managers::Singleton;

ORVANE_REGISTER_COMPONENT(UpgradeButton)

UpgradeButton::PartialButtonUpgradedREvent::PartialButtonUpgradedREvent(float ratio) : Ratio(ratio) {
    // Creating the event already stores the ratio in UpgradeStatic, so an instance should be made
    // only when its ratio is really the current one.
    UpgradeStatic::PartialUpgradeButtonRatio = ratio;
}

void UpgradeButton::Fields(Engine::FieldVisitor& v) {
    v.Field("defaultUpgradeData", &UpgradeButton::defaultUpgradeData);
    v.Field("upgradeLevelPrefix", &UpgradeButton::upgradeLevelPrefix);
    v.Field("upgradeLevelSuffix", &UpgradeButton::upgradeLevelSuffix);
    v.Field("offerName", &UpgradeButton::offerName);
    v.Field("upgradeCostPrefix", &UpgradeButton::upgradeCostPrefix);
    v.Field("upgradeCostSuffix", &UpgradeButton::upgradeCostSuffix);
    v.Field("upgradeLevelText", &UpgradeButton::upgradeLevelText);
    v.Field("upgradeCostText", &UpgradeButton::upgradeCostText);
    v.Field("titleText", &UpgradeButton::titleText);
    v.Field("descriptionText", &UpgradeButton::descriptionText);
    v.Field("iconImage", &UpgradeButton::iconImage);
    v.Field("upgradeButton", &UpgradeButton::upgradeButton);
    v.Field("disableObjectList", &UpgradeButton::disableObjectList);
    v.Field("enableRewarded", &UpgradeButton::enableRewarded);
    v.Field("isPartial", &UpgradeButton::isPartial);
    v.Field("requiredToggleCountToUnlockList", &UpgradeButton::requiredToggleCountToUnlockList);
    v.Field("partialFillImage", &UpgradeButton::partialFillImage);
    v.Field("partialPurchaseSfx", &UpgradeButton::partialPurchaseSfx);
}

void UpgradeButton::OnValidate(Engine::LoadContext& ctx) {
    if (!defaultUpgradeData) ctx.Error("defaultUpgradeData is not set: the button would sell nothing");
    if (upgradeLevelText.IsEmpty()) ctx.Error("upgradeLevelText is not set");
    if (upgradeCostText.IsEmpty()) ctx.Error("upgradeCostText is not set");
    if (upgradeButton.IsEmpty()) ctx.Error("upgradeButton is not set: the button could not be pressed");
    if (isPartial && requiredToggleCountToUnlockList.empty())
        ctx.Error("requiredToggleCountToUnlockList is empty: a partial button needs a toggle count per level");
    auto list = ctx.Enter("requiredToggleCountToUnlockList");
    for (size_t i = 0; i < requiredToggleCountToUnlockList.size(); ++i) {
        auto at = ctx.Enter(i);
        if (requiredToggleCountToUnlockList[i] < 1) ctx.Error("a partial level needs at least 1 toggle");
    }
}

std::string UpgradeButton::PartialLevelKey() const { return "Partial_Level_" + _upgradeName; }
std::string UpgradeButton::PartialToggleKey() const { return "Partial_Toggle_" + _upgradeName; }

// Gives nullptr until SetUpgrade has stored a name, so callers have to test the result.
UpgradeData* UpgradeButton::Data() const {
    if (_upgradeName.empty()) return nullptr;
    auto* manager = _manager.Get();
    return manager ? manager->GetUpgradeData(_upgradeName) : nullptr;
}

void UpgradeButton::Awake() {
    // True means failure here; returning early leaves both the click and the score unsubscribed.
    if (SetUpgrade()) return;   // nothing to sell: the button stays as authored and does nothing
    if (auto* b = upgradeButton.Get()) _click = b->onClick.Add([this] { OnUpgradeButtonClicked(); });
    if (auto score = Singleton::Get<Managers::ScoreManager>(); score && score->GameScore())
        _scoreChanged = score->GameScore()->OnValueChanged.Add([this] { GameScoreOnValueChanged(); });
    // The subscription only reports later changes, so the state for the score already held is set
    // here.
    CheckHaveMoneySetButtonStatus();
}

void UpgradeButton::OnEnable() {
    if (Data()) CheckHaveMoneySetButtonStatus();
}

// Restores the fill bar from the stored counter and publishes its ratio. With no callback passed,
// this call cannot gain an upgrade level.
void UpgradeButton::Start() { CheckPartialToggles(nullptr); }

bool UpgradeButton::SetUpgrade() {
    if (!_manager) _manager = Singleton::Get<UpgradeManager>();
    auto* manager = _manager.Get();
    if (!manager || !defaultUpgradeData) return true;
    // The authored asset only supplies the name; texts, icon, level and price come from the
    // manager's copy.
    const UpgradeData* data = manager->GetUpgradeData(defaultUpgradeData->UpgradeName());
    if (!data) return true;
    // Stored once and then kept, since Data and both preference keys are built on it.
    if (_upgradeName.empty()) _upgradeName = data->UpgradeName();
    if (auto* t = titleText.Get()) t->text = data->Title();
    if (auto* t = descriptionText.Get()) t->text = data->Description();
    if (auto* i = iconImage.Get()) i->sprite = data->Icon();
    WriteUpgradeLevel();
    WriteUpgradeCost();
    return false;
}

void UpgradeButton::WriteUpgradeLevel() {
    const UpgradeData* data = Data();
    auto* label = upgradeLevelText.Get();
    if (!data || !label) return;
    using OrvaneCore::Helpers::ToDisplayText;
    const int level = data->UpgradeLevel();
    // A partial button shows the level its toggles are working towards.
    const std::string next = !Maxed(*data) ? ToDisplayText(isPartial ? level + 2 : level + 1) : "MAX";
    label->text = upgradeLevelPrefix + (isPartial ? "\n" : "") + next + upgradeLevelSuffix;
}

void UpgradeButton::WriteUpgradeCost() {
    const UpgradeData* data = Data();
    auto* label = upgradeCostText.Get();
    if (!data || !label) return;
    const float price = data->Cost();
    if (price == 0.0f) label->text = "FREE";
    else if (Maxed(*data)) label->text = "MAX";
    else label->text = upgradeCostPrefix + OrvaneCore::Helpers::ToDisplayText(price) + upgradeCostSuffix;
}

bool UpgradeButton::Maxed(const UpgradeData& data) const { return data.UpgradeLevel() >= data.MaxLevel(); }

bool UpgradeButton::CanBuy(const UpgradeData& data, float price) const {
    auto score = Singleton::Get<Managers::ScoreManager>();
    // Without anything that keeps the money, nothing can be paid for.
    if (!score || !score->GameScore()) return false;
    // Holding exactly the price is enough: 50 buys a level that costs 50.
    return score->GameScore()->Value() >= price && !Maxed(data);
}

// The order of the branches matters. CanBuy fails both for too little money and for a finished
// upgrade, so Maxed is tested next; otherwise a finished upgrade would be offered for an advert.
// With 50 held, a price of 80 and level 2 of 5, the button turns rewarded if enableRewarded is set
// and is disabled if not.
void UpgradeButton::CheckHaveMoneySetButtonStatus() {
    auto score = Singleton::Get<Managers::ScoreManager>();
    if (!score || !score->GameScore()) return;
    // A button that found no upgrade earlier gets another try here before it gives up.
    if (!Data() && SetUpgrade()) return;
    const UpgradeData& data = *Data();
    if (CanBuy(data, data.Cost())) {
        // Raised on every refresh with enough money, not just on a change, and before the flag is
        // cleared. Listeners must accept repeats and should rely on which event came rather than
        // on IsRewardedButton.
        rewardedDisabledEvent.Raise();
        _isRewardedButton = false;
        EnableButton();
    } else if (Maxed(data)) {
        if (_isRewardedButton) rewardedDisabledEvent.Raise();
        _isRewardedButton = false;
        DisableButton();
    } else if (enableRewarded) {
        // The rewarded offer takes over; from now on a tap on the button itself buys nothing.
        _isRewardedButton = true;
        rewardedEnabledEvent.Raise();
    } else {
        DisableButton();
    }
}

void UpgradeButton::EnableButton() {
    if (auto* b = upgradeButton.Get()) {
        b->SetEnabled(true);
        b->interactable = true;
    }
    for (const auto& overlay : disableObjectList)
        if (auto* o = overlay.Get()) o->SetActive(false);
}

void UpgradeButton::DisableButton() {
    if (auto* b = upgradeButton.Get()) b->interactable = false;
    for (const auto& overlay : disableObjectList)
        if (auto* o = overlay.Get()) o->SetActive(true);
}

void UpgradeButton::OnUpgradeButtonClicked() {
    // In the rewarded state the level is gained through UpgradeWithRewarded, so a tap here must
    // not reach Pay.
    if (_isRewardedButton) return;
    if (isPartial) UpgradePartial();
    else Upgrade();
}

UpgradeData* UpgradeButton::Pay(float& price) {
    UpgradeData* data = Data();
    if (!data) return nullptr;
    // Written before the check and handed back to the caller, so that a refund returns the same
    // amount that was taken.
    price = data->Cost();
    // The state may have changed since the button was last set (a tap in the same frame as a price change).
    if (!CanBuy(*data, price)) {
        // The tap came from a button that looked buyable, so its look is brought up to date as
        // well.
        CheckHaveMoneySetButtonStatus();
        return nullptr;
    }
    // The money goes, and is on disk, before the level: gaining a level writes the upgrade file at once, so
    // a crash in between may cost the price but can never keep the level with the money refunded.
    TakeMoney(price);
    SaveMoney();
    return data;
}

void UpgradeButton::Upgrade() {
    float price = 0.0f;
    UpgradeData* data = Pay(price);
    if (!data) return;
    // UpgradeData::Upgrade returns nothing and does nothing at the maximum level, so comparing
    // levels is the only way to tell whether one was gained.
    const int before = data->UpgradeLevel();
    data->Upgrade(false);
    if (data->UpgradeLevel() > before) {
        SavePurchase();
    } else if (auto score = Singleton::Get<Managers::ScoreManager>()) {
        score->IncreaseScore(price);   // no level was gained after all
        SaveMoney();
    }
    RefreshAfterPurchase();
}

void UpgradeButton::UpgradeWithRewarded() {
    UpgradeData* data = Data();
    if (!data) return;
    // Passing true records the level as rewarded, which keeps it out of the paid steps that
    // GetTotalCost adds up.
    data->Upgrade(true);
    SavePurchase();
    RefreshAfterPurchase();
}

// One purchase adds one toggle. The counters are raised first, because CheckPartialToggles reads
// the stored count to decide whether a partial level is complete.
void UpgradeButton::UpgradePartial() {
    float price = 0.0f;
    if (!Pay(price)) return;
    IncreasePartialToggleCount(1);
    // Unlike the count above, this total is not reduced when a partial level completes. It has to
    // be raised before the price is synced below.
    IncreasePartialToggleCountTotal(1);
    if (partialPurchaseSfx) partialPurchaseSfx->PlaySfx();
    CheckPartialToggles([this] {
        if (auto audio = Singleton::Get<OrvaneCore::Managers::AudioManager>()) audio->ResetPitch();
        if (UpgradeData* d = Data()) d->Upgrade(false);
    });
    // Upgrade syncs the price itself, but only when a level is gained. A purchase that merely
    // fills the bar needs this call, since a partial upgrade is priced by its purchases.
    if (UpgradeData* d = Data()) d->SyncCurrentCost();
    SavePurchase();
    RefreshAfterPurchase();
}

void UpgradeButton::TakeMoney(float price) {
    if (auto score = Singleton::Get<Managers::ScoreManager>()) score->DecreaseScore(price);
}

void UpgradeButton::SaveMoney() {
    if (auto gm = Singleton::Get<Managers::GameManager>()) {
        gm->CalculateScoreForSave();
        gm->SaveCore();
    }
}

void UpgradeButton::SavePurchase() {
    SaveMoney();
    if (auto gm = Singleton::Get<Managers::GameManager>()) gm->SaveUpgrade();
    // The partial counters live in the preferences rather than in the upgrade file, so paid
    // toggles need this separate write.
    if (isPartial) Engine::Prefs::Save();
}

void UpgradeButton::RefreshAfterPurchase() {
    WriteUpgradeCost();
    WriteUpgradeLevel();
    CheckHaveMoneySetButtonStatus();
}

// Turns stored toggles into partial levels. With the list 2, 3 and 7 toggles at partial level 0,
// the first pass spends 2 and reaches level 1. The last entry now applies, so 5 / 3 gives one more
// level and leaves 2. The bar then shows 2 of 3, about 0.67.
void UpgradeButton::CheckPartialToggles(const std::function<void()>& onLevelUpEvent) {
    if (!isPartial || _upgradeName.empty()) return;
    // A negative count can only come from an edited preference file; it counts from nothing.
    if (GetPartialLevel() < 0) Engine::Prefs::SetInt(PartialLevelKey(), 0);
    int have = GetPartialToggleCount();
    bool levelled = false;
    // A loop rather than the call into itself, and the repeating last entry taken by division, so that a
    // counter edited to a huge number costs no more than a small one.
    const int last = static_cast<int>(requiredToggleCountToUnlockList.size()) - 1;
    // Ends for any count, because need is at least 1 and each pass lowers have. The need is read
    // again each time, as the level just gained may ask for a different number.
    for (int need = CheckActiveToggleCount(); have >= need; need = CheckActiveToggleCount()) {
        // Before the last entry levels are taken singly, since the next one can have another price
        // in toggles. From there on the need is constant and one division covers them all.
        const int levels = GetPartialLevel() >= last ? have / need : 1;
        IncreasePartialLevel(levels);
        have -= levels * need;
        // The remainder is stored along with the raised level, so the toggles already spent are
        // not counted again on the next call.
        SetPartialToggleCount(have);
        levelled = true;
    }
    const int need = CheckActiveToggleCount();
    const float ratio = have > 0 ? std::min(static_cast<float>(have) / static_cast<float>(need), 1.0f) : 0.0f;
    if (auto* fill = partialFillImage.Get()) fill->fillAmount = ratio;
    ReactiveSystem::ReactiveMessageHelper::Publish(PartialButtonUpgradedREvent(ratio));
    // One purchase gains at most one upgrade level, however many partial levels it completed.
    if (levelled && onLevelUpEvent) onLevelUpEvent();
}

int UpgradeButton::CheckActiveToggleCount() const {
    // Leaving here also keeps the clamp below valid, which needs an upper bound of at least 0.
    if (requiredToggleCountToUnlockList.empty()) return 1;
    const int last = static_cast<int>(requiredToggleCountToUnlockList.size()) - 1;
    // Partial levels past the list keep using its last entry: with 2, 3, 5 and level 7 the index
    // is 2 and the need is 5.
    const int index = std::clamp(GetPartialLevel(), 0, last);
    // Entries below 1 are content errors; at run time they count as 1 so a level can always complete.
    return std::max(requiredToggleCountToUnlockList[static_cast<size_t>(index)], 1);
}

void UpgradeButton::AddToPref(const std::string& key, int amount) {
    // Added in a wider type, because an int sum could overflow. A counter at the int maximum plus
    // 1 stays at the maximum instead of turning negative.
    const long long sum = static_cast<long long>(Engine::Prefs::GetInt(key, 0)) + amount;
    Engine::Prefs::SetInt(key, static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                                     std::numeric_limits<int>::max())));
}

int UpgradeButton::GetPartialLevel() const { return Engine::Prefs::GetInt(PartialLevelKey(), 0); }
void UpgradeButton::IncreasePartialLevel(int amount) { AddToPref(PartialLevelKey(), amount); }
int UpgradeButton::GetPartialToggleCount() const { return Engine::Prefs::GetInt(PartialToggleKey(), 0); }
void UpgradeButton::IncreasePartialToggleCount(int amount) { AddToPref(PartialToggleKey(), amount); }
void UpgradeButton::IncreasePartialToggleCountTotal(int amount) { AddToPref(PartialToggleKey() + "Total", amount); }
void UpgradeButton::SetPartialToggleCount(int count) { Engine::Prefs::SetInt(PartialToggleKey(), count); }

}  // namespace OrvaneGame::InGame::UpgradeSystem
