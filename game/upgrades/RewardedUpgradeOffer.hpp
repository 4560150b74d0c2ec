// The rewarded offer of an upgrade button: while the button is short of money and offers its level for an
// advert, a "watch" badge shows on it; pressing the badge plays the advert through the publisher service
// and, once the advert has been watched to its end, the button gains its level for free.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}

namespace OrvaneGame::InGame::UpgradeSystem {

class UpgradeButton;

class RewardedUpgradeOffer final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    void Awake() override;
    void OnDestroy() override;

    // Plays the advert unless one of this offer is playing already; true when it was asked for.
    bool Watch();
    bool Waiting() const { return _waiting; }

    Engine::Ref<UpgradeButton> upgradeButton;   // whose two rewarded events drive the badge; default: on this object
    Engine::Ref<Engine::GameObject> badge;      // shown while the offer stands
    Engine::Ref<Engine::UI::Button> watchButton;

private:
    void Show(bool offered);

    bool _waiting = false;   // an advert of this offer is playing
    Engine::ConnectionList _connections;
};

}  // namespace OrvaneGame::InGame::UpgradeSystem
