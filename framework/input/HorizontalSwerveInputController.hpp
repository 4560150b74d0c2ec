// The player's steering: while a finger drags, moves a target sideways between two bounds in proportion to
// the finger's travel (measured against a 1080-pixel-wide screen), riding it along the curve of a
// CartesianGetter, rolled to the curve's slope and leaning toward the drag.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"
#include "framework/core/GameState.hpp"
#include "framework/core/UpdateTypes.hpp"
#include "framework/input/IInputController.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace OrvaneGame::Utility {
class CartesianGetter;
}

namespace OrvaneCore::InputSystemHandler {

class HorizontalSwerveSettings;

// A press steers only if it began off the interface, and the finger is checked against the interface every
// frame: over a widget (a panel that has just appeared under it, a button it crosses) the touch ends, and it
// picks up afresh where the finger comes off the widget. Two things block steering and are kept apart: the
// owner's DisableInput (the player stops it when the run stops) and the game state (the store, and a run
// that has ended, until the next one begins); no state change ever undoes the owner's block.
class HorizontalSwerveInputController : public Engine::Component, public IInputController {
public:
    static constexpr float DefaultScreenWidth = 1080.0f;
    static constexpr float DefaultRotateAngle = 30.0f;

    static void Fields(Engine::FieldVisitor& v);
    // Settings, curve and target are required; the bounds must span a range the curve is finite over.
    void OnValidate(Engine::LoadContext& ctx);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // For initOn = Manually.
    void Init() { _isInitialized = true; }
    bool IsInitialized() const { return _isInitialized; }

    void DisableInputWithEventRegister() { SetDisableInput(true); }
    void EnableInputWithEventRegister(const Engine::Vector3& currentLocalPosToSet);
    // Re-places the target after the curve asset was replaced.
    void SetCartesianAfterChange();
    void DisableInputMovements(const Engine::Vector3& currentTouchPos, bool disableRotation);
    void DisableInputByGameState(OrvaneCore::Managers::GameState state);

    // IInputController, for when the touch manager's events drive the controller (usingTouchInput).
    // True while either block holds; the setter is the owner's block only.
    bool DisableInput() const override { return _disableInput || _blockedByGameState; }
    void SetDisableInput(bool disable) override { _disableInput = disable; }
    bool TouchStarted() const override { return _touchStartedFlag; }
    void SetTouchStarted(bool started) override { _touchStartedFlag = started; }
    void StartTouch(const TouchEventArgs& args) override;
    void PerformingTouch(const TouchEventArgs& args) override;
    void EndTouch(const TouchEventArgs& args) override;

    // The game state's block alone.
    bool BlockedByGameState() const { return _blockedByGameState; }

    float XBound() const { return xBound; }
    void SetXBound(float value) { xBound = value; }
    float RotateAngle() const { return rotateAngle; }
    void SetRotateAngle(float value) { rotateAngle = value; }
    float RotateBackToZeroSpeed() const { return rotateBackToZeroSpeed; }
    void SetRotateBackToZeroSpeed(float value) { rotateBackToZeroSpeed = value; }
    Engine::Transform* TargetTransform() const { return targetTransform.Get(); }
    const std::shared_ptr<OrvaneGame::Utility::CartesianGetter>& Cartesian() const { return cartesianGetter; }
    void SetCartesian(std::shared_ptr<OrvaneGame::Utility::CartesianGetter> curve);
    const Engine::Vector3& CurrentPos() const { return _currentPos; }
    void SetCurrentPos(const Engine::Vector3& pos) { _currentPos = pos; }

    float RightBound() const { return changeRightBound ? rightBoundOverride : xBound; }
    float LeftBound() const { return changeLeftBound ? leftBoundOverride : -xBound; }
    // How far from the middle the target can be put: the bounds, narrowed by the clamp when it is on.
    float Reach() const;
    // World units per pixel of finger travel on this screen.
    float MinDistanceToMove() const;
    // The dead zone in pixels.
    float MinSwerveDelta() const;
    float CurrentScreenWidth() const { return _currentScreenWidth; }

    // Horizontal finger movement in pixels of the last step that moved; 0 inside the dead zone and once
    // the touch ended.
    float TouchDelta() const { return _touchDelta; }

    Engine::EventList<> OnFirstTouch;
    Engine::EventList<> OnEndedTouch;
    Engine::EventList<> OnHoldingAndNotSwerving;
    Engine::EventList<float> OnSwerveRight;   // the finger's travel in pixels since the last anchor
    Engine::EventList<float> OnSwerveLeft;

    bool changeLeftBound = false;
    bool changeRightBound = false;
    float leftBoundOverride = 0.0f;
    float rightBoundOverride = 0.0f;

private:
    void ApplyInit(OrvaneCore::Utility::InitType when);
    void Subscribe();
    void OnFingerDown(const Engine::Vector2& position, bool primary);
    bool TouchInProgress() const { return _touchStarted || _touchPerforming || _touchEnded; }
    bool IsOverInterface(const Engine::Vector2& position) const;
    void SwitchToPerforming();
    void CheckStartTouch(const Engine::Vector2& p);
    void StartTouch(const Engine::Vector2& p);
    void MoveWithInputTransform(const Engine::Vector2& p, float dt);
    void PerformTouch(const Engine::Vector2& p, float dt);
    void EndTouch(bool disableRotation);
    // Ends a touch in progress for a block; nothing when there is none, so a block raises one end only.
    void EndTouchForBlock(const Engine::Vector2& p);
    void SetCartesianSwervePosition(float currentXPos, float leftBound, float rightBound);
    void RotateTargetTransformAtYAxis(float endValue, float dt);
    void RotateToZeroByYAxis();
    Engine::Routine RotateToZeroRoutine();
    float StepTime() const;

    // ---- designer fields ----
    std::shared_ptr<HorizontalSwerveSettings> swerveSettings;
    float xBound = 2.0f;
    bool canClamp = false;
    float clampBound = 0.0f;
    bool rotateObject = false;
    float rotateAngle = 0.0f;
    float rotateBackToZeroSpeed = 5.0f;
    OrvaneCore::Utility::UpdateType updateType = OrvaneCore::Utility::UpdateType::Normal;
    OrvaneCore::Utility::InitType initOn = OrvaneCore::Utility::InitType::Start;
    Engine::Ref<Engine::Transform> targetTransform;
    Engine::Ref<Engine::Transform> parentTransform;
    std::shared_ptr<OrvaneGame::Utility::CartesianGetter> cartesianGetter;
    bool _usingTouchInput = false;

    // ---- state ----
    bool _disableInput = false;
    bool _blockedByGameState = false;
    bool _runEnded = false;   // the level was finished; cleared when the next run begins
    Engine::Vector3 _currentPos{0.0f};
    Engine::Vector2 _cachedCurrentTouchPos{0.0f};
    Engine::Vector2 _cachedOldTouchPos{0.0f};
    bool _isFirstTouch = false;
    bool _touchStarted = false;
    bool _touchPerforming = false;
    bool _touchEnded = false;
    bool _touchStartedFlag = false;        // IInputController's TouchStarted: kept, not used
    bool _pressBeganOnInterface = false;   // the primary pointer's current press belongs to the interface
    bool _isInitialized = false;
    bool _started = false;
    bool _reportedUnplaceable = false;
    float _currentScreenWidth = DefaultScreenWidth;
    float _touchDelta = 0.0f;
    Engine::RoutineId _rotateToZeroRoutine = 0;
    Engine::ConnectionList _connections;   // game state, finger downs and (usingTouchInput) the touch manager
};

}  // namespace OrvaneCore::InputSystemHandler
