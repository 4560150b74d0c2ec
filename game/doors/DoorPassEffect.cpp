#include "game/doors/DoorPassEffect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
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
}

void DoorPassEffect::OnValidate(Engine::LoadContext& ctx) {
    if (static_cast<bool>(upgradeDoor) == static_cast<bool>(starDoor))
        ctx.Error("a door pass effect follows exactly one door (upgradeDoor or starDoor)");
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

void DoorPassEffect::Show(const Engine::Vector3& where, float value) {
    ++_passes;
    if (sfxData) sfxData->PlaySfx();
    if (Engine::ParticleSystem* p = particle.Get()) {
        p->transform().SetPosition(where + Engine::Vector3(0.0f, BurstHeight, 0.0f));
        p->Emit(BurstFor(value));
    }
}

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
