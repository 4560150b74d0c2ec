// A coloured shape of the interface: a plain or rounded rectangle, a circle or a named icon glyph (no
// bitmap art), optionally only partly filled, for gauges, timers and progress bars.
#pragma once
#include <string>
#include <string_view>

#include "engine/content/EnumNames.hpp"
#include "engine/ui/Graphic.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace Engine::UI {

enum class FillMethod { Horizontal, Vertical, Radial };
// Where the filled part starts. Default: the left edge, the bottom edge, or the top (for Radial).
enum class FillOrigin { Default, Left, Right, Top, Bottom };

// The part of a radially filled image that shows: a sector from `startDegrees`, `sweepDegrees` wide.
// Angles are measured from straight up, clockwise on the screen; a negative sweep runs anticlockwise.
struct RadialFill {
    float startDegrees = 0.0f;
    float sweepDegrees = 360.0f;
};

class Image final : public Graphic {
public:
    static void Fields(FieldVisitor& v);   // color, raycastTarget, sprite, fillMethod, fillOrigin, fillAmount, fillClockwise
    void OnValidate(LoadContext& ctx);

    // "rect" (or empty), "rounded", "circle", or "icon:<name>".
    static bool IsKnownSprite(std::string_view name);

    // fillAmount clamped to [0, 1]; NaN reads as empty.
    float FillFraction() const;
    // The origin the image really fills from (Default resolved, a side the method cannot use replaced by
    // the method's default).
    FillOrigin EffectiveFillOrigin() const;
    // The part of `full` that shows for a horizontal or vertical fill; `full` itself for a radial one.
    Rect FilledRect(const Rect& full) const;
    RadialFill Radial() const;

    std::string sprite = "rect";
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Default;
    float fillAmount = 1.0f;      // 1: the whole shape
    bool fillClockwise = true;    // Radial only
};

}  // namespace Engine::UI

ORVANE_ENUM_NAMES(Engine::UI::FillMethod, {Engine::UI::FillMethod::Horizontal, "Horizontal"},
                  {Engine::UI::FillMethod::Vertical, "Vertical"}, {Engine::UI::FillMethod::Radial, "Radial"})
ORVANE_ENUM_NAMES(Engine::UI::FillOrigin, {Engine::UI::FillOrigin::Default, "Default"},
                  {Engine::UI::FillOrigin::Left, "Left"}, {Engine::UI::FillOrigin::Right, "Right"},
                  {Engine::UI::FillOrigin::Top, "Top"}, {Engine::UI::FillOrigin::Bottom, "Bottom"})
