// A door that gives the wheel new hands of the door's hand level. Slaps on its ground button pump a gauge
// that drains on its own; an arrow climbs with the gauge and a glass follows the arrow, and when the glass
// catches the arrow near the top the door's level goes up by one and the gauge gets harder to fill. The
// figure running through hands the door's level to the weakest arms. Randomised levels start the door
// harder and higher, as the remote settings say.
#pragma once
#include <memory>
#include <vector>

#include "engine/content/TemplateRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "game/doors/ButtonMover.hpp"

namespace Engine {
class Animator;
class FieldVisitor;
class LoadContext;
class TextLabel;
class Transform;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}
namespace OrvaneGame::Player {
class PlayerManager;
}
namespace Game::Scripts::InGame::HandSystem {
class Hand;
}
namespace Game::Scripts::InGame::HandLevelSystem {
class HandLevelImageCatalog;
}
namespace Game::Scripts::InGame::Utility {
class GroundButton;
class PlayerDetector;
}  // namespace Game::Scripts::InGame::Utility
namespace Game::Scripts::InGame::Player {
class HandDoorImageHolder;
}

namespace OrvaneGame::InGame {

class HandDoor final : public Engine::Component {
public:
    using Hand = Game::Scripts::InGame::HandSystem::Hand;
    using ImageHolder = Game::Scripts::InGame::Player::HandDoorImageHolder;

    static constexpr const char* HandState = "Hand";
    static constexpr const char* LevelUpState = "LevelUp";
    static constexpr const char* CloseState = "Close";
    static constexpr int MaxHandLevel = 20;
    static constexpr float MaxStaminaValue = 50.0f;
    static constexpr float ArrowTop = 4.9f;         // the arrow's local height at a full gauge
    static constexpr float LevelUpHeight = 4.5f;    // the glass must catch the arrow above this
    static constexpr float CatchDistance = 0.05f;
    static constexpr float HardnessPerLevel = 1.5f; // the drain after each level-up, times the one before
    static constexpr float PushHoldSeconds = 1.0f;  // a push holds this long before it fades
    static constexpr float PushFadeRate = 0.5f;
    static constexpr float ArrowSpeed = 5.0f;

    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    void TriggerEnterWithHand(Hand& hand);
    void TriggerEnterWithPlayer(OrvaneGame::Player::PlayerManager& playerManager);
    void LevelUpDoor();
    void SetHandLevelText();
    void SetHandLevelImages();

    // The three remote settings of randomised levels.
    static bool RandomHandIncreaseEnable();
    static bool RandomHandStaminaHardnessEnable();
    static float RandomStaminaHardnessMultiplier();

    int HandLevel() const { return _handLevelIndex; }
    float StaminaValue() const { return _currentStaminaValue; }
    float StaminaHardness() const { return _currentStaminaHardness; }
    float HandImpactValue() const { return _handImpactValue; }
    bool WillLevelUp() const { return _willLevelUp; }
    bool IsRandom() const { return _isRandom; }
    bool InteractedWithPlayer() const { return _interactedWithPlayer; }
    const std::vector<Engine::Ref<ImageHolder>>& CurrentHandImages() const { return _currentHandImages; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    float staminaHardness = 1.0f;
    int startHandLevel = 1;
    int handCount = 1;
    Engine::Ref<Game::Scripts::InGame::Utility::PlayerDetector> playerDetector;
    Engine::Ref<Engine::TextLabel> handLevelTextField;   // optional
    Engine::Ref<Engine::Transform> arrow;
    Engine::Ref<Engine::Transform> glass;
    Engine::Ref<Game::Scripts::InGame::Utility::GroundButton> groundButton;
    Engine::Ref<Engine::Animator> mAnimator;   // optional
    std::shared_ptr<Game::Scripts::InGame::HandLevelSystem::HandLevelImageCatalog> handLevelImageCatalog;
    Engine::Ref<Engine::Transform> handImageSpawnRoot;
    Engine::Ref<ImageHolder> handImageHolder;          // the first picture
    // The extra pictures of a door giving more than one hand: the engine copies templates, not objects.
    Engine::TemplateRef<ImageHolder> handImageTemplate;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> levelUpSfx;   // optional

private:
    void ApplyRandomLevel();
    void LayOutPictures();
    // One frame of the gauge, the arrow and the glass.
    void Tick(float dt);

    int _handLevelIndex = 1;
    float _currentStaminaValue = 0.0f;
    float _maxStaminaValue = MaxStaminaValue;
    float _handImpactValue = 0.0f;
    std::vector<Engine::Ref<ImageHolder>> _currentHandImages;
    float _currentStaminaHardness = 0.0f;
    Game::Scripts::InGame::Player::ButtonMover _buttonMover;
    bool _isRandom = false;
    bool _willLevelUp = false;
    float _handImpactTimer = 0.0f;
    float _impactVal = 0.0f;
    bool _interactedWithPlayer = false;
    Engine::Connection _handEnter, _playerEnter;
};

}  // namespace OrvaneGame::InGame
