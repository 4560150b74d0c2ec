#include "framework/helpers/debug/GUILabelFPS.hpp"

#include <charconv>
#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "framework/helpers/debug/GUILabelHelper.hpp"

namespace OrvaneCore::Utility::Tools::GUILabelTool {

void GUILabelFPS::Update() {
    // Real frame time: a frame-rate reading must not follow slow motion or read infinite while paused.
    deltaTime += (Engine::Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
    const float fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::isfinite(fps) ? static_cast<double>(fps) : 0.0,
                                 std::chars_format::fixed, 2);
    _text.assign(buffer, r.ptr);
    GUILabelHelper::UpdateGUI(_text, LabelID);
}

ORVANE_REGISTER_COMPONENT(GUILabelFPS)

}  // namespace OrvaneCore::Utility::Tools::GUILabelTool
