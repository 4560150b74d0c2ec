#include "game/doors/DoorPassEffect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "framework/helpers/coins/CoinSpawner.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/doors/StarUpgradeDoor.hpp"
#include "game/doors/UpgradeDoor.hpp"

namespace OrvaneGame::InGame::Interactable::DoorSystem {

ORVANE_REGISTER_COMPONENT(DoorPassEffect)

namespace {
// The burst rises from the middle of the door's opening.
constexpr float BurstHeight = 1.2f;
}  // namespace

void DoorPassEffect::Fields(Engine::FieldVisitor& v) {
    v.Field("upgradeDoor", &DoorPassEffect::upgradeDoor);
    v.Field("starDoor", &DoorPassEffect::starDoor);
    v.Field("particle", &DoorPassEffect::particle);
    v.Field("sfxData", &DoorPassEffect::sfxData);
    v.Field("coinValuePerPoint", &DoorPassEffect::coinValuePerPoint);
    v.Field("maxCoins", &DoorPassEffect::maxCoins);
}

void DoorPassEffect::OnValidate(Engine::LoadContext& ctx) {
    if (static_cast<bool>(upgradeDoor) == static_cast<bool>(starDoor))
        ctx.Error("a door pass effect follows exactly one door (upgradeDoor or starDoor)");
    if (coinValuePerPoint < 0) {
        auto at = ctx.Enter("coinValuePerPoint");
        ctx.Error("coinValuePerPoint must be 0 (no coins) or more");
    }
    if (maxCoins < 1) {
        auto at = ctx.Enter("maxCoins");
        ctx.Error("maxCoins must be at least 1");
    }
}

void DoorPassEffect::Awake() {
    // The door raises its pass event from inside its own call, before it goes, so the door read in the
    // listener is alive for the listener's whole run.
    if (UpgradeDoor* door = upgradeDoor.Get()) {
        _pass = door->OnPlayerEnter.Add([this, door] {
            Show(door->transform().Position(), static_cast<float>(door->CurrentDoorValue()));
        });
    } else if (StarUpgradeDoor* star = starDoor.Get()) {
        _pass = star->OnPlayerEnter.Add([this, star] { Show(star->transform().Position(), star->TotalStarUpgradeValue()); });
    }
}

int DoorPassEffect::BurstFor(float value) const {
    const Engine::ParticleSystem* p = particle.Get();
    const int most = p ? std::max(1, p->maxParticles) : 1;
    const int points = Engine::Math::ToIntChecked(std::floor(std::fabs(value)), most);
    return std::clamp(points, 1, most);
}

int DoorPassEffect::CoinMoneyFor(float value) const {
    if (coinValuePerPoint <= 0 || !(value >= 1.0f)) return 0;   // also NaN
    // A door's value is a designer's few dozen points; the cap keeps an absurd one a number.
    const double money = std::floor(std::min<double>(value, 1e6)) * coinValuePerPoint;
    return Engine::Math::ToIntChecked(std::min(money, 1e9));
}

void DoorPassEffect::Show(const Engine::Vector3& where, float value) {
    ++_passes;
    if (sfxData) sfxData->PlaySfx();
    if (Engine::ParticleSystem* p = particle.Get()) {
        p->transform().SetPosition(where + Engine::Vector3(0.0f, BurstHeight, 0.0f));
        p->Emit(BurstFor(value));
    }
    if (const int money = CoinMoneyFor(value); money > 0)
        if (auto* coins = OrvaneCore::Essential::CoinSpawner::Instance())
            coins->SpawnCoinsWorth(where + Engine::Vector3(0.0f, BurstHeight, 0.0f), money, maxCoins, true, true, true);
}

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
