// One button of the upgrade menu between runs: shows an upgrade's title, icon, next level and price, buys
// a level with money when the player has enough, offers the level for a rewarded advert when money is
// short (when allowed), and for a partial upgrade splits each level into several cheaper purchases with a
// fill bar whose progress lives in the preference store.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "framework/core/ReactiveGameEvent.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}
namespace OrvaneCore::AudioSystem {
class SfxData;
}

namespace OrvaneGame::InGame::UpgradeSystem {

class UpgradeData;
class UpgradeManager;

class UpgradeButton final : public Engine::Component {
public:
    // Published after every partial purchase with the fill of the current partial level.
    class PartialButtonUpgradedREvent : public ReactiveSystem::ReactiveGameEvent {
    public:
        explicit PartialButtonUpgradedREvent(float ratio);
        float Ratio;
    };

    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    const std::string& OfferName() const { return offerName; }
    bool IsRewardedButton() const { return _isRewardedButton; }
    std::string PartialLevelKey() const;
    std::string PartialToggleKey() const;
    // The upgrade manager's run-time copy this button sells; nullptr until it is known.
    UpgradeData* Data() const;

    void OnUpgradeButtonClicked();
    // A level without paying, once the rewarded advert of this button has been watched.
    void UpgradeWithRewarded();
    void Upgrade();
    void UpgradePartial();
    // True when the upgrade cannot be found (no upgrade manager, or no upgrade of that name).
    bool SetUpgrade();
    void CheckHaveMoneySetButtonStatus();
    void GameScoreOnValueChanged() { CheckHaveMoneySetButtonStatus(); }
    void WriteUpgradeLevel();
    void WriteUpgradeCost();
    void EnableButton();
    void DisableButton();
    void CheckPartialToggles(const std::function<void()>& onLevelUpEvent);
    int CheckActiveToggleCount() const;
    int GetPartialLevel() const;
    void IncreasePartialLevel(int amount);
    int GetPartialToggleCount() const;
    void IncreasePartialToggleCount(int amount);
    void IncreasePartialToggleCountTotal(int amount);
    void SetPartialToggleCount(int count);

    // Switch the rewarded presentation on and off (the offer badge listens).
    Engine::EventList<> rewardedEnabledEvent;
    Engine::EventList<> rewardedDisabledEvent;

    // ---- designer fields ----
    std::shared_ptr<UpgradeData> defaultUpgradeData;   // names the upgrade; the manager's copy is used
    std::string upgradeLevelPrefix;
    std::string upgradeLevelSuffix;
    std::string offerName;
    std::string upgradeCostPrefix;
    std::string upgradeCostSuffix;
    Engine::Ref<Engine::UI::Text> upgradeLevelText;
    Engine::Ref<Engine::UI::Text> upgradeCostText;
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Text> descriptionText;
    Engine::Ref<Engine::UI::Image> iconImage;
    Engine::Ref<Engine::UI::Button> upgradeButton;
    std::vector<Engine::Ref<Engine::GameObject>> disableObjectList;   // overlays shown while disabled
    bool enableRewarded = false;
    bool isPartial = false;
    std::vector<int> requiredToggleCountToUnlockList;   // toggles per partial level; the last one repeats
    Engine::Ref<Engine::UI::Image> partialFillImage;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> partialPurchaseSfx;

private:
    bool Maxed(const UpgradeData& data) const;
    // Money for `price` and a level left to gain; re-checked at every purchase.
    bool CanBuy(const UpgradeData& data, float price) const;
    void TakeMoney(float price);
    // Takes the current price (into `price`) and writes the money, when money and a level left allow a
    // purchase; otherwise refreshes the button and gives nullptr.
    UpgradeData* Pay(float& price);
    // The money and the upgrade as they stand now go to their save files together, so that neither a
    // crash nor a later level load (which resets the money from the core record) gives a refund.
    // The score into the core record, and the core file written.
    void SaveMoney();
    void SavePurchase();
    void RefreshAfterPurchase();
    void AddToPref(const std::string& key, int amount);

    Engine::Ref<UpgradeManager> _manager;
    std::string _upgradeName;   // of the copy in use, once known
    bool _isRewardedButton = false;
    Engine::Connection _click;
    Engine::Connection _scoreChanged;
};

}  // namespace OrvaneGame::InGame::UpgradeSystem
