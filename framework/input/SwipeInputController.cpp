/*
 * Records where and when a touch starts, compares that with its lift, and stores a direction if
 * the touch was quick and straight enough. Input arrives through the InputManager singleton's
 * events; movement between start and lift is ignored. A touch that fails a test leaves the
 * previous result in place, so a poller cannot tell it from no touch at all.
 */
#include "framework/input/SwipeInputController.hpp"

#include <cmath>

#include "engine/content/Registration.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/input/InputManager.hpp"

namespace OrvaneCore::InputSystemHandler {

ORVANE_REGISTER_COMPONENT(SwipeInputController)

void SwipeInputController::Start() {
    _started = true;
    Subscribe();
}

void SwipeInputController::OnEnable() {
    // On first activation OnEnable comes before Start, so the flag leaves that subscription to
    // Start; later enables subscribe here.
    if (_started) Subscribe();
}

void SwipeInputController::OnDisable() {
    _connections.DisconnectAll();
    _touchStarted = false;
}

void SwipeInputController::Subscribe() {
    _connections.DisconnectAll();
    auto input = Managers::Singleton::Get<Managers::InputManager>();
    if (!input) return;
    _connections += input->OnStartTouch.Add([this](const TouchEventArgs& a) { StartTouch(a); });
    _connections += input->OnPerformingTouch.Add([this](const TouchEventArgs& a) { PerformingTouch(a); });
    _connections += input->OnEndTouch.Add([this](const TouchEventArgs& a) { EndTouch(a); });
}

void SwipeInputController::StartTouch(const TouchEventArgs& args) {
    if (_disableInput) return;
    _touchStarted = true;
    _startPos = args.Position();
    _startTime = args.Time();
}

// A lift with no start of its own (input was switched on mid-touch) is no swipe.
void SwipeInputController::EndTouch(const TouchEventArgs& args) {
    if (_disableInput) return;
    const bool hadStart = _touchStarted;
    _touchStarted = false;
    _endPos = args.Position();
    _endTime = args.Time();
    if (hadStart) DetectSwipe();
}

void SwipeInputController::DetectSwipe() {
    const Engine::Vector2 travel = _endPos - _startPos;
    const float distance = std::sqrt(travel.x * travel.x + travel.y * travel.y);
    if (distance < MinimumSwipeDistance || _endTime - _startTime > MaximumTime) return;
    SwipeDirection(distance > 1e-5f ? travel / distance : Engine::Vector2(0.0f));
}

// Screen y grows downwards, so the top of the screen is (0, -1).
void SwipeInputController::SwipeDirection(const Engine::Vector2& direction) {
    auto dot = [&](float x, float y) { return direction.x * x + direction.y * y; };
    // From (100, 300) to (130, 180) the travel is (30, -120), about 123.7 long, giving a direction
    // of (0.24, -0.97): only the Up test exceeds 0.9. Two tests can't both pass, since a unit
    // vector has no two components above 0.9, so their order is free. A 45 degree diagonal scores
    // about 0.71 and changes nothing.
    if (dot(0.0f, -1.0f) > DirectionThreshold) _swipe = SwipeType::Up;
    if (dot(1.0f, 0.0f) > DirectionThreshold) _swipe = SwipeType::Right;
    if (dot(-1.0f, 0.0f) > DirectionThreshold) _swipe = SwipeType::Left;
    if (dot(0.0f, 1.0f) > DirectionThreshold) _swipe = SwipeType::Down;
}

}  // namespace OrvaneCore::InputSystemHandler
