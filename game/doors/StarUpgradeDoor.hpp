// A door with a row of stars and a fill bar. Hands that strike it fill the bar towards the star being
// filled; a full bar lights that star, adds its value to the door's total and starts again for the next.
// The title shows the total (at first, what the next star would bring). The value leaves the door only
// through its events, which the level binds.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Material.hpp"
#include "engine/tween/Tween.hpp"
#include "game/arms/HandHitMemory.hpp"
#include "game/doors/BulletHitType.hpp"
#include "game/doors/DoorEffects.hpp"
#include "game/doors/UpgradeType.hpp"
#include "game/player/interactables/BaseInteractable.hpp"

namespace Engine {
class Animator;
class FieldVisitor;
class FillBar;
class LoadContext;
class ParticleSystem;
class TextLabel;
class Transform;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}

namespace OrvaneGame::InGame::Interactable::DoorSystem {

class DoorStar;
class DoorStarGroup;
class DoorStarGroupCatalogue;
class StarValueCatalogue;
class UpgradeDoorDescriptions;

class StarUpgradeDoor final : public BaseInteractable {
public:
    static constexpr float FillSeconds = 0.25f;

    static void Fields(Engine::FieldVisitor& v);
    // The value catalogue must reach as far as the longest row of the layouts.
    void OnValidate(Engine::LoadContext& ctx);

    void Awake() override;
    void OnDisable() override;
    void PlayerTriggerEnter(PlayerManager& player) override;
    void HandTriggerEnter(Hand& hand) override;

    void InstantiateStars();
    void StarActivated(DoorStar& star);
    void PlayerEnterEffects(PlayerManager& playerManager);
    void BulletEnterEffects(const Engine::Vector3& bulletPosition);
    void UpdateDoorTitle();

    DoorStarGroup* CurrentDoorStarGroup() const { return _currentDoorStarGroup.Get(); }
    float TotalStarUpgradeValue() const { return _totalStarUpgradeValue; }
    float NextTotalStarUpgradeValue() const { return _nextTotalStarUpgradeValue; }
    int FilledStarCount() const { return _filledStarCount; }
    float Fill() const;

    // Each star lit during play.
    Engine::EventList<DoorStar&> OnStarActivated;
    Engine::EventList<StarUpgradeDoor&> OnFirstShot;
    // The figure passed the door (raised before the door goes, so listeners may still read its total).
    Engine::EventList<> OnPlayerEnter;

    BulletHitType bulletHitType = BulletHitType::HitCount;
    UpgradeType upgradeType = UpgradeType::BulletDamage;
    bool overrideFilledStar = false;
    int overrideFilledStarCount = 0;
    Engine::Material starMoldMaterial;
    std::shared_ptr<DoorStarGroupCatalogue> doorStarGroupCatalogue;
    std::shared_ptr<StarValueCatalogue> starValueCatalogue;
    Engine::Ref<Engine::Transform> starGroupParent;
    std::shared_ptr<UpgradeDoorDescriptions> upgradeDoorDescription;
    Engine::Ref<Engine::TextLabel> doorTitleText;
    Engine::Ref<Engine::FillBar> fillImage;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::ParticleSystem> playerEnterParticle;
    Engine::Ref<Engine::ParticleSystem> bulletEnterParticle;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> playerEnterSfxData;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> bulletEnterSfxData;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> starActivatedSfxData;
    bool stopMoverOnShot = false;   // authored; nothing reads it

private:
    void SetFill(float fill);
    // One step of the fill animation; lights the star once the bar is full.
    void FillStep(float from, float u);

    Engine::Ref<DoorStarGroup> _currentDoorStarGroup;
    float _totalStarUpgradeValue = 0.0f;
    float _nextTotalStarUpgradeValue = 0.0f;
    int _filledStarCount = 0;
    Engine::Tween _fillTween;
    float _fill = 0.0f;             // what the bar shows
    float _totalFillValue = 0.0f;
    bool _hasFirstShot = false;
    std::vector<Engine::Connection> _starConnections;
    Game::Scripts::InGame::HandSystem::HandHitMemory _hands{DoorEffects::HandMemory};
};

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
