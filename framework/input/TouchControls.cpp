/*
 * Turns the engine's finger events into the actions of the "Touch" and "Swipe" maps. Enabling a
 * map sets the flags of its actions and then calls Listen, which connects OnDown, OnMove and OnUp
 * to the engine. Those handlers pass each primary touch to Raise on the actions of both maps,
 * "Touch" first, and Raise tells the listeners of the matching phase. Callback objects are joined
 * to these lists through ForwardAll, and their connections are kept per object in the map's
 * _callbacks.
 */
#include "framework/input/TouchControls.hpp"

#include <utility>

#include "engine/services/Input.hpp"

namespace OrvaneCore::InputSystemHandler {

namespace {
// A button reports its state in x alone; y stays 0.
const Engine::Vector2 kPressed{1.0f, 0.0f};
const Engine::Vector2 kReleased{0.0f, 0.0f};

// The lambda holds a raw pointer, so the instance must outlive the connection.
template <class Instance, class Method>
Engine::Connection Forward(Engine::EventList<const InputActionCallbackContext&>& list, Instance* instance,
                           Method method) {
    return list.Add([instance, method](const InputActionCallbackContext& c) { (instance->*method)(c); });
}

// One method receives all three phases of an action, so a callback object has to tell them apart
// by context.phase.
template <class Instance, class Method>
void ForwardAll(Engine::ConnectionList& out, InputAction& action, Instance* instance, Method method) {
    out += Forward(action.started, instance, method);
    out += Forward(action.performed, instance, method);
    out += Forward(action.canceled, instance, method);
}
}  // namespace

// ---- actions ----

InputAction::InputAction(std::string mapName, std::string name, InputActionType type, std::string binding,
                         std::string interactions)
    : _mapName(std::move(mapName)),
      _name(std::move(name)),
      _type(type),
      _binding(std::move(binding)),
      _interactions(std::move(interactions)) {}

// Setting the state it already has changes nothing, so enabling again during a press keeps the
// phase. A real change goes back to Waiting without raising a callback; the last value and start
// time stay.
void InputAction::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    _phase = InputActionPhase::Waiting;
}

// Stores phase and value before calling out, so a listener that queries the action itself sees the
// same state as in its context. A disabled action drops the report and keeps its old value.
void InputAction::Raise(InputActionPhase phase, double time, const Engine::Vector2& value) {
    if (!_enabled) return;
    _phase = phase;
    _value = value;
    // A button keeps the time of its Started until the release: pressed at 2.0 and lifted at 2.5,
    // the Canceled context has time 2.5 and startTime 2.0. A pass-through action begins anew with
    // each report, so both times are equal.
    if (phase == InputActionPhase::Started || _type == InputActionType::PassThrough) _startTime = time;
    const InputActionCallbackContext context{this, phase, time, _startTime, value};
    switch (phase) {
        case InputActionPhase::Started: started.Raise(context); break;
        case InputActionPhase::Performed: performed.Raise(context); break;
        case InputActionPhase::Canceled: canceled.Raise(context); break;
        default: break;
    }
    // A pass-through or value action is back to waiting once it reported; a button waits after its release.
    if (phase == InputActionPhase::Canceled || _type != InputActionType::Button) _phase = InputActionPhase::Waiting;
}

// ---- the "Touch" map ----

InputAction& TouchControls::TouchActions::TouchInput() const { return _owner._touchInput; }
InputAction& TouchControls::TouchActions::TouchPress() const { return _owner._touchPress; }
InputAction& TouchControls::TouchActions::TouchPosition() const { return _owner._touchPosition; }
// The pointers lead into the owning wrapper and are valid only as long as it lives.
std::vector<InputAction*> TouchControls::TouchActions::Get() const {
    return {&_owner._touchInput, &_owner._touchPress, &_owner._touchPosition};
}
// The flags must be set before Listen runs, because Listen decides from them whether to connect.
void TouchControls::TouchActions::Enable() {
    for (InputAction* a : Get()) a->SetEnabled(true);
    _owner.Listen();
}
// Listen drops the engine connections here only if the "Swipe" map is off too.
void TouchControls::TouchActions::Disable() {
    for (InputAction* a : Get()) a->SetEnabled(false);
    _owner.Listen();
}
// One action can speak for the map, since Enable and Disable switch all of its actions together.
bool TouchControls::TouchActions::enabled() const { return _owner._touchInput.Enabled(); }

// A null instance is ignored. The object is kept by address and not owned, so it has to be removed
// before it is destroyed.
void TouchControls::TouchActions::AddCallbacks(ITouchActions* instance) {
    if (!instance) return;
    Engine::ConnectionList& c = _callbacks[instance];
    // Without this, adding the same object again would call it twice for each report.
    c.DisconnectAll();
    ForwardAll(c, TouchInput(), instance, &ITouchActions::OnTouchInput);
    ForwardAll(c, TouchPress(), instance, &ITouchActions::OnTouchPress);
    ForwardAll(c, TouchPosition(), instance, &ITouchActions::OnTouchPosition);
}
// Erasing an object that was never added does nothing.
void TouchControls::TouchActions::RemoveCallbacks(ITouchActions* instance) { _callbacks.erase(instance); }
// Clearing comes first, so passing nullptr leaves the map with no callback objects: AddCallbacks
// then returns at once.
void TouchControls::TouchActions::SetCallbacks(ITouchActions* instance) {
    _callbacks.clear();
    AddCallbacks(instance);
}

// ---- the "Swipe" map ----

InputAction& TouchControls::SwipeActions::TouchInput() const { return _owner._swipeInput; }
InputAction& TouchControls::SwipeActions::TouchPress() const { return _owner._swipePress; }
InputAction& TouchControls::SwipeActions::TouchPosition() const { return _owner._swipePosition; }
InputAction& TouchControls::SwipeActions::TouchDelta() const { return _owner._swipeDelta; }
std::vector<InputAction*> TouchControls::SwipeActions::Get() const {
    return {&_owner._swipeInput, &_owner._swipePress, &_owner._swipePosition, &_owner._swipeDelta};
}
// Works like the "Touch" map's Enable: if that map is already on, Listen finds its connections in
// place and adds none.
void TouchControls::SwipeActions::Enable() {
    for (InputAction* a : Get()) a->SetEnabled(true);
    _owner.Listen();
}
void TouchControls::SwipeActions::Disable() {
    for (InputAction* a : Get()) a->SetEnabled(false);
    _owner.Listen();
}
bool TouchControls::SwipeActions::enabled() const { return _owner._swipeInput.Enabled(); }

// Follows the same steps as the "Touch" map, with the delta as a fourth action. An object
// registered here is independent of the other map's _callbacks.
void TouchControls::SwipeActions::AddCallbacks(ISwipeActions* instance) {
    if (!instance) return;
    Engine::ConnectionList& c = _callbacks[instance];
    c.DisconnectAll();
    ForwardAll(c, TouchInput(), instance, &ISwipeActions::OnTouchInput);
    ForwardAll(c, TouchPress(), instance, &ISwipeActions::OnTouchPress);
    ForwardAll(c, TouchPosition(), instance, &ISwipeActions::OnTouchPosition);
    ForwardAll(c, TouchDelta(), instance, &ISwipeActions::OnTouchDelta);
}
void TouchControls::SwipeActions::RemoveCallbacks(ISwipeActions* instance) { _callbacks.erase(instance); }
void TouchControls::SwipeActions::SetCallbacks(ISwipeActions* instance) {
    _callbacks.clear();
    AddCallbacks(instance);
}

// ---- the wrapper ----

TouchControls::TouchControls()
    : _touchInput("Touch", "TouchInput", InputActionType::PassThrough, "<Touchscreen>/primaryTouch"),
      _touchPress("Touch", "TouchPress", InputActionType::Button, "<Touchscreen>/primaryTouch/press",
                  "Press(behavior=2)"),
      _touchPosition("Touch", "TouchPosition", InputActionType::Value, "<Touchscreen>/primaryTouch/position"),
      _swipeInput("Swipe", "TouchInput", InputActionType::PassThrough, "<Touchscreen>/primaryTouch"),
      _swipePress("Swipe", "TouchPress", InputActionType::Button, "<Touchscreen>/primaryTouch/press"),
      _swipePosition("Swipe", "TouchPosition", InputActionType::PassThrough, "<Touchscreen>/primaryTouch/position"),
      _swipeDelta("Swipe", "TouchDelta", InputActionType::PassThrough, "<Touchscreen>/delta"),
      _all{&_touchInput, &_touchPress, &_touchPosition, &_swipeInput, &_swipePress, &_swipePosition, &_swipeDelta},
      _touch(*this),
      _swipe(*this) {}

// Members are destroyed in reverse order of declaration: the finger connections first, then the
// maps with their callback connections, and the actions last. Keep that order in the class,
// because the maps and _all refer to the actions.
TouchControls::~TouchControls() = default;

void TouchControls::Enable() {
    _touch.Enable();
    _swipe.Enable();
}

// The first call may leave the engine connections up for "Swipe"; after the second no action is
// enabled and Listen releases them.
void TouchControls::Disable() {
    _touch.Disable();
    _swipe.Disable();
}

// Disabling first cuts off the finger events, so nothing is raised while the callbacks are being
// dropped.
void TouchControls::Dispose() {
    Disable();
    _touch._callbacks.clear();
    _swipe._callbacks.clear();
    // Listeners added straight to an action's public lists are not in either _callbacks map, so
    // they are removed here.
    for (InputAction* a : _all) {
        a->started.RemoveAllListeners();
        a->performed.RemoveAllListeners();
        a->canceled.RemoveAllListeners();
    }
}

// Paths shared by both maps appear twice: "<Touchscreen>/primaryTouch" is at 0 and 3. The
// positions are the indices that FindBinding returns.
std::vector<std::string> TouchControls::bindings() const {
    std::vector<std::string> out;
    for (const InputAction* a : _all) out.push_back(a->Binding());
    return out;
}

// Compares addresses, so an action of another TouchControls is not found even if its names match,
// and nullptr gives false.
bool TouchControls::Contains(const InputAction* action) const {
    for (const InputAction* a : _all)
        if (a == action) return true;
    return false;
}

// Splits at the first slash: "Swipe/TouchPress" gives map "Swipe" and name "TouchPress" and finds
// the swipe action. Plain "TouchPress" leaves the map empty, which matches either map, and returns
// the "Touch" one because it comes first in _all.
InputAction* TouchControls::FindAction(std::string_view nameOrMapAndName) const {
    const size_t slash = nameOrMapAndName.find('/');
    const std::string_view map = slash == std::string_view::npos ? std::string_view{} : nameOrMapAndName.substr(0, slash);
    const std::string_view name = slash == std::string_view::npos ? nameOrMapAndName : nameOrMapAndName.substr(slash + 1);
    for (InputAction* a : _all)
        if (a->Name() == name && (map.empty() || a->MapName() == map)) return a;
    return nullptr;
}

// For "<Touchscreen>/primaryTouch/press" this returns 1, although the action at 4 has the same
// path.
int TouchControls::FindBinding(std::string_view path) const {
    for (size_t i = 0; i < _all.size(); ++i)
        if (_all[i]->Binding() == path) return static_cast<int>(i);
    return -1;
}

// The engine's finger events are heard only while some action listens, so a disabled wrapper costs nothing.
void TouchControls::Listen() {
    bool any = false;
    for (const InputAction* a : _all) any = any || a->Enabled();
    if (!any) {
        _fingerConnections.DisconnectAll();
        return;
    }
    // Already connected: a second set would raise every action twice per finger event.
    if (_fingerConnections.Size() > 0) return;
    // The handlers capture this, which stays valid because the wrapper can't be copied and owns
    // the connections.
    _fingerConnections += Engine::Input::OnFingerDown().Add([this](const Engine::Touch& t) { OnDown(t); });
    _fingerConnections += Engine::Input::OnFingerMove().Add([this](const Engine::Touch& t) { OnMove(t); });
    _fingerConnections += Engine::Input::OnFingerUp().Add([this](const Engine::Touch& t) { OnUp(t); });
}

// Only the primary touch is bound: a second finger never reaches these actions. Each action checks that it is
// still enabled, since a callback may switch the wrapper off half-way through.
void TouchControls::OnDown(const Engine::Touch& t) {
    if (!t.primary) return;
    // Position goes first, so a press callback that reads the map's TouchPosition gets the point
    // of this touch and not the last point of the one before.
    _touchPosition.Raise(InputActionPhase::Performed, t.time, t.position);
    // Started and Performed follow each other with the same time: the press counts as performed as
    // soon as the finger lands.
    _touchPress.Raise(InputActionPhase::Started, t.time, kPressed);
    _touchPress.Raise(InputActionPhase::Performed, t.time, kPressed);
    _touchInput.Raise(InputActionPhase::Performed, t.time, t.position);
    _swipePosition.Raise(InputActionPhase::Performed, t.time, t.position);
    _swipePress.Raise(InputActionPhase::Started, t.time, kPressed);
    _swipePress.Raise(InputActionPhase::Performed, t.time, kPressed);
    _swipeInput.Raise(InputActionPhase::Performed, t.time, t.position);
}

// The press actions are left alone here, as a move doesn't change whether the finger is down.
void TouchControls::OnMove(const Engine::Touch& t) {
    if (!t.primary) return;
    _touchPosition.Raise(InputActionPhase::Performed, t.time, t.position);
    _touchInput.Raise(InputActionPhase::Performed, t.time, t.position);
    _swipePosition.Raise(InputActionPhase::Performed, t.time, t.position);
    _swipeInput.Raise(InputActionPhase::Performed, t.time, t.position);
    // Only moves report a delta, so after a lift the action still holds the last movement. It
    // comes after the position, which a delta callback can therefore read up to date.
    _swipeDelta.Raise(InputActionPhase::Performed, t.time, t.deltaPosition);
}

// A lift and a cancel (focus lost) both release the press.
void TouchControls::OnUp(const Engine::Touch& t) {
    if (!t.primary) return;
    // Position and input report the lift point before the release, so a canceled callback can read
    // where the finger left the screen.
    _touchPosition.Raise(InputActionPhase::Performed, t.time, t.position);
    _touchInput.Raise(InputActionPhase::Performed, t.time, t.position);
    _touchPress.Raise(InputActionPhase::Canceled, t.time, kReleased);
    _swipePosition.Raise(InputActionPhase::Performed, t.time, t.position);
    _swipeInput.Raise(InputActionPhase::Performed, t.time, t.position);
    _swipePress.Raise(InputActionPhase::Canceled, t.time, kReleased);
}

}  // namespace OrvaneCore::InputSystemHandler
