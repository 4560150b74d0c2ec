// The action wrapper over the primary touch: two maps of named actions ("Touch" and "Swipe") that report
// press, position, delta and any change of the first finger as started / performed / canceled callbacks.
// An alternative source for the input manager's touch events; nothing switches it on by itself.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"

namespace Engine {
struct Touch;
}

namespace OrvaneCore::InputSystemHandler {

enum class InputActionType { Button, Value, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

class InputAction;

// What a callback is told: the action, its phase, when it happened and when the current interaction began
// (real-clock seconds), and the action's value at that moment.
struct InputActionCallbackContext {
    const InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    double time = 0.0;
    double startTime = 0.0;
    Engine::Vector2 value{0.0f};

    Engine::Vector2 ReadValue() const { return value; }
};

class InputAction {
public:
    InputAction(std::string mapName, std::string name, InputActionType type, std::string binding,
                std::string interactions = {});
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return _name; }
    const std::string& MapName() const { return _mapName; }
    InputActionType Type() const { return _type; }
    const std::string& Binding() const { return _binding; }
    const std::string& Interactions() const { return _interactions; }
    bool Enabled() const { return _enabled; }
    InputActionPhase Phase() const { return _enabled ? _phase : InputActionPhase::Disabled; }

    // Position for position and pass-through actions, movement for the delta, (1, 0) while a button is
    // held; the last value seen, also between callbacks.
    Engine::Vector2 ReadValue() const { return _value; }

    Engine::EventList<const InputActionCallbackContext&> started;
    Engine::EventList<const InputActionCallbackContext&> performed;
    Engine::EventList<const InputActionCallbackContext&> canceled;

private:
    friend class TouchControls;
    void SetEnabled(bool enabled);
    void Raise(InputActionPhase phase, double time, const Engine::Vector2& value);

    std::string _mapName;
    std::string _name;
    InputActionType _type;
    std::string _binding;
    std::string _interactions;
    bool _enabled = false;
    InputActionPhase _phase = InputActionPhase::Waiting;
    double _startTime = 0.0;
    Engine::Vector2 _value{0.0f};
};

class TouchControls;

// Callback interfaces for whole maps.
class ITouchActions {
public:
    virtual ~ITouchActions() = default;
    virtual void OnTouchInput(const InputActionCallbackContext& context) = 0;
    virtual void OnTouchPress(const InputActionCallbackContext& context) = 0;
    virtual void OnTouchPosition(const InputActionCallbackContext& context) = 0;
};

class ISwipeActions {
public:
    virtual ~ISwipeActions() = default;
    virtual void OnTouchInput(const InputActionCallbackContext& context) = 0;
    virtual void OnTouchPress(const InputActionCallbackContext& context) = 0;
    virtual void OnTouchPosition(const InputActionCallbackContext& context) = 0;
    virtual void OnTouchDelta(const InputActionCallbackContext& context) = 0;
};

class TouchControls {
public:
    static constexpr const char* AssetName = "TouchControls";

    // The "Touch" map: the input manager's alternative wiring reads it.
    class TouchActions {
    public:
        InputAction& TouchInput() const;
        InputAction& TouchPress() const;
        InputAction& TouchPosition() const;
        std::vector<InputAction*> Get() const;
        void Enable();
        void Disable();
        bool enabled() const;
        // One set of connections per callback object; adding the same object twice replaces the first.
        void AddCallbacks(ITouchActions* instance);
        void RemoveCallbacks(ITouchActions* instance);
        void UnregisterCallbacks(ITouchActions* instance) { RemoveCallbacks(instance); }
        // Only `instance` (none for nullptr) stays registered.
        void SetCallbacks(ITouchActions* instance);

    private:
        friend class TouchControls;
        explicit TouchActions(TouchControls& owner) : _owner(owner) {}
        TouchControls& _owner;
        std::map<ITouchActions*, Engine::ConnectionList> _callbacks;
    };

    class SwipeActions {
    public:
        InputAction& TouchInput() const;
        InputAction& TouchPress() const;
        InputAction& TouchPosition() const;
        InputAction& TouchDelta() const;
        std::vector<InputAction*> Get() const;
        void Enable();
        void Disable();
        bool enabled() const;
        void AddCallbacks(ISwipeActions* instance);
        void RemoveCallbacks(ISwipeActions* instance);
        void UnregisterCallbacks(ISwipeActions* instance) { RemoveCallbacks(instance); }
        void SetCallbacks(ISwipeActions* instance);

    private:
        friend class TouchControls;
        explicit SwipeActions(TouchControls& owner) : _owner(owner) {}
        TouchControls& _owner;
        std::map<ISwipeActions*, Engine::ConnectionList> _callbacks;
    };

    TouchControls();
    ~TouchControls();
    TouchControls(const TouchControls&) = delete;
    TouchControls& operator=(const TouchControls&) = delete;

    TouchActions& Touch() { return _touch; }
    SwipeActions& Swipe() { return _swipe; }

    // Both maps.
    void Enable();
    void Disable();
    // Disables everything and drops every callback; the wrapper stays usable afterwards.
    void Dispose();

    // The control paths, in action order ("<Touchscreen>/primaryTouch", ...).
    std::vector<std::string> bindings() const;
    // No control schemes: the touch screen is the only device.
    std::vector<std::string> controlSchemes() const { return {}; }
    bool Contains(const InputAction* action) const;
    // "Map/Action" or a bare action name (the first map that has it); nullptr when nothing matches.
    InputAction* FindAction(std::string_view nameOrMapAndName) const;
    // The index of the first action bound to `path`, or -1.
    int FindBinding(std::string_view path) const;

    std::vector<InputAction*>::const_iterator begin() const { return _all.begin(); }
    std::vector<InputAction*>::const_iterator end() const { return _all.end(); }

private:
    void Listen();
    void OnDown(const Engine::Touch& t);
    void OnMove(const Engine::Touch& t);
    void OnUp(const Engine::Touch& t);

    InputAction _touchInput, _touchPress, _touchPosition;
    InputAction _swipeInput, _swipePress, _swipePosition, _swipeDelta;
    std::vector<InputAction*> _all;
    TouchActions _touch;
    SwipeActions _swipe;
    Engine::ConnectionList _fingerConnections;   // to the engine's finger events, while any action is enabled
};

}  // namespace OrvaneCore::InputSystemHandler
