/*
 * Translates raw finger callbacks, or the press and position actions of a TouchControls, into
 * started, performing and ended events. A press is vetted when it goes down; after that the
 * followed finger id, or the accepted flag for actions, decides whether later callbacks count.
 * Both paths fill the same _touchEventArgs and raise the same event lists, so listeners need not
 * know the source. Construct must have run before OnEnable does anything, and the two want flags
 * let OnEnable bring back the sources that were in use before a disable.
 */
#include "framework/input/InputManager.hpp"

#include "engine/services/Input.hpp"
#include "engine/content/Registration.hpp"
#include "engine/ui/Raycast.hpp"
#include "framework/helpers/debug/DebugTool.hpp"
#include "framework/input/TouchControls.hpp"

namespace OrvaneCore::Managers {

using InputSystemHandler::InputActionCallbackContext;
using InputSystemHandler::TouchControls;
using Args = InputSystemHandler::TouchEventArgs;

ORVANE_REGISTER_COMPONENT(InputManager)

InputManager::InputManager() = default;
// Defined here, where TouchControls is a complete type, because destroying the unique_ptr needs it
// and the header only declares the class.
InputManager::~InputManager() = default;

void InputManager::Fields(Engine::FieldVisitor& v) { v.Field("updateType", &InputManager::updateType); }

void InputManager::Construct() {
    MakeSingleton<InputManager>();
    _constructed = true;
    InitializeAndSubscribeEnhancedTouchEvents();
}

void InputManager::OnEnable() {
    if (!_constructed) return;
    if (_wantFingers) SubscribeFingers();
    if (_wantActions) SubscribeActions();
}

void InputManager::OnDisable() {
    _fingerConnections.DisconnectAll();
    _actionConnections.DisconnectAll();
    if (_touchControls) _touchControls->Disable();
    // A touch cut off here raises no end. After the component is enabled again, its remaining
    // moves and its lift match no followed finger, so only a new press counts.
    _followedFinger = -1;
    _actionPressAccepted = false;
    // This empties the lists for listeners elsewhere too; OnEnable restores only the manager's own
    // sources, so each listener has to add itself again.
    OnStartTouch.RemoveAllListeners();
    OnPerformingTouch.RemoveAllListeners();
    OnEndTouch.RemoveAllListeners();
}

// ---- finger events ----

void InputManager::InitializeAndSubscribeEnhancedTouchEvents() {
    _wantFingers = true;
    SubscribeFingers();
}

void InputManager::SubscribeFingers() {
    // Dropping the old connections first keeps a repeated call, such as OnEnable after Construct,
    // from delivering each touch twice.
    _fingerConnections.DisconnectAll();
    _fingerConnections += Engine::Input::OnFingerDown().Add([this](const Engine::Touch& t) { FingerDown(t); });
    _fingerConnections += Engine::Input::OnFingerMove().Add([this](const Engine::Touch& t) { FingerTouching(t); });
    _fingerConnections += Engine::Input::OnFingerStationary().Add([this](const Engine::Touch& t) { FingerTouching(t); });
    _fingerConnections += Engine::Input::OnFingerUp().Add([this](const Engine::Touch& t) { FingerUp(t); });
}

void InputManager::DisableEnhancedTouch() {
    _wantFingers = false;
    _fingerConnections.DisconnectAll();
    _followedFinger = -1;
}

bool InputManager::IsRaycastHittingUIObject(const Engine::Vector2& position) const {
    return Engine::UI::IsPointerOverUI(position);
}

void InputManager::RaiseStartTouch() {
    if (!_firstTouchEnabled) {
        _firstTouchEnabled = true;   // set first, so a listener that touches the manager cannot fire it twice
        OnFirstTouch.Raise();
    }
    OnStartTouch.Raise(_touchEventArgs);
}

// Only the first finger of a press that lands off the interface is followed. The interface test runs here
// only: where the touch began decides for its whole life.
void InputManager::FingerDown(const Engine::Touch& finger) {
    if (_disableInput) return;
    // A second finger is turned away here without changing _followedFinger, so the first finger's
    // touch resumes once it is alone again.
    if (finger.activeCount > 1 || !finger.primary) return;
    if (IsRaycastHittingUIObject(finger.position)) return;
    _followedFinger = finger.fingerId;
    _touchEventArgs = Args(finger.position, static_cast<float>(finger.time));
    RaiseStartTouch();
}

// A finger held still repeats the last arguments, time included.
void InputManager::FingerTouching(const Engine::Touch& finger) {
    if (_disableInput) return;
    if (finger.fingerId != _followedFinger || finger.activeCount > 1) return;
    if (finger.phase != Engine::TouchPhase::Stationary)
        _touchEventArgs = Args(finger.position, static_cast<float>(finger.time));
    OnPerformingTouch.Raise(_touchEventArgs);
}

void InputManager::FingerUp(const Engine::Touch& finger) {
    if (finger.fingerId != _followedFinger) return;
    _followedFinger = -1;   // over, whether or not its end is announced
    if (_disableInput) return;
    _touchEventArgs = Args(finger.position, static_cast<float>(finger.time));
    OnEndTouch.Raise(_touchEventArgs);
}

// ---- the alternative source ----

void InputManager::InitializeAndSubscribeInputActionEvents() {
    // The wrapper is kept when the source is turned off, so turning it on again reuses the same
    // one.
    if (!_touchControls) _touchControls = std::make_unique<TouchControls>();
    _wantActions = true;
    SubscribeActions();
}

void InputManager::SubscribeActions() {
    _actionConnections.DisconnectAll();
    // The pointer needs no check here: _wantActions, which OnEnable tests, is set only after the
    // wrapper has been created.
    _touchControls->Enable();
    auto& map = _touchControls->Touch();
    _actionConnections += map.TouchPress().started.Add([this](const InputActionCallbackContext& c) { StartTouch(c); });
    _actionConnections += map.TouchInput().performed.Add([this](const InputActionCallbackContext& c) { PerformedTouch(c); });
    _actionConnections += map.TouchPress().canceled.Add([this](const InputActionCallbackContext& c) { EndTouch(c); });
}

void InputManager::DisableInputAction() {
    _wantActions = false;
    _actionConnections.DisconnectAll();
    _actionPressAccepted = false;
    if (_touchControls) _touchControls->Disable();
}

Engine::Vector2 InputManager::ActionTouchPosition() const {
    // The callbacks take only their time from the context; the position is read from its own
    // action at the moment of the callback.
    return _touchControls ? _touchControls->Touch().TouchPosition().ReadValue() : Engine::Vector2(0.0f);
}

void InputManager::StartTouch(const InputActionCallbackContext& context) {
    // Cleared before the tests, so a press refused by the block or the interface cannot inherit
    // the acceptance of an earlier one, and its moves and lift stay silent.
    _actionPressAccepted = false;
    if (_disableInput) return;
    const Engine::Vector2 position = ActionTouchPosition();
    if (IsRaycastHittingUIObject(position)) return;
    _actionPressAccepted = true;
    _touchEventArgs = Args(position, static_cast<float>(context.startTime));
    DebugTool::Debug("Start Touch");
    RaiseStartTouch();
}

void InputManager::PerformedTouch(const InputActionCallbackContext& context) {
    if (_disableInput || !_actionPressAccepted) return;
    _touchEventArgs = Args(ActionTouchPosition(), static_cast<float>(context.time));
    DebugTool::Debug("Perform Touch");
    OnPerformingTouch.Raise(_touchEventArgs);
}

void InputManager::EndTouch(const InputActionCallbackContext& context) {
    if (!_actionPressAccepted) return;
    // Cleared before the block is tested, so a lift during DisableInput still finishes the press
    // and later movement is not taken as part of it.
    _actionPressAccepted = false;
    if (_disableInput) return;
    _touchEventArgs = Args(ActionTouchPosition(), static_cast<float>(context.time));
    DebugTool::Debug("End Touch");
    OnEndTouch.Raise(_touchEventArgs);
}

}  // namespace OrvaneCore::Managers
