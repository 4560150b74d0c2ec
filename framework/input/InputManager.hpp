// Turns finger input into the game's three touch events (started, performing, ended) for one finger at a
// time, leaves touches that begin on the interface to the interface, and announces the first touch.
#pragma once
#include <memory>

#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"
#include "framework/core/ManagerBase.hpp"
#include "framework/core/UpdateTypes.hpp"
#include "framework/input/TouchEventArgs.hpp"

namespace Engine {
class FieldVisitor;
struct Touch;
}  // namespace Engine

namespace OrvaneCore::InputSystemHandler {
class TouchControls;
struct InputActionCallbackContext;
}  // namespace OrvaneCore::InputSystemHandler

namespace OrvaneCore::Managers {

// A touch belongs to the game or to the interface for its whole life, decided where it goes down: a touch
// that begins on a widget raises nothing at all, not even when it is dragged off the widget; a touch that
// begins on the play area raises its moves and its end wherever the finger goes, and its end even while a
// second finger is down. While two fingers are down nothing moves.
class InputManager : public ManagerBase {
public:
    static void Fields(Engine::FieldVisitor& v);   // updateType

    // Registers the manager and starts listening to the fingers.
    void Construct() override;
    void OnEnable() override;
    // Stops listening and empties the three touch event lists (not OnFirstTouch).
    void OnDisable() override;

    void InitializeAndSubscribeEnhancedTouchEvents();
    void DisableEnhancedTouch();
    // The alternative source: the "Touch" map of a TouchControls wrapper. Use one source or the other.
    void InitializeAndSubscribeInputActionEvents();
    void DisableInputAction();

    // The engine applies finger input at the start of every frame, before any fixed step or update, so every
    // loop sees the same touches; the swerve controller records here which loop it steers in.
    OrvaneCore::Utility::UpdateType UpdateType() const { return updateType; }
    void SetUpdateType(OrvaneCore::Utility::UpdateType type) { updateType = type; }

    // The arguments of the last event raised.
    const OrvaneCore::InputSystemHandler::TouchEventArgs& TouchEventArgs() const { return _touchEventArgs; }
    void SetTouchEventArgs(const OrvaneCore::InputSystemHandler::TouchEventArgs& args) { _touchEventArgs = args; }

    // While set, fingers raise nothing; a touch whose lift comes while it is set is over without an end.
    bool DisableInput() const { return _disableInput; }
    void SetDisableInput(bool disable) { _disableInput = disable; }

    // True once OnFirstTouch fired; clearing it lets the next accepted touch fire it again.
    bool FirstTouchEnabled() const { return _firstTouchEnabled; }
    void SetFirstTouchEnabled(bool enabled) { _firstTouchEnabled = enabled; }

    // Whether a touch is being followed now.
    bool FollowingTouch() const { return _followedFinger >= 0 || _actionPressAccepted; }

    // Whether the point lies over a widget that takes touches.
    bool IsRaycastHittingUIObject(const Engine::Vector2& position) const;

    Engine::EventList<> OnFirstTouch;
    Engine::EventList<const OrvaneCore::InputSystemHandler::TouchEventArgs&> OnStartTouch;
    Engine::EventList<const OrvaneCore::InputSystemHandler::TouchEventArgs&> OnPerformingTouch;
    Engine::EventList<const OrvaneCore::InputSystemHandler::TouchEventArgs&> OnEndTouch;

    InputManager();
    ~InputManager() override;

private:
    void FingerDown(const Engine::Touch& finger);
    void FingerTouching(const Engine::Touch& finger);
    void FingerUp(const Engine::Touch& finger);

    void StartTouch(const OrvaneCore::InputSystemHandler::InputActionCallbackContext& context);
    void PerformedTouch(const OrvaneCore::InputSystemHandler::InputActionCallbackContext& context);
    void EndTouch(const OrvaneCore::InputSystemHandler::InputActionCallbackContext& context);
    Engine::Vector2 ActionTouchPosition() const;

    void SubscribeFingers();
    void SubscribeActions();
    // The first-touch announcement comes before every other listener of the start, as it always has.
    void RaiseStartTouch();

    OrvaneCore::Utility::UpdateType updateType = OrvaneCore::Utility::UpdateType::Normal;
    std::unique_ptr<OrvaneCore::InputSystemHandler::TouchControls> _touchControls;
    OrvaneCore::InputSystemHandler::TouchEventArgs _touchEventArgs;
    int _followedFinger = -1;          // the finger whose touch the events describe, or -1
    bool _actionPressAccepted = false; // the same for the alternative source's press
    bool _disableInput = false;
    bool _firstTouchEnabled = false;
    bool _constructed = false;
    bool _wantFingers = false;         // listening survives a disable / enable of the component
    bool _wantActions = false;
    Engine::ConnectionList _fingerConnections;
    Engine::ConnectionList _actionConnections;
};

}  // namespace OrvaneCore::Managers
