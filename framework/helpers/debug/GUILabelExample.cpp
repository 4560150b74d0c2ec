/*
 * Keeps the greeting or a passed text locally and mirrors it in the shared label table under
 * labelID.
 */
#include "framework/helpers/debug/GUILabelExample.hpp"

#include "engine/content/Registration.hpp"
#include "framework/helpers/debug/GUILabelHelper.hpp"

namespace OrvaneCore::Utility::Tools::GUILabelTool {

void GUILabelExample::Fields(Engine::FieldVisitor& v) { v.Field("labelID", &GUILabelExample::labelID); }

void GUILabelExample::Awake() { UpdateGui("Hello"); }

void GUILabelExample::UpdateGui(std::string_view text) {
    // The local copy is what Text() returns, and it is kept even while UpdateGUI compiles to
    // nothing.
    _text = text;
    GUILabelHelper::UpdateGUI(_text, labelID);
}

void GUILabelExample::RemoveGui() {
    _text.clear();
    GUILabelHelper::RemoveGUI(labelID);
}

ORVANE_REGISTER_COMPONENT(GUILabelExample)

}  // namespace OrvaneCore::Utility::Tools::GUILabelTool
