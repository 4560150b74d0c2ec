// Frame-rate label source for the overlay: a smoothed frame time shown as frames per second.
#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace OrvaneCore::Utility::Tools::GUILabelTool {

class GUILabelFPS : public Engine::Component {
public:
    static constexpr const char* LabelID = "FPS";

    void Update() override;

    // The shown value, "0.00" style with a '.' decimal point.
    const std::string& Text() const { return _text; }

    float deltaTime = 0.0f;  // smoothed real frame time in seconds

private:
    std::string _text;
};

}  // namespace OrvaneCore::Utility::Tools::GUILabelTool
