/*
 * Turns the shared label table into positioned rich-text lines for drawing. Awake makes the
 * component the current instance, or destroys its object when the tool is compiled out. Each OnGUI
 * call rebuilds the lines from the table into one reused list, so the returned reference shows
 * only the latest call.
 */
#include "framework/helpers/debug/GUIManager.hpp"

#include "engine/core/Ref.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"

namespace OrvaneCore::Utility::Tools::GUILabelTool {

namespace {
Engine::Ref<GUIManager> g_instance;
}

void GUIManager::Fields(Engine::FieldVisitor& v) {
    v.Field("yDistance", &GUIManager::yDistance);
    v.Field("fontSize", &GUIManager::fontSize);
}

GUIManager* GUIManager::Instance() { return g_instance.Get(); }

void GUIManager::Awake() {
    if constexpr (!GUILabelHelper::CanUseGUITool) {
        Engine::Scene::Destroy(&gameObject());
        return;
    }
    g_instance.Reset(this);
}

void GUIManager::OnDestroy() {
    // Only the current instance clears the reference, so an older manager going away does not
    // unset a newer one.
    if (g_instance.Unchecked() == this) g_instance.Reset();
}

const std::vector<GUIManager::Label>& GUIManager::OnGUI() {
    _labelStyle.fontSize = fontSize;
    ComposeLabels(GUILabelHelper::GuiDict(), _colorCode, yDistance, _labelStyle.fontSize, _labels);
    return _labels;
}

void GUIManager::ComposeLabels(const GuiDictionary& dict, const std::string& colorCode, float yDistance,
                               int fontSize, std::vector<Label>& out) {
    // Drops lines left over from a longer table.
    out.resize(dict.Count());
    int labelIndex = 0;
    for (const auto& [id, value] : dict) {
        Label& label = out[static_cast<size_t>(labelIndex)];
        std::string& text = label.text;  // reused between draws: no allocation once the lines are long enough
        text.clear();
        text += "<color=#";
        text += colorCode;
        text += '>';
        text += id;
        text += ": ";
        text += value;
        text += "</color>";
        label.x = 10.0f;
        // With a spacing of 25, the third label sits at y = 50.
        label.y = yDistance * static_cast<float>(labelIndex);
        label.width = 2500.0f;
        label.height = 20.0f;
        label.fontSize = fontSize;
        ++labelIndex;
    }
}

ORVANE_REGISTER_COMPONENT(GUIManager)

}  // namespace OrvaneCore::Utility::Tools::GUILabelTool
