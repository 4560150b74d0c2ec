// A door on the road whose board shows a signed value and a title. Hands that strike it move the value by
// the door's step, up or down; the figure running through raises the pass event and the door goes. While a
// shield of loose pieces stands in front, hits knock pieces off instead and the door shows its inactive
// colours. The value leaves the door only through its events: whoever needs it listens.
#pragma once
#include <memory>

#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Material.hpp"
#include "game/arms/HandHitMemory.hpp"
#include "game/doors/BulletHitType.hpp"
#include "game/doors/DoorEffects.hpp"
#include "game/doors/UpgradeType.hpp"
#include "game/player/interactables/BaseInteractable.hpp"

namespace Engine {
class Animator;
class FieldVisitor;
class GameObject;
class LoadContext;
class MeshRenderer;
class ParticleSystem;
class TextLabel;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}

namespace OrvaneGame::InGame::Interactable::DoorSystem {

class DoorObstacleAdapter;
class UpgradeDoorDescriptions;

class UpgradeDoor final : public BaseInteractable {
public:
    enum class DoorIncreaseType : int32_t { Positive = 0, Negative = 1 };

    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    void Awake() override;
    void PlayerTriggerEnter(PlayerManager& player) override;
    void HandTriggerEnter(Hand& hand) override;

    void PlayerEnterEffects(PlayerManager& playerManager);
    void BulletEnterEffects(const Engine::Vector3& bulletPosition);
    // The colours for `value`: inactive while shielded, else negative below zero and positive from zero up.
    void ValidateMaterials(int value);
    void UpdateDoorValueText(int value);
    void ValidateDoorTitle();
    void ValidateMultiplierText();
    void ValidateObstacle();
    // Editing aids.
    void ValidateDoorValue();
    void ValidateDoorPowerMultiplier();
    void ValidateDoorPowerSlider();

    float ObstacleHitCount() const { return obstacleHitCount; }
    bool HaveObstacle() const { return haveObstacle; }
    int CurrentDoorValue() const { return _currentDoorValue; }
    bool HasFirstShot() const { return _hasFirstShot; }

    // The figure passed the door (raised before the door goes, so listeners may still read its value).
    Engine::EventList<> OnPlayerEnter;
    // The first hit that reached the door unshielded.
    Engine::EventList<UpgradeDoor&> OnFirstShot;

    int doorStartValue = 0;
    float doorValueMultiplier = 1.0f;   // step per counted hit; only its size counts
    float doorPower = 0.0f;
    bool isLimited = false;
    int maxDoorValue = 0;               // upper bound of a Positive door, lower bound of a Negative one
    bool haveObstacle = false;
    float obstacleHitCount = 0.0f;
    Engine::Ref<DoorObstacleAdapter> obstacleAdapter;
    DoorIncreaseType doorIncreaseType = DoorIncreaseType::Positive;
    BulletHitType bulletHitType = BulletHitType::HitCount;
    UpgradeType upgradeType = UpgradeType::BulletDamage;
    int rangeMin = 0;
    int rangeMax = 0;
    float minPowerMultiplier = 0.0f;
    float maxPowerMultiplier = 0.0f;
    float doorPowerMultiplier = 0.0f;
    std::shared_ptr<UpgradeDoorDescriptions> upgradeDoorDescription;
    Engine::Ref<Engine::GameObject> doorPlaneParent;
    Engine::Ref<Engine::GameObject> doorBoardParent;
    Engine::Ref<Engine::GameObject> leftPoleParent;
    Engine::Ref<Engine::GameObject> rightPoleParent;
    Engine::Ref<Engine::MeshRenderer> doorPlaneMeshRenderer;
    Engine::Ref<Engine::MeshRenderer> doorBoardMeshRenderer;
    Engine::Ref<Engine::MeshRenderer> leftPoleMeshRenderer;
    Engine::Ref<Engine::MeshRenderer> rightPoleMeshRenderer;
    Engine::Ref<Engine::MeshRenderer> multiplierNotchMeshRenderer;
    Engine::Material positiveMaterial;
    Engine::Material negativeMaterial;
    Engine::Material deactiveMaterial;
    Engine::Material polePositiveMaterial;
    Engine::Material poleNegativeMaterial;
    Engine::Material poleDeactiveMaterial;
    Engine::Ref<Engine::TextLabel> doorValueText;
    Engine::Ref<Engine::TextLabel> doorTitleText;
    Engine::Ref<Engine::TextLabel> doorMultiplierText;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::ParticleSystem> playerEnterParticle;
    Engine::Ref<Engine::ParticleSystem> bulletEnterParticle;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> playerEnterSfxData;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> bulletEnterSfxData;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> obstacleBulletEnterSfxData;

private:
    int _currentDoorValue = 0;
    bool _hasFirstShot = false;
    Game::Scripts::InGame::HandSystem::HandHitMemory _hands{DoorEffects::HandMemory};
};

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem

ORVANE_ENUM_NAMES(OrvaneGame::InGame::Interactable::DoorSystem::UpgradeDoor::DoorIncreaseType,
                  {OrvaneGame::InGame::Interactable::DoorSystem::UpgradeDoor::DoorIncreaseType::Positive, "Positive"},
                  {OrvaneGame::InGame::Interactable::DoorSystem::UpgradeDoor::DoorIncreaseType::Negative, "Negative"})
