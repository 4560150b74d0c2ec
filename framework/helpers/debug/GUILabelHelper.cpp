/*
 * Owns the one label table, which is built on the first GuiDict call.
 */
#include "framework/helpers/debug/GUILabelHelper.hpp"

namespace OrvaneCore::Utility::Tools::GUILabelTool {

GuiDictionary& GUILabelHelper::GuiDict() {
    static GuiDictionary dict;
    return dict;
}

}  // namespace OrvaneCore::Utility::Tools::GUILabelTool
