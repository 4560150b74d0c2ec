// The on-screen label overlay's shared table: label id -> shown value, filled by the label sources and
// drawn by GUIManager. Off in the released game: while CanUseGUITool is false nothing is stored.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"
#include "framework/helpers/SerializedDictionary.hpp"
#include "framework/helpers/debug/DebugHelpers.hpp"

namespace OrvaneCore::Utility::Tools::GUILabelTool {

// Label id -> value text, in the order the labels first appeared; a new value replaces the old in place.
using GuiDictionary = Orvane::Variable::SerializedDictionary<std::string, std::string>;

class GUILabelHelper {
public:
    static constexpr bool CanUseGUITool = false;

    static GuiDictionary& GuiDict();

    static std::string GetColor(const Engine::Color& color) { return DebugHelpers::GetColor(color); }

    template <class T>
    static void UpdateGUI([[maybe_unused]] const T& obj, [[maybe_unused]] std::string_view labelID) {
        if constexpr (CanUseGUITool) GuiDict().Set(std::string(labelID), DebugHelpers::ToText(obj));
    }
    static void RemoveGUI([[maybe_unused]] std::string_view labelID) {
        if constexpr (CanUseGUITool) GuiDict().Remove(std::string(labelID));
    }
};

}  // namespace OrvaneCore::Utility::Tools::GUILabelTool
