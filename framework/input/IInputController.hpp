// The face every touch consumer (steering, swipe detection) shows to the touch pipeline.
#pragma once
#include "framework/input/TouchEventArgs.hpp"

namespace OrvaneCore::InputSystemHandler {

// One touch reaches an implementer as a start, any number of performing calls and an end, all
// carrying the same argument type, so a single set of handlers can serve different consumers.
class IInputController {
public:
    virtual ~IInputController() = default;

    virtual bool DisableInput() const = 0;
    virtual void SetDisableInput(bool disable) = 0;
    virtual bool TouchStarted() const = 0;
    virtual void SetTouchStarted(bool started) = 0;

    virtual void StartTouch(const TouchEventArgs& args) = 0;
    virtual void PerformingTouch(const TouchEventArgs& args) = 0;
    virtual void EndTouch(const TouchEventArgs& args) = 0;

protected:
    IInputController() = default;
    // Protected, so code holding only the interface cannot copy or assign through it and slice the
    // implementer.
    IInputController(const IInputController&) = default;
    IInputController& operator=(const IInputController&) = default;
};

}  // namespace OrvaneCore::InputSystemHandler
