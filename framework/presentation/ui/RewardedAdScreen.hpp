// The stand-in for the publisher's rewarded adverts: a full-screen panel of the interface that plays an
// "advert" for a few seconds of real time, then lets the player close it and earn the reward. While it is
// enabled it is the screen the shipped publisher service plays its adverts on.
#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/services/PublisherService.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}

namespace OrvaneCore::Managers {

class RewardedAdScreen final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    void OnEnable() override;
    void Update() override;
    // An advert cut short (the interface goes away) ends as skipped: no reward.
    void OnDisable() override;

    // Shows the advert of `placement`; false while one is showing already.
    bool Present(const std::string& placement, Engine::RewardedDone onDone);
    bool Showing() const { return static_cast<bool>(_onDone); }

    Engine::Ref<Engine::GameObject> panel;           // what shows while an advert plays; hidden otherwise
    Engine::Ref<Engine::UI::Button> closeButton;     // pressable once closeDelay has passed
    Engine::Ref<Engine::UI::Text> closeLabel;        // counts down, then invites to close
    Engine::Ref<Engine::UI::Text> offerText;         // optional: names the offer being watched
    float closeDelay = 2.0f;                         // seconds of real time, whatever the game's time scale
    std::string closeText = "CLOSE";

private:
    void Finish(Engine::RewardedResult result);
    void ShowCountdown();

    Engine::RewardedDone _onDone;
    float _elapsed = 0.0f;
    Engine::Connection _registration;
    Engine::Connection _closeClick;
};

}  // namespace OrvaneCore::Managers
