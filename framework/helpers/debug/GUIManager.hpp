// The on-screen label overlay: lays out one rich-text line per GuiDict entry for the window renderer.
// The tool is off in the released game, so the manager removes its own object when created.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "framework/helpers/debug/GUILabelHelper.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::Utility::Tools::GUILabelTool {

class GUIManager : public Engine::Component {
public:
    struct LabelStyle {
        int fontSize = 0;
    };
    // One line to draw: rich text and its rectangle in screen pixels (origin top left).
    struct Label {
        std::string text;
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        int fontSize = 0;
    };

    static void Fields(Engine::FieldVisitor& v);
    static GUIManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    // The drawing step, run by the renderer's overlay pass: the lines of the current GuiDict.
    const std::vector<Label>& OnGUI();

    // The layout itself: "<color=#" + colorCode + ">" + id + ": " + value + "</color>" at
    // (10, yDistance × index), 2500 × 20 pixels, for each entry in order.
    static void ComposeLabels(const GuiDictionary& dict, const std::string& colorCode, float yDistance,
                              int fontSize, std::vector<Label>& out);

    float yDistance = 25.0f;  // line spacing in pixels
    int fontSize = 20;

private:
    std::string _colorCode = "FFFFFFFF";
    LabelStyle _labelStyle;
    std::vector<Label> _labels;
};

}  // namespace OrvaneCore::Utility::Tools::GUILabelTool
