// Classifies a quick flick into one of four directions and keeps the last result for others to poll.
#pragma once
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"
#include "framework/input/IInputController.hpp"

namespace OrvaneCore::InputSystemHandler {

// Listens to the input manager's touch events, so it inherits its rules: one finger, nothing that began on
// the interface. Directions are as the player sees them: Up is toward the top of the screen (screen y
// grows downwards).
class SwipeInputController : public Engine::Component, public IInputController {
public:
    enum class SwipeType : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

    // Pixels between the two touch positions; any real movement passes, the time limit is what makes a
    // touch a swipe.
    static constexpr float MinimumSwipeDistance = 0.2f;
    static constexpr float MaximumTime = 0.1f;          // seconds from touch to lift
    static constexpr float DirectionThreshold = 0.9f;   // within about 25.8 degrees of an axis

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    bool DisableInput() const override { return _disableInput; }
    void SetDisableInput(bool disable) override { _disableInput = disable; }
    bool TouchStarted() const override { return _touchStarted; }
    void SetTouchStarted(bool started) override { _touchStarted = started; }
    void StartTouch(const TouchEventArgs& args) override;
    void PerformingTouch(const TouchEventArgs&) override {}
    void EndTouch(const TouchEventArgs& args) override;

    // Nothing is raised when it changes.
    SwipeType Swipe() const { return _swipe; }
    void SetSwipe(SwipeType swipe) { _swipe = swipe; }

private:
    void Subscribe();
    void DetectSwipe();
    void SwipeDirection(const Engine::Vector2& direction);

    Engine::Vector2 _endPos{0.0f};
    float _endTime = 0.0f;
    Engine::Vector2 _startPos{0.0f};
    float _startTime = 0.0f;
    bool _disableInput = false;
    bool _touchStarted = false;
    bool _started = false;
    SwipeType _swipe = SwipeType::Left;
    Engine::ConnectionList _connections;   // to the input manager, while enabled
};

}  // namespace OrvaneCore::InputSystemHandler
