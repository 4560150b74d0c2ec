// A sample label source for the overlay: shows "Hello" under its label id and passes texts through.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::Utility::Tools::GUILabelTool {

class GUILabelExample : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);

    void Awake() override;

    void UpdateGui(std::string_view text);
    void RemoveGui();

    // The text this source last showed (empty once removed).
    const std::string& Text() const { return _text; }

    std::string labelID = "Label1";

private:
    std::string _text;
};

}  // namespace OrvaneCore::Utility::Tools::GUILabelTool
